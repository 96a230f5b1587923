#pragma once

#include <QCheckBox>
#include <functional>

#include "ui/components/hand_over/component_cell.h"
#include "ui/components/persistence/ini_save.h"

namespace sheetline {

// A check box whose state is kept in the settings: "0" unchecked, "1" checked,
// "2" grayed. Every change of state, by the operator or by a program, is saved at once.
class TCheckBoxIni : public QCheckBox, public TPersisting {
  Q_OBJECT
  Q_PROPERTY(QString AsString READ GetAsString WRITE SetAsString)
  Q_PROPERTY(sheetline::TIniSave* Ini READ GetIni)

 public:
  explicit TCheckBoxIni(QWidget* parent = nullptr);
  ~TCheckBoxIni() override;

  QString GetAsString() const;
  void SetAsString(const QString& text);
  TIniSave* GetIni() const { return Ini; }
  // The state as program threads read and set it: 0 unchecked, 1 checked, 2 grayed.
  const std::shared_ptr<TComponentCell>& GetCell() const { return Cell; }

  void Loaded() override;
  // Whether the box takes the grayed state; what a program writes counts round two
  // states or three.
  void SetAllowGrayed(bool allowed);

  // The window's click handler: runs on every change of state, before the save.
  std::function<void(TCheckBoxIni* sender)> OnClick;

 protected:
  TCheckBoxIni(QWidget* parent, const QString& gen_name);
  virtual QString ClassPrefix() const { return QStringLiteral("CheckBoxIni"); }

 private:
  void StateChanged();
  void NameChanged(const QString& name);

  QString OldName;
  TIniSave* Ini;
  // Shared with the rule of the cell, which programs may hold after the box is gone.
  const std::shared_ptr<std::atomic<bool>> Grayable = std::make_shared<std::atomic<bool>>(false);
  const std::shared_ptr<TComponentCell> Cell;
};

// The same check box under its own class name (its key drops "vCheckBox").
class TvCheckBox : public TCheckBoxIni {
  Q_OBJECT

 public:
  explicit TvCheckBox(QWidget* parent = nullptr) : TCheckBoxIni(parent, QStringLiteral("vCheckBox")) {}

 protected:
  QString ClassPrefix() const override { return QStringLiteral("vCheckBox"); }
};

}  // namespace sheetline
