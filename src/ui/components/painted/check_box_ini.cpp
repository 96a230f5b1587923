/*
 * Ties a check box to a stored setting and to a cell that program threads read and write. A change
 * of state, whoever made it, arrives in StateChanged, which publishes the number, runs the handler
 * and then saves. Writes from the cell come back in through SetAsString, so they take the same
 * path.
 */
#include "ui/components/painted/check_box_ini.h"

#include "core/util/number_text.h"
#include "core/util/text_fields.h"
#include "ui/components/painted/caption_from_name.h"
#include "ui/components/painted/check_state_value.h"

namespace sheetline {
namespace {

constexpr int kLongestCaption = 200;

}  // namespace

TCheckBoxIni::TCheckBoxIni(QWidget* parent) : TCheckBoxIni(parent, QStringLiteral("CheckBoxIni")) {}

TCheckBoxIni::TCheckBoxIni(QWidget* parent, const QString& gen_name)
    : QCheckBox(parent),
      Ini(new TIniSave(this, true, QStringLiteral("AsString"), gen_name)),
      Cell(std::make_shared<TComponentCell>(
          this, [this](double state) { SetAsString(QString::number(state)); },
          [grayable = Grayable](double value) { return CheckStateOfValue(value, grayable->load()); })) {
  connect(this, &QCheckBox::stateChanged, this, &TCheckBoxIni::StateChanged);
  connect(this, &QObject::objectNameChanged, this, &TCheckBoxIni::NameChanged);
}

TCheckBoxIni::~TCheckBoxIni() {
  // The cell's setter calls into this box, and others may still hold the cell, so the link is cut
  // first.
  Cell->Detach();
  Ini->SaveIfChanged();
}

QString TCheckBoxIni::GetAsString() const {
  switch (checkState()) {
    case Qt::Checked:
      return QStringLiteral("1");
    case Qt::PartiallyChecked:
      return QStringLiteral("2");
    default:
      return QStringLiteral("0");
  }
}

void TCheckBoxIni::SetAsString(const QString& text) {
  int state = 0;
  if (!ReadWholeNumber(Trim(text.toStdString()), state)) state = 0;
  static constexpr Qt::CheckState kStates[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
  // Whole numbers outside the range go to the nearest state: "7" gives grayed, "-1" unchecked.
  setCheckState(kStates[Clamp(state, 0, 2)]);
}

void TCheckBoxIni::SetAllowGrayed(bool allowed) {
  setTristate(allowed);
  *Grayable = allowed;
}

void TCheckBoxIni::StateChanged() {
  // A grayed state read from the settings makes the box a three-state one.
  *Grayable = isTristate();
  Cell->Publish(GetAsString().toDouble());
  if (OnClick) OnClick(this);
  Ini->SaveIfChanged();
}

void TCheckBoxIni::Loaded() {
  Ini->ComponentLoaded = true;
  Ini->LoadOnce();
}

// A check box made and named at run time takes a caption from its name.
void TCheckBoxIni::NameChanged(const QString& name) {
  const QString prefix = ClassPrefix();
  QString caption = text();
  // Also true at the first naming of a box without a caption, as both are empty: "CheckBoxIniSkip"
  // becomes the caption and loses its prefix below, leaving "Skip".
  if (caption == OldName) caption = name;
  if (OldName.isEmpty() && caption.isEmpty())
    caption = name.startsWith(prefix, Qt::CaseInsensitive) ? name.mid(prefix.size()).left(kLongestCaption) : QString();
  else
    caption = CaptionAfterRename(OldName, name, caption, prefix, kLongestCaption);
  setText(caption);
  OldName = name;
}

}  // namespace sheetline
