/*
 * Adds editing to a counter: a click runs AskValue, which takes a number from the keypad and
 * passes it through the optional hooks around SetValue.
 */
#include "ui/components/painted/vparam.h"

#include "ui/components/painted/keypad_dialog.h"

namespace sheetline {

TvParam::TvParam(QWidget* parent) : TCounter(parent, QStringLiteral("Param"), 1, 30) {
  OnClick = [](TCounter* self) { static_cast<TvParam*>(self)->AskValue(); };
  setCursor(Qt::PointingHandCursor);
}

QString TvParam::Question() const {
  if (!Prompt.isEmpty()) return Prompt;
  if (!toolTip().isEmpty()) return toolTip();
  if (!GetCaption().isEmpty()) return GetCaption();
  return objectName();
}

bool TvParam::AskValue() {
  double value = GetValue();
  // A false from either hook or the keypad leaves before SetValue, so the old value stays.
  if (BeforeAsk && !BeforeAsk(this, value)) return false;
  if (!AskNumber(Question(), value, GetDesim(), MinValue, MaxValue, /*password=*/false)) return false;
  if (AfterAsk && !AfterAsk(this, value)) return false;
  SetValue(value);
  if (!GetIni()->AutoSave) GetIni()->SaveValue();
  if (!AfterSet) return true;
  // AfterSet gets a copy; changing it does not alter the counter.
  double copy = value;
  return AfterSet(this, copy);
}

}  // namespace sheetline
