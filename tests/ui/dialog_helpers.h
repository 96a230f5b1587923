#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace sheetline::test {

// Acts on the modal dialog once it is up, then closes it with OK or Cancel.
template <class TDialog>
void WhenShown(bool ok, std::function<void(TDialog&)> act) {
  QTimer::singleShot(0, [ok, act] {
    auto* dialog = qobject_cast<TDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
    dialog->template findChild<QPushButton*>(ok ? "ButtonOK" : "ButtonCancel")->click();
  });
}

// A combo box's items, in its order.
inline QStringList Items(const QComboBox& combo) {
  QStringList items;
  for (int i = 0; i < combo.count(); ++i) items.append(combo.itemText(i));
  return items;
}

}  // namespace sheetline::test
