#pragma once

#include <gtest/gtest.h>

#include <QWidget>

#include "ui/components/windows/named_controls.h"

namespace sheetline::test {

// A window's control by the name the station gives it; the test fails when it has none.
template <class TControl>
TControl* Control(const QWidget& window, const char* name) {
  TControl* found = FindControl<TControl>(window, name);
  if (!found) ADD_FAILURE() << window.objectName().toStdString() << " has no control " << name;
  return found;
}

}  // namespace sheetline::test
