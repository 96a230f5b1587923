/*
 * Ties a check box to one atomic switch of an error category.
 */
#include "ui/errorlog/error_check_box.h"

#include "core/errorlog/error_log.h"

namespace sheetline {

TvErrCheckBox::TvErrCheckBox(QWidget* parent, TCommError& category, TSwitch which)
    : TvCheckBox(parent), Category(category), Which(which) {
  std::atomic<bool>& linked = which == TSwitch::Show ? category.ToList : category.ToFile;
  setChecked(linked);
  // The category must outlive the box, whose handler keeps a reference.
  OnClick = [&linked](TCheckBoxIni* box) { linked = box->isChecked(); };
}

}  // namespace sheetline
