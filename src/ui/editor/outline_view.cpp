/*
 * Shows the program outline as a Qt tree and keeps two records in step: the view's own unfolded
 * rows and current row, and those of the outline held in Lines. Slots connected in the constructor
 * copy the view's expanded, collapsed and current-row signals over to the outline. ShowSelection
 * goes the other way, from the outline's selected item to the current row. Changes to the shown
 * rows also ask for a new column width, which ScheduleFit gathers into one FitColumn call.
 */
#include "ui/editor/outline_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "ui/components/painted/built_in_pictures.h"

namespace sheetline {

TProgOutlineView::TProgOutlineView(QWidget* parent)
    : QTreeView(parent),
      ItemModel(new TOutlineModel(Lines, this)),
      Plus(BuiltInPicture("VPLUS")),
      Minus(BuiltInPicture("VMINUS")) {
  Beep = [] { QApplication::beep(); };
  // Must precede the connections below: setModel creates the selection model they use, and it
  // connects the view's own reset handler first, so the unfolding after a modelReset is not wiped
  // by that handler.
  setModel(ItemModel);
  setHeaderHidden(true);
  setUniformRowHeights(true);
  // Double clicks are handled in mouseDoubleClickEvent, which decides between OnDblClick and
  // folding.
  setExpandsOnDoubleClick(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(QHeaderView::Fixed);
  // The column is as wide as the widest row on screen (at least MinColumnWidth): measured
  // over the shown rows only, it costs the same for a file of any length.
  header()->setResizeContentsPrecision(0);
  connect(this, &QTreeView::expanded, this, &TProgOutlineView::ScheduleFit);
  connect(this, &QTreeView::collapsed, this, &TProgOutlineView::ScheduleFit);
  // A row whose text changed can only widen the column, and only while it is on screen.
  connect(ItemModel, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& changed) {
    const QRect row = visualRect(changed);
    if (!row.isValid() || !viewport()->rect().intersects(row)) return;
    // visualRect is in viewport coordinates, so the scroll offset is added back: a row at x -30 in
    // a view scrolled by 50 starts at 20, and with a text 190 wide it needs 210.
    const int needed = row.x() + horizontalOffset() + sizeHintForIndex(changed).width();
    if (needed > columnWidth(0)) setColumnWidth(0, needed);
  });
  connect(ItemModel, &QAbstractItemModel::modelReset, this, &TProgOutlineView::ScheduleFit);
  // What the outline kept unfolded through a rebuild is unfolded on screen too.
  connect(ItemModel, &QAbstractItemModel::modelReset, this, [this] {
    const TOutlineTree& tree = Lines.Tree();
    // Numbers run depth first, so a parent is unfolded before the items inside it.
    for (int number = 1; number <= tree.ItemCount(); ++number)
      if (tree.Item(number).Expanded) expand(ItemModel->IndexOf(number));
  });
  connect(ItemModel, &QAbstractItemModel::rowsInserted, this, &TProgOutlineView::ScheduleFit);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TProgOutlineView::ScheduleFit);
  connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
    const int number = ItemModel->NumberOf(index);
    // The outline refuses to expand an item inside a folded one, so an item that Qt unfolds out of
    // sight is not passed on.
    if (Lines.Tree().IsVisible(number)) Lines.Tree().SetExpanded(number, true);
  });
  // Folding an item folds everything below it too.
  connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
    Lines.Tree().SetExpanded(ItemModel->NumberOf(index), false);
    // Qt keeps the unfolded state of rows under a folded parent, so they are collapsed one by one;
    // otherwise they would reappear unfolded with the parent. The walk also goes below children
    // that are already folded.
    const auto fold = [this](auto& self, const QModelIndex& parent) -> void {
      for (int row = 0; row < ItemModel->rowCount(parent); ++row) {
        const QModelIndex child = ItemModel->index(row, 0, parent);
        if (isExpanded(child)) collapse(child);
        self(self, child);
      }
    };
    if (ItemModel->hasChildren(index)) fold(fold, index);
  });
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    // With no current row, as when the model is reset, the outline keeps its selection for
    // ShowSelection to restore.
    if (!current.isValid()) return;
    Lines.SetSelectedItem(ItemModel->NumberOf(current));
    if (OnSelect) OnSelect();
  });
}

void TProgOutlineView::SetSteps(TAllSteps* steps) {
  Lines.SetSteps(steps);
  ShowSelection();
}

void TProgOutlineView::ShowSelection() {
  const int number = Lines.SelectedItem();
  if (number == 0) return;
  // Ancestors are collected from the item upwards and unfolded in reverse, outermost first, so
  // that each one is visible when the expanded slot passes it to the outline.
  std::vector<QModelIndex> folded;
  for (QModelIndex up = ItemModel->IndexOf(number).parent(); up.isValid(); up = up.parent()) folded.push_back(up);
  for (auto it = folded.rbegin(); it != folded.rend(); ++it) expand(*it);
  setCurrentIndex(ItemModel->IndexOf(number));
  FitColumn();
}

void TProgOutlineView::Select(int number) {
  Lines.SetSelectedItem(number);
  ShowSelection();
}

