#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "core/station/trace_names.h"
#include "ui/trace/trace_scope.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTimer;

namespace sheetline {

class TIoBits;
class TPostMsgs;
class TSavePos;
class TTracePlot;
class TTraceSampler;

// "Trace": the machine's recorded history as a logic analyser shows it. The operator
// chooses signals by name, zooms and pans the time, sets a cursor pair, holds the view
// or lets it run, arms a trigger on a bit's edge or a posted message, and exports the
// view or the whole ring as CSV or as a value change dump. The chosen signals, their
// order and the trigger are kept in the settings' section "Trace".
class TFormTrace : public QWidget {
  Q_OBJECT

 public:
  // Shows what `recorder` records; `sampler` samples the window components chosen
  // (none: components are not offered). The bits and the messages name the signals.
  TFormTrace(TTraceRecorder& recorder, TTraceSampler* sampler, TIoBits& bits, TPostMsgs& posts,
             QWidget* owner = nullptr);
  ~TFormTrace() override;

  TTraceScope& Scope() { return View; }
  // Shows the signal the text names (as the signal box takes it); false for a text that
  // names none, which is told in the state line.
  bool ShowSignal(const QString& text);
  // Arms the trigger as its controls set it.
  void ArmTrigger();
  // Writes the view's records (or the whole ring's) to a .csv or .vcd file; false, and
  // told, when it can't.
  bool ExportTo(const QString& file_name, bool whole);
  // The poll: new records, a trigger, the drawing.
  void Poll();

 private:
  void AddClick();
  void RemoveClick();
  void MoveClick(int by);
  void ExportClick(bool whole);
  void HoldToggled(bool held);
  void TriggerToggled(bool armed);
  void FillChoices();
  void ShowState();
  void SaveChoices() const;
  void LoadChoices();
  void SampleComponents();
  // The signals' names in the language now in use: made again by FillChoices.
  const TTraceNames& Names() const;

  TTraceRecorder& Recorder;
  TTraceSampler* Sampler;
  TIoBits& Bits;
  TPostMsgs& Posts;
  TTraceScope View;
  std::optional<TTraceNames> SignalNames;
  QComboBox* ComboSignal;
  QPushButton* ButtonAdd;
  QPushButton* ButtonRemove;
  QPushButton* ButtonUp;
  QPushButton* ButtonDown;
  QPushButton* ButtonHold;
  QPushButton* ButtonZoomIn;
  QPushButton* ButtonZoomOut;
  QPushButton* ButtonZoomAll;
  QComboBox* ComboTrigger;
  QComboBox* ComboEdge;
  QSpinBox* SpinBefore;
  QPushButton* ButtonTrigger;
  QPushButton* ButtonExportView;
  QPushButton* ButtonExportAll;
  QPushButton* ButtonClose;
  QScrollArea* PanelPlot;
  TTracePlot* Plot;
  QLabel* LabelCursors;
  QLabel* LabelState;
  QTimer* Timer1;
  TSavePos* SavePos1;
  QString Problem;
};

}  // namespace sheetline
