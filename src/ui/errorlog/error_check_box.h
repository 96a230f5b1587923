#pragma once

#include "ui/components/painted/check_box_ini.h"

namespace sheetline {

class TCommError;

// One switch of an error category in the options window: its state, the operator's or
// the stored one, is the category's switch, and is kept in the settings.
class TvErrCheckBox : public TvCheckBox {
  Q_OBJECT

 public:
  enum class TSwitch { Show, Log };

  TvErrCheckBox(QWidget* parent, TCommError& category, TSwitch which);

  TCommError& Category;
  const TSwitch Which;
};

}  // namespace sheetline
