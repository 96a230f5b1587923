#pragma once

#include <QPixmap>
#include <QTreeView>
#include <functional>

#include "ui/editor/outline_model.h"
#include "ui/editor/prog_outline.h"

namespace sheetline {

// The editor's and the debugger's view of the program file: one row per shown line,
// a plus or minus box before every line that holds others, the line's colours. The
// selection is TProgOutline's; the keys and the mouse follow the outline's rules.
class TProgOutlineView : public QTreeView {
  Q_OBJECT

 public:
  explicit TProgOutlineView(QWidget* parent = nullptr);

  TProgOutline& Outline() { return Lines; }
  TOutlineModel& Model() { return *ItemModel; }
  // Shows the list afresh (see TProgOutline::Rebuild).
  void SetSteps(TAllSteps* steps);
  // The view's current row follows the outline's selection (unfolding what hides it).
  void ShowSelection();

  int MinColumnWidth = 200;
  // A double click that did not fold or unfold; without one, it toggles the item.
  std::function<void()> OnDblClick;
  // The selection moved, by the mouse, the keys or the program.
  std::function<void()> OnSelect;
  // The beep at the first or last sibling; QApplication::beep unless replaced.
  std::function<void()> Beep;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Select(int number);
  void Toggle(int number);
  void FitColumn();
  // Fits the column once the events at hand are done: folding a block folds many items.
  void ScheduleFit();

  TProgOutline Lines;
  TOutlineModel* ItemModel;
  QPixmap Plus;
  QPixmap Minus;
  // A press on a fold box toggled the item: its release and the double click that
  // may follow do nothing more.
  bool PressToggled = false;
  bool FitPending = false;
};

}  // namespace sheetline
