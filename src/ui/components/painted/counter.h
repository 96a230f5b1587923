#pragma once

#include <QColor>
#include <QLabel>
#include <QWidget>
#include <functional>

#include "ui/components/hand_over/component_cell.h"
#include "ui/components/persistence/ini_save.h"

namespace sheetline {

class TValuePanel;

// A number on show: a bevelled value panel with a fixed number of decimals, and an
// optional label beside it. Its value is kept in the settings through its binder `Ini`.
class TCounter : public QWidget, public TPersisting {
  Q_OBJECT
  Q_PROPERTY(double Value READ GetValue WRITE SetValue)
  Q_PROPERTY(int Desim READ GetDesim WRITE SetDesim)
  Q_PROPERTY(int IniDesim READ GetIniDesim WRITE SetIniDesim)
  Q_PROPERTY(QString AsString READ GetAsString WRITE SetAsString)
  Q_PROPERTY(QString AsIniString READ GetAsIniString WRITE SetAsIniString)
  Q_PROPERTY(int AsInteger READ GetAsInteger WRITE SetAsInteger)
  Q_PROPERTY(QString Caption READ GetCaption WRITE SetCaption)
  Q_PROPERTY(sheetline::TIniSave* Ini READ GetIni)

 public:
  enum class TLabelAlign { Top, Bottom, Left, Right };
  // Called after every change of the value, with a copy of it.
  using TNotifyCounterEvent = std::function<void(TCounter* sender, double& value)>;

  explicit TCounter(QWidget* parent = nullptr);
  ~TCounter() override;

  double GetValue() const { return Value; }
  void SetValue(double value);
  void AddToValue(double delta) { SetValue(Value + delta); }
  int GetDesim() const { return Desim; }
  void SetDesim(int decimals);
  int GetIniDesim() const { return IniDesim; }
  void SetIniDesim(int decimals) { IniDesim = decimals; }
  QString GetAsString() const;
  void SetAsString(const QString& text);
  QString GetAsIniString() const;
  void SetAsIniString(const QString& text);
  int GetAsInteger() const;
  void SetAsInteger(int value);
  QString GetCaption() const;
  void SetCaption(const QString& caption);
  TIniSave* GetIni() const { return Ini; }
  // The value as program threads read and set it.
  const std::shared_ptr<TComponentCell>& GetCell() const { return Cell; }

  void SetColor(const QColor& color);
  void SetDisabledColor(const QColor& color);
  void SetValueAlignment(Qt::Alignment alignment);
  void SetBevelWidth(int width);
  void SetLabelAlign(TLabelAlign align);
  void SetLabelAlignment(Qt::Alignment alignment);
  void SetLabelWidth(int width);
  void SetLabelHeight(int height);

  void Loaded() override;

  TNotifyCounterEvent AfterChange;
  std::function<void(TCounter* sender)> OnClick;

  // The Delphi-style colour numbers of the look ($BBGGRR).
  static QColor ColorFromNumber(unsigned number);

 protected:
  TCounter(QWidget* parent, const QString& gen_name, int bevel_width, int label_width);
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // The class name without its first letter: what a caption loses of a new name.
  virtual QString ClassPrefix() const { return QStringLiteral("Counter"); }

 private:
  void NameChanged(const QString& name);
  void PlacePanels();
  // A caption longer than its place (a translation, mostly) widens the component by
  // what the caption lacks, so that a layout makes room rather than cutting it.
  void FitCaption();
  void ShowValue();

  double Value = 0;
  int Desim = 0;
  int IniDesim = 0;
  QColor Color;
  QColor DisabledColor;
  TLabelAlign LabelAlign = TLabelAlign::Left;
  int LabelWidth;
  // What the caption adds to LabelWidth, and so to the component's width, and the
  // minimum width that made: a window that sets another starts a new design.
  int CaptionExtra = 0;
  int FittedMinimumWidth = -1;
  int LabelHeight = 12;
  QString OldName;
  QLabel* LabelPanel;
  TValuePanel* ValuePanel;
  TIniSave* Ini;
  const std::shared_ptr<TComponentCell> Cell;
};

}  // namespace sheetline
