#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "ui/components/persistence/ini_save.h"

namespace sheetline {

// Keeps its window's position and size between runs: put back when the window has
// been built, stored when it is destroyed. The value lives in section "Pos" under the
// window's name.
class TSavePos : public QObject, public TPersisting {
  Q_OBJECT
  Q_PROPERTY(QString AsString READ GetAsString WRITE SetAsString)
  Q_PROPERTY(sheetline::TIniSave* Ini READ GetIni)
  Q_PROPERTY(bool NoPos MEMBER NoPos)
  Q_PROPERTY(bool NoSize MEMBER NoSize)
  Q_PROPERTY(bool Enabled MEMBER Enabled)

 public:
  explicit TSavePos(QObject* parent = nullptr);
  ~TSavePos() override;

  // Left, Top, Width and Height, separated by ",".
  QString GetAsString() const;
  void SetAsString(const QString& text);
  TIniSave* GetIni() const { return Ini; }

  void Loaded() override;

  bool NoPos = false;
  bool NoSize = false;
  bool Enabled = true;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> Window;
  TIniSave* Ini;
  // The window was shown or put where it was: a window never opened has no place to
  // keep, and one kept at 0,0 would come up there next time.
  bool Placed = false;
};

}  // namespace sheetline
