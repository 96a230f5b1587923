#pragma once

#include <QAbstractItemModel>
#include <functional>
#include <string>

#include "ui/editor/prog_outline.h"

namespace sheetline {

// The outline as Qt's views see it: one column, an index per item, pointing at its
// node. It follows every change TProgOutline makes. A line with a breakpoint shows a
// red mark before its text.
class TOutlineModel : public QAbstractItemModel, public TOutlineObserver {
  Q_OBJECT

 public:
  explicit TOutlineModel(TProgOutline& outline, QObject* parent = nullptr);
  ~TOutlineModel() override;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;

  // The item number of an index (0 for none), and the index of an item number.
  int NumberOf(const QModelIndex& index) const;
  QModelIndex IndexOf(int number) const;

  void BeforeReset() override { beginResetModel(); }
  void AfterReset() override { endResetModel(); }
  void BeforeInsert(int parent, int row) override { beginInsertRows(IndexOf(parent), row, row); }
  void AfterInsert() override { endInsertRows(); }
  void BeforeDelete(int parent, int row) override { beginRemoveRows(IndexOf(parent), row, row); }
  void AfterDelete() override { endRemoveRows(); }
  void TextChanged(int number) override;

  // Shown after a line's text, such as the debugger's watch of a parameter; for line
  // `index`, empty for nothing.
  std::function<std::string(int index)> Beside;
  // What the check found on line `index`, in the operator's language, a finding a line;
  // empty for nothing. Such a line is marked and its finding is its hint.
  std::function<QString(int index)> Finding;

 private:
  const TOutlineTree::TNode& NodeOf(const QModelIndex& index) const;

  TProgOutline& Outline;
};

}  // namespace sheetline