void TProgOutlineView::Toggle(int number) {
  const QModelIndex index = ItemModel->IndexOf(number);
  if (ItemModel->hasChildren(index)) setExpanded(index, !isExpanded(index));
}

void TProgOutlineView::keyPressEvent(QKeyEvent* event) {
  const TOutlineTree& tree = Lines.Tree();
  const int selected = Lines.SelectedItem();
  if (tree.ItemCount() == 0 || selected == 0) return QTreeView::keyPressEvent(event);
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  const TOutlineTree::TNode& node = tree.Item(selected);
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return Toggle(selected);
    case Qt::Key_Home:
      return Select(1);
    case Qt::Key_End: {
      // The last row on screen, not the last item: from the last top-level item it goes down
      // through last children as long as they are unfolded.
      QModelIndex last = ItemModel->index(ItemModel->rowCount() - 1, 0);
      while (isExpanded(last) && ItemModel->rowCount(last) > 0)
        last = ItemModel->index(ItemModel->rowCount(last) - 1, 0, last);
      return Select(ItemModel->NumberOf(last));
    }
    case Qt::Key_Left:
      if (isExpanded(ItemModel->IndexOf(selected))) return Toggle(selected);
      // An item that is not unfolded moves to its parent; at the top level, where the parent is
      // the invisible root, it moves to item 1.
      return Select(node.Level > 1 ? tree.ParentOf(selected) : 1);
    case Qt::Key_Right:
      if (node.HasItems() && !isExpanded(ItemModel->IndexOf(selected))) return Toggle(selected);
      // The next number is the first sub-item or the next sibling when its level is no lower. With
      // levels 1, 2, 2, 1, Right goes from item 2 to item 3 but stays on item 3, since item 4 is
      // outside its parent.
      if (selected < tree.ItemCount() && tree.Item(selected + 1).Level >= node.Level) return Select(selected + 1);
      return;
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (ctrl) {
        const int sibling = event->key() == Qt::Key_Up ? tree.PreviousSibling(selected) : tree.NextSibling(selected);
        return sibling ? Select(sibling) : Beep();
      }
      break;
    case Qt::Key_Asterisk:
      if (ctrl && (event->modifiers() & Qt::KeypadModifier)) return expandAll();
      expandRecursively(ItemModel->IndexOf(selected));
      return;
    case Qt::Key_Plus:
      return expand(ItemModel->IndexOf(selected));
    case Qt::Key_Minus:
      return collapse(ItemModel->IndexOf(selected));
    default:
      break;
  }
  QTreeView::keyPressEvent(event);
}

// A press in the column just before an item's text (its fold box) selects and toggles it.
void TProgOutlineView::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const QModelIndex index = indexAt(at);
  const QRect item = visualRect(index);
  // The fold box is the strip one indentation wide left of the text: with the text at 40 and an
  // indentation of 20, x from 20 to 39. A line without sub-items is just selected there, as Toggle
  // does nothing for it.
  PressToggled = index.isValid() && at.x() >= item.left() - indentation() && at.x() < item.left();
  if (!PressToggled) return QTreeView::mousePressEvent(event);
  setCurrentIndex(index);
  Toggle(ItemModel->NumberOf(index));
  event->accept();
}

void TProgOutlineView::mouseReleaseEvent(QMouseEvent* event) {
  // The base class did not see the press, so it is not given the release. The flag stays set for a
  // double click that may follow this release.
  if (PressToggled) return event->accept();
  QTreeView::mouseReleaseEvent(event);
}

void TProgOutlineView::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  // Qt sends this event in place of a second press, so the flag still tells about the first one.
  // Clearing it here lets the closing release reach the base class.
  if (std::exchange(PressToggled, false)) return;
  if (OnDblClick)
    OnDblClick();
  else
    Toggle(Lines.SelectedItem());
}

// The plus and minus boxes of the items that hold others, in the column before the text.
void TProgOutlineView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
  if (!ItemModel->hasChildren(index)) return;
  const QPixmap& box = isExpanded(index) ? Minus : Plus;
  // QRect::right is the last pixel inside, hence the + 1. The strip has to match the one tested in
  // mousePressEvent.
  const QRect column(rect.right() - indentation() + 1, rect.top(), indentation(), rect.height());
  painter->drawPixmap(column.center() - QPoint(box.width() / 2, box.height() / 2), box);
}

void TProgOutlineView::resizeEvent(QResizeEvent* event) {
  QTreeView::resizeEvent(event);
  FitColumn();
}

void TProgOutlineView::FitColumn() {
  FitPending = false;
  // At least the viewport's width, so a row fills the view; a wider row makes it scroll. With a
  // minimum of 200, a widest row of 340 and a viewport of 300, the column gets 340.
  setColumnWidth(0, std::max({MinColumnWidth, sizeHintForColumn(0), viewport()->width()}));
}

void TProgOutlineView::ScheduleFit() {
  // One queued call serves all requests made before it runs; FitColumn clears the flag.
  if (FitPending) return;
  FitPending = true;
  QMetaObject::invokeMethod(this, &TProgOutlineView::FitColumn, Qt::QueuedConnection);
}

}  // namespace sheetline
