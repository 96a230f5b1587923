#pragma once

#include "ui/components/painted/counter.h"

namespace sheetline {

// A number the operator sets: a click asks for a new value on the keypad, within
// MinValue..MaxValue, and an entered value is written to the settings at once.
class TvParam : public TCounter {
  Q_OBJECT
  Q_PROPERTY(double MinValue MEMBER MinValue)
  Q_PROPERTY(double MaxValue MEMBER MaxValue)
  Q_PROPERTY(QString Prompt MEMBER Prompt)

 public:
  // Before the keypad (false cancels; may change the starting value), after it (false
  // cancels; may change the value to set), and after the value is set (the ask's result).
  using TNotifyAskEvent = std::function<bool(TvParam* sender, double& value)>;

  explicit TvParam(QWidget* parent = nullptr);

  bool AskValue();
  QString Question() const;

  double MinValue = 0;
  double MaxValue = 100000;
  QString Prompt;
  TNotifyAskEvent BeforeAsk;
  TNotifyAskEvent AfterAsk;
  TNotifyAskEvent AfterSet;

 protected:
  QString ClassPrefix() const override { return QStringLiteral("vParam"); }
};

}  // namespace sheetline
