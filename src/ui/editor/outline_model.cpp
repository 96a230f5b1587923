/*
 * Presents the numbered outline tree to Qt's views as a one-column model. An index carries a
 * pointer to its tree node, and an invalid index stands for the root, so the lookups go from index
 * to node to item number and back without a table of their own. The model registers as the
 * outline's observer, and the outline's calls become Qt's begin and end notifications. data()
 * combines the tree's text with breakpoints, step colours and whatever the Beside and Finding
 * callbacks return for the line.
 */
#include "ui/editor/outline_model.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

#include "core/engine/model/all_steps.h"
#include "ui/components/painted/counter.h"

namespace sheetline {
namespace {

// A mark before a line, 12 pixels square, outlined in `pen` and filled with `brush`.
template <class TDraw>
QIcon Mark(QColor pen, QColor brush, const TDraw& draw) {
  QPixmap pixmap(12, 12);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(pen);
  painter.setBrush(brush);
  draw(painter);
  return QIcon(pixmap);
}

const QIcon& BreakpointMark() {
  // Painted on the first call and then shared: a QPixmap needs a running QGuiApplication, so it
  // can't be made during static initialisation.
  static const QIcon mark =
      Mark(QColor(128, 0, 0), QColor(220, 0, 0), [](QPainter& painter) { painter.drawEllipse(1, 1, 10, 10); });
  return mark;
}

const QIcon& FindingMark() {
  static const QIcon mark = Mark(QColor(150, 90, 0), QColor(255, 190, 0), [](QPainter& painter) {
    painter.drawPolygon(QPolygonF({QPointF(6, 0.5), QPointF(11.5, 11), QPointF(0.5, 11)}));
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawLine(QPointF(6, 4), QPointF(6, 7.5));
    painter.drawPoint(QPointF(6, 9.5));
  });
  return mark;
}

// A line with a finding: its text in dark orange, unless its command has a colour.
constexpr QColor kFindingColor(170, 70, 0);

}  // namespace

TOutlineModel::TOutlineModel(TProgOutline& outline, QObject* parent) : QAbstractItemModel(parent), Outline(outline) {
  Outline.SetObserver(this);
}

TOutlineModel::~TOutlineModel() { Outline.SetObserver(nullptr); }

const TOutlineTree::TNode& TOutlineModel::NodeOf(const QModelIndex& index) const {
  // Mapping an invalid index to the root lets index(), rowCount() and hasChildren() treat the top
  // level like any other.
  return index.isValid() ? *static_cast<const TOutlineTree::TNode*>(index.internalPointer()) : Outline.Tree().Root();
}

QModelIndex TOutlineModel::index(int row, int column, const QModelIndex& parent) const {
  const TOutlineTree::TNode& node = NodeOf(parent);
  if (column != 0 || row < 0 || row >= static_cast<int>(node.Items.size())) return {};
  // The parent's Items own each node on the heap, so this pointer stays good while siblings are
  // added or removed around it, until the item itself goes.
  return createIndex(row, 0, node.Items[static_cast<std::size_t>(row)].get());
}

QModelIndex TOutlineModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  const TOutlineTree::TNode* up = NodeOf(child).Parent;
  // The root is never given an index: a top-level item reports an invalid parent, as Qt expects.
  if (!up || up == &Outline.Tree().Root()) return {};
  return createIndex(Outline.Tree().Row(Outline.Tree().NumberOf(*up)), 0, const_cast<TOutlineTree::TNode*>(up));
}

int TOutlineModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  return static_cast<int>(NodeOf(parent).Items.size());
}

int TOutlineModel::columnCount(const QModelIndex&) const { return 1; }

bool TOutlineModel::hasChildren(const QModelIndex& parent) const { return NodeOf(parent).HasItems(); }

QVariant TOutlineModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int number = NumberOf(index);
  const int line = number - 1;
  const bool breakpoint = Outline.Steps() && Outline.Steps()->BreakpointAt(line);
  if (role == Qt::DisplayRole) {
    // With text "A" and "3.5" beside it, the row reads "A", six spaces, then "[3.5]"; an empty
    // answer leaves the text alone.
    const std::string beside = Beside ? Beside(line) : std::string();
    const std::string& text = Outline.Tree().TextOf(number);
    return QString::fromStdString(beside.empty() ? text : text + "      [" + beside + "]");
  }
  const QString finding = Finding ? Finding(line) : QString();
  // There is room for one mark, and a breakpoint wins over a finding. The finding can still be
  // read from the tooltip and the accessible description.
  if (role == Qt::DecorationRole)
    return breakpoint ? QVariant(BreakpointMark()) : !finding.isEmpty() ? QVariant(FindingMark()) : QVariant();
  if (role == Qt::ToolTipRole) return finding.isEmpty() ? QVariant() : QVariant(finding);
  if (role == Qt::AccessibleDescriptionRole) {
    QStringList described;
    if (breakpoint) described << "Breakpoint";
    if (!finding.isEmpty()) described << finding;
    return described.isEmpty() ? QVariant() : QVariant(described.join("; "));
  }
  if (role != Qt::BackgroundRole && role != Qt::ForegroundRole && role != Qt::FontRole) return {};
  // A zero Back, Font or Style means no value of its own, so the view's default applies, or the
  // finding's colour for the text.
  const TStepLook look = Outline.ItemColors(number, false);
  if (role == Qt::BackgroundRole)
    return look.Back ? QVariant(QBrush(TCounter::ColorFromNumber(look.Back))) : QVariant();
  if (role == Qt::ForegroundRole) {
    if (look.Font) return QBrush(TCounter::ColorFromNumber(look.Font));
    return finding.isEmpty() ? QVariant() : QVariant(QBrush(kFindingColor));
  }
  if (!look.Style) return {};
  QFont font;
  font.setBold(look.Style & fsBold);
  font.setItalic(look.Style & fsItalic);
  font.setUnderline(look.Style & fsUnderline);
  font.setStrikeOut(look.Style & fsStrikeOut);
  return font;
}

int TOutlineModel::NumberOf(const QModelIndex& index) const {
  return index.isValid() ? Outline.Tree().NumberOf(NodeOf(index)) : 0;
}

QModelIndex TOutlineModel::IndexOf(int number) const {
  // Item 0 gives the invalid index, so inserting or deleting under the root is announced to Qt as
  // a top-level change. A number past the last item makes Item() throw.
  if (number <= 0) return {};
  const TOutlineTree::TNode& node = Outline.Tree().Item(number);
  return createIndex(Outline.Tree().Row(number), 0, const_cast<TOutlineTree::TNode*>(&node));
}

void TOutlineModel::TextChanged(int number) {
  const QModelIndex changed = IndexOf(number);
  emit dataChanged(changed, changed);  // the colours may have changed with the text
}

}  // namespace sheetline
