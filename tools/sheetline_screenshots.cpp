// sheetline-screenshots [--language CODE] [--untranslated TS_FILE] FOLDER: renders the
// station's windows and components in their states, and the keypad in its main states,
// to PNG files named for what they show, in the language asked for. For review: nothing
// is committed, the pictures are looked at. With --untranslated, also lists every text
// shown that the translation file has no translation for, as entries ready to fill in
// (exit status 1 when there is one).

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <cstdio>
#include <functional>
#include <set>

#include "core/engine/model/all_steps.h"
#include "core/engine/runtime/step_program.h"
#include "core/engine/steps/dialog_service.h"
#include "core/engine/steps/stack_steps.h"
#include "core/engine/steps/step_double.h"
#include "core/errorlog/error_log.h"
#include "core/io/card_driver.h"
#include "core/io/counters.h"
#include "core/io/io_bits.h"
#include "core/io/modbus_card.h"
#include "core/io/model/machine_model.h"
#include "core/io/simulated_card.h"
#include "core/platform/file_io.h"
#include "core/station/machine.h"
#include "core/station/station.h"
#include "core/station/station_messages.h"
#include "core/station/trace_names.h"
#include "ui/components/language/language.h"
#include "ui/components/language/translator.h"
#include "ui/components/painted/check_box_ini.h"
#include "ui/components/painted/counter.h"
#include "ui/components/painted/keypad_dialog.h"
#include "ui/components/painted/led_color_dialog.h"
#include "ui/components/painted/option_button.h"
#include "ui/components/painted/rnd_led.h"
#include "ui/components/painted/speed_button.h"
#include "ui/components/painted/vparam.h"
#include "ui/components/windows/app_windows.h"
#include "ui/components/windows/named_controls.h"
#include "ui/dialogs/bit_dialog.h"
#include "ui/dialogs/comment_dialog.h"
#include "ui/dialogs/formula_dialogs.h"
#include "ui/dialogs/step_dialogs.h"
#include "ui/dialogs/window_dialogs.h"
#include "ui/editor/check_window.h"
#include "ui/editor/debug_window.h"
#include "ui/editor/outline_view.h"
#include "ui/editor/params_window.h"
#include "ui/editor/prog_editor.h"
#include "ui/editor/prog_window.h"
#include "ui/errorlog/error_comment_dialog.h"
#include "ui/errorlog/error_options_window.h"
#include "ui/errorlog/errors_window.h"
#include "ui/io/bit_properties.h"
#include "ui/io/bit_properties_dialog.h"
#include "ui/io/counters_window.h"
#include "ui/io/io_bit_box.h"
#include "ui/io/io_card.h"
#include "ui/io/io_window.h"
#include "ui/io/machine_window.h"
#include "ui/panels/creasing_window.h"
#include "ui/panels/other_windows.h"
#include "ui/panels/prg_simu_window.h"
#include "ui/panels/sel_wind.h"
#include "ui/panels/station_status.h"
#include "ui/station/station_windows.h"
#include "ui/trace/trace_window.h"

namespace {

using namespace sheetline;

// One instance is handed by reference to each of the functions below, so the texts and the failure
// flag add up over the whole run. main reads them at the end for the exit status and the list of
// untranslated texts.
class TShots {
 public:
  explicit TShots(QString folder) : Folder(std::move(folder)) {}

  // Takes one picture of the widget as it stands. The texts are gathered from the whole top-level
  // window, even when the widget is only a part of it, and before the picture is written, so a
  // failed write loses no text.
  void Save(QWidget& widget, const QString& name) {
    QWidget* window = widget.window();
    for (const TWindowText& text : WindowTexts(window, TvTranslator::Of(window)->SRestrictions))
      Texts.insert(SourceText(text));
    const QString path = QDir(Folder).filePath(name + ".png");
    if (!widget.grab().save(path)) {
      std::fprintf(stderr, "sheetline-screenshots: can't write %s\n", qPrintable(path));
      // A failed write doesn't stop the run: the remaining pictures are still tried, and main
      // turns the flag into exit status 1.
      Failed = true;
    } else {
      std::printf("%s\n", qPrintable(path));
    }
  }

  // One component alone on a small plain window, the way a window shows it.
  void Component(const QString& name, const std::function<QWidget*(QWidget* window)>& make) {
    // The window lives only for this call. The component that make returns becomes its child
    // through the layout, so it is deleted with the window and must not be kept by the caller.
    QWidget window;
    window.setObjectName("FormShots");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(make(&window));
    // The size follows from the layout, so the minimum size a component sets in make decides how
    // large its picture is.
    window.adjustSize();
    window.show();
    Save(window, name);
  }

  // Must be absolute, as main passes it: the current folder is changed while pictures are still
  // being taken.
  QString Folder;
  bool Failed = false;
  std::set<QString> Texts;  // as written
};

// The sources of a translation file that have a finished translation.
std::set<QString> TranslatedSources(const QString& ts_file) {
  // A file that can't be opened gives an empty set, and then every text counts as untranslated.
  std::set<QString> sources;
  QFile file(ts_file);
  if (!file.open(QIODevice::ReadOnly)) return sources;
  QXmlStreamReader xml(&file);
  QString source;
  while (!xml.atEnd()) {
    // Only start elements matter. The last source read is remembered until the translation element
    // after it, so the pairing relies on source coming first in each message.
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"source") {
      source = xml.readElementText();
    } else if (xml.name() == u"translation") {
      // The attribute has to be read before readElementText, which moves the reader on to the end
      // element, where there are no attributes left.
      const bool unfinished = xml.attributes().value("type") == u"unfinished";
      if (!xml.readElementText().isEmpty() && !unfinished) sources.insert(source);
    }
  }
  // A malformed file ends the loop early. The sources found up to that point are still used, and
  // the error is only printed.
  if (xml.hasError()) std::fprintf(stderr, "%s: %s\n", qPrintable(ts_file), qPrintable(xml.errorString()));
  return sources;
}

// Prints the texts without translation as entries of a translation file.
int ListUntranslated(const std::set<QString>& texts, const QString& ts_file) {
  // Texts are compared by source alone, without their context: a text translated anywhere in the
  // file counts as translated everywhere. As they come from a set, each is listed once, in sorted
  // order.
  const std::set<QString> translated = TranslatedSources(ts_file);
  int missing = 0;
  for (const QString& text : texts) {
    if (translated.count(text)) continue;
    // The entries go to standard output, after the picture paths that Save prints there, while the
    // count below goes to standard error. The text is escaped to stay valid XML: "&Cut" is printed
    // as "&amp;Cut".
    std::printf(
        "    <message>\n        <source>%s</source>\n        <translation type=\"unfinished\"></translation>\n"
        "    </message>\n",
        qPrintable(text.toHtmlEscaped()));
    ++missing;
  }
  std::fprintf(stderr, "%d of %zu texts without translation in %s\n", missing, texts.size(), qPrintable(ts_file));
  // The result is the exit status of the program: 0 when every text shown has a translation, 1
  // otherwise.
  return missing == 0 ? 0 : 1;
}

// Shared by the enabled and the disabled picture, so that the two differ in nothing but that
// state. The window passed in owns the new component.
TvParam* Param(QWidget* window, double value, bool enabled) {
  auto* param = new TvParam(window);
  param->setObjectName("ParamSpeed");
  param->SetCaption("Speed");
  param->SetLabelWidth(60);
  param->SetDesim(1);
  param->SetValue(value);
  param->setEnabled(enabled);
  param->setMinimumSize(180, 28);
  return param;
}

// The keypad while a question is open: each step acts, then the dialog is shot.
void ShootKeypad(TShots& shots) {
  struct TStep {
    QString Name;
    std::function<void(TFormNumerot&)> Act;
  };
  // The steps build on each other, as all act on the same open keypad, so their order matters. The
  // keys typed up to "keypad-over" make 12.5 x 4 = 50 and then x 3 = 150, beyond the 100 given to
  // AskNumber; "keypad-under" then enters -20, below the 0.
  const std::vector<TStep> steps = {
      {"keypad-initial", [](TFormNumerot&) {}},
      {"keypad-typing", [](TFormNumerot& k) { QTest::keyClicks(&k, "12.5"); }},
      {"keypad-operation", [](TFormNumerot& k) { QTest::keyClicks(&k, "x4"); }},
      {"keypad-over", [](TFormNumerot& k) { QTest::keyClicks(&k, "=x3"); }},
      {"keypad-under",
       [](TFormNumerot& k) {
         QTest::keyClick(&k, Qt::Key_Delete);
         QTest::keyClicks(&k, "-20");
       }},
      {"keypad-lone-minus",
       [](TFormNumerot& k) {
         QTest::keyClick(&k, Qt::Key_Delete);
         // Three backspaces, as many as the characters of the "-20" typed in the step before, so
         // that the sign button acts on an emptied entry.
         for (int i = 0; i < 3; ++i) QTest::keyClick(&k, Qt::Key_Backspace);
         // The sign button is found by its face, so the text compared here must match what the
         // keypad puts on it; without a match nothing is clicked.
         for (QPushButton* button : k.findChildren<QPushButton*>())
           if (button->text() == "+/-") button->click();
       }},
  };
  // AskNumber doesn't return while the question is open, so the work is queued first and runs from
  // the dialog's own event loop. By then the keypad must be the active modal widget. Capturing by
  // reference is sound because the locals live until AskNumber returns.
  QTimer::singleShot(0, [&] {
    TFormNumerot& keypad = *qobject_cast<TFormNumerot*>(QApplication::activeModalWidget());
    for (const TStep& step : steps) {
      step.Act(keypad);
      // Lets the keypad handle what the step has caused before it is grabbed.
      QApplication::processEvents();
      shots.Save(keypad, step.Name);
    }
    // Closes the question. Without it AskNumber would go on waiting and the run would stop here.
    keypad.reject();
  });
  double value = 12;
  AskNumber("Speed of the feed roller (m/min)", value, 1, 0, 100);
}

// The keypad as "Edit" of a real parameter of the demo asks it, at the lowest value a
// program file can give, then with the most decimals typed, then over the highest.
void ShootKeypadAtLimits(TShots& shots, TMachine& machine, const QString& demo) {
  TAllSteps steps(machine.Commands());
  steps.LoadFromFile(demo.toStdString());
  TWindowDialogs dialogs;
  steps.SetDialogs(&dialogs);
  auto& parameter = dynamic_cast<TStepDouble&>(*steps.Line(steps.FindId("CutTime?", false)).Step);
  parameter.StepNumber.Set(-100000);
  QTimer::singleShot(0, [&] {
    TFormNumerot& keypad = *qobject_cast<TFormNumerot*>(QApplication::activeModalWidget());
    QApplication::processEvents();
    shots.Save(keypad, "keypad-parameter-lowest");
    QTest::keyClicks(&keypad, ".123456");
    shots.Save(keypad, "keypad-parameter-decimals");
    QTest::keyClick(&keypad, Qt::Key_Delete);
    QTest::keyClicks(&keypad, "x-1.5=");
    shots.Save(keypad, "keypad-parameter-over");
    keypad.reject();
  });
  parameter.Edit();
  steps.SetDialogs(nullptr);
}

// The panel button in its four states, with its caption beside and below the picture,
// flat and with the classic face.
void ShootSpeedButtons(TShots& shots) {
  struct TShot {
    const char* Name;
    std::function<void(TvSpeedButton&)> Set;
  };
  // Unlike the keypad's steps, these are independent: each one gets a new button, so no state
  // carries over. The "down" picture presses the mouse and never releases it, so the button is
  // still pressed when it is grabbed.
  const std::vector<TShot> shots_to_take = {
      {"TvSpeedButton-up", [](TvSpeedButton&) {}},
      {"TvSpeedButton-disabled", [](TvSpeedButton& b) { b.setEnabled(false); }},
      {"TvSpeedButton-down", [](TvSpeedButton& b) { QTest::mousePress(&b, Qt::LeftButton); }},
      {"TvSpeedButton-held",
       [](TvSpeedButton& b) {
         b.SetGroupIndex(1);
         b.SetDown(true);
       }},
      {"TvSpeedButton-caption-left",
       [](TvSpeedButton& b) {
         b.resize(170, 80);
         b.Layout = TButtonLayout::GlyphLeft;
       }},
      {"TvSpeedButton-normal",
       [](TvSpeedButton& b) {
         b.NormalButton = true;
         b.SetGroupIndex(1);
         b.SetDown(true);
       }},
  };
  for (const TShot& shot : shots_to_take) {
    QWidget window;
    window.setObjectName("FormShots");
    auto* button = new TvSpeedButton(&window);
    button->IniName = "-";
    button->SetCaption("&Cut");
    button->Layout = TButtonLayout::GlyphTop;
    button->resize(96, 100);
    button->move(8, 8);
    // Runs after the common settings, so that a shot can override them, and before the window is
    // sized.
    shot.Set(*button);
    // Leaves a margin of 8 pixels on every side, following the shot's own size: the usual 96 x 100
    // button gives a window of 112 x 116, the 170 x 80 one gives 186 x 96.
    window.resize(button->width() + 16, button->height() + 16);
    window.show();
    QApplication::processEvents();
    shots.Save(window, shot.Name);
  }
}

// Lamps in their states, and the colour dialog for one of them.
void ShootLeds(TShots& shots) {
  struct TState {
    const char* Name;
    int Value;
  };
  // The three lamps are set up alike, the colour for negative values included, and differ only in
  // the value: 0, 1 or -1.
  for (const TState& state : {TState{"TvRndLed-off", 0}, TState{"TvRndLed-on", 1}, TState{"TvRndLed-negative", -1}}) {
    shots.Component(state.Name, [&](QWidget* window) {
      auto* led = new TvRndLed(window);
      led->IniName = "-";
      led->SetLedNegRealColor(0x00FFFF);
      led->SetValue(state.Value);
      return led;
    });
  }
  // Declared before the dialog that is prepared from it, so that it is destroyed after it.
  TvRndLed target;
  target.IniName = "-";
  target.SetLedOnColor(2);
  target.SetIntBlinkRate(500);
  TFormRndLedColor dialog;
  dialog.Prepare(target);
  dialog.show();
  shots.Save(dialog, "TFormRndLedColor");
}

// The program outline on the demo's program file, unfolded and with a program folded.
void ShootOutline(TShots& shots, TMachine& machine, const QString& demo) {
  // One loaded program list serves the outline and the dialogs below, and is declared first so
  // that it outlives them. Here demo is the program file itself, and it is only loaded. The line
  // numbers and the program and label names used below belong to that file and have to be kept in
  // step with it.
  TAllSteps steps(machine.Commands());
  steps.LoadFromFile(demo.toStdString());
  TProgOutlineView view;
  view.setObjectName("ProgOutline");
  view.resize(560, 520);
  view.SetSteps(&steps);
  view.expandAll();
  view.Outline().SelectIndex(4);
  view.ShowSelection();
  view.show();
  QApplication::processEvents();
  shots.Save(view, "TProgOutlineView-unfolded");
  view.collapse(view.Model().IndexOf(2));
  QApplication::processEvents();
  shots.Save(view, "TProgOutlineView-folded");

  TFormAskParams parameters(steps);
  parameters.show();
  // Rows and columns count from 0, so this is the second row and third column.
  parameters.Grid().setCurrentCell(1, 2);
  shots.Save(parameters, "TFormAskParams");
  TFormAskComment comment;
  comment.Edit->setText("Time the knife stays down");
  comment.EditId->setText("CutTime?");
  comment.show();
  shots.Save(comment, "TFormAskComment");

  TFormAskProg program(&steps, "Cut", "Pause", 10);
  program.show();
  shots.Save(program, "TFormAskProg");
  // Passed to the dialog by address, so it has to outlive it.
  int level = 2;
  TFormAskLabel label("Give the text of the block comment", "Cutting station", &level);
  label.show();
  shots.Save(label, "TFormAskLabel");
  TFormAskGoto target("Give the label to go", &steps, "RearCut", "");
  target.show();
  shots.Save(target, "TFormAskGoto");
  TFormAskPost post(machine.Posts().Entries(), 1, 0, 0);
  post.show();
  shots.Save(post, "TFormAskPost");
}

// "Logic Programs" on a copy of the demo's program file, unfolded and with a program
// folded, and the formula and bit dialogs on its lines.
// A program file with a few of the mistakes the check finds, and its "Check" window.
void ShootCheck(TShots& shots, TMachine& machine) {
  const QString file = QDir::current().filePath("mistakes.prg");
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return;
  out.write(
      "Program:            Cut start Begin, 5\r\n"
      "Label:              Begin\r\n"
      "  IfTrueGoto:       Nowhere\r\n"
      "  Calc:             p missing? + 1\r\n"
      "  CalcVParam:       p FormCreasing.ParamNoSuch + 1.0000\r\n"
      "  Post:             99 Nobody;0;0\r\n"
      "  Double:           x?=1,5\r\n"
      "  Goto:             Begin\r\n"
      "  Wait:             1\r\n");
  out.close();
  TProgramDocument document(std::make_shared<TAllSteps>(machine.Commands()));
  document.Load(file.toStdString());
  TFormProg editor(document);
  document.Steps().RestartAll();
  TProgOutlineView& outline = *FindControl<TProgOutlineView>(editor, "Outline");
  outline.expandAll();
  outline.Outline().SelectIndex(2);
  outline.ShowSelection();
  editor.show();
  FindControl<QPushButton>(editor, "ButtonCheck")->click();
  QApplication::processEvents();
  shots.Save(editor, "TFormProg-findings");
  if (auto* check = editor.findChild<TFormCheck*>("FormCheck")) shots.Save(*check, "TFormCheck");
}

void ShootEditor(TShots& shots, TMachine& machine, const QString& demo, const QString& names) {
  const QString copy = QDir::current().filePath("sheetline.prg");
  QFile::copy(demo, copy);
  TProgramDocument document(std::make_shared<TAllSteps>(machine.Commands()));
  document.Load(copy.toStdString());
  TFormProg editor(document);
  document.Steps().RestartAll();
  TProgOutlineView& outline = *FindControl<TProgOutlineView>(editor, "Outline");
  outline.expandAll();
  outline.Outline().SelectIndex(15);
  outline.ShowSelection();
  outline.OnSelect();
  editor.show();
  QApplication::processEvents();
  shots.Save(editor, "TFormProg");
  outline.collapse(outline.Model().IndexOf(13));
  QApplication::processEvents();
  shots.Save(editor, "TFormProg-folded");
  // The cycle held at a breakpoint on its sheet count, the watched values beside the lines.
  TAllSteps& steps = editor.Editor().Steps();
  TStepProgram& cycle = *steps.FindProgram("Cycle");
  int count_test = cycle.Index;
  while (count_test < steps.Count() - 1 && steps.Line(count_test).GetKeyword() != "ParamCond") ++count_test;
  steps.SetBreakpoint(count_test, true);
  machine.Card().SetBit(1, true);  // a sheet in: the cycle runs
  cycle.OpenDebugger(&editor);
  if (auto* debugger = editor.findChild<TFormDebug*>()) {
    if (!QTest::qWaitFor([&] { return cycle.IsHolding() && cycle.GetCurrentIndex() == count_test; }, 5000))
      std::fprintf(stderr, "The demo's cycle did not reach its breakpoint: TFormDebug shows it running\n");
    QTest::qWait(250);
    shots.Save(*debugger, "TFormDebug");
  }

  TFormulaQuestion question;
  question.Prompt = "Give formula";
  question.Operators = {"+", "-", "*", "/", "=", "Push", "Pop"};
  question.Steps = &editor.Steps();
  question.Name = "CutTime?";
  question.OpIndex = 5;
  TFormAskCalc calc(question);
  calc.show();
  shots.Save(calc, "TFormAskCalc");
  question.Prompt = "";
  question.FormName = "FormProg";
  question.Name = "ParamTimerPeriod";
  question.OpIndex = 0;
  question.Value = 1;
  TFormAskCalcParam component(question);
  component.show();
  shots.Save(component, "TFormAskCalcParam");
  question.Operators.clear();
  for (const TStackOperator& op : CalcStackOperators()) {
    question.Operators.push_back(op.Text);
    question.Takes.push_back(op.Info.Takes);
    question.UsesOperand.push_back(op.Info.UsesOperand != 0);
  }
  question.OpIndex = 0;
  TFormAskCalcStack stack(question);
  stack.show();
  shots.Save(stack, "TFormAskCalcStack");
  const TIoBits bits(machine.Card(), names.toStdString(), "");
  TFormAskCond bit(bits.OrigNames, 1);
  bit.setWindowTitle("CondAInpOn");
  bit.show();
  shots.Save(bit, "TFormAskCond");
  ShootCheck(shots, machine);
}

// The error log's windows with entries in them, on the process's error log.
void ShootErrorLog(TShots& shots) {
  const TStationErrorCategories& categories = RegisterStationErrorCategories();
  // The log is shared by the whole process and stays open after this function; main closes it at
  // the very end.
  TErrorLog& log = *ErrorLog();
  TErrors errors(log);
  errors.show();
  for (const char* text : {"Creasing started: 12 sheets", "Creasing done: 12", "Creasing started: 40 sheets"})
    categories.Creasing->Report(text);
  categories.ProgramError->Report("Program Press stopped at line 14: its number stack is full (1048576 entries)");
  categories.Creasing->Report("Creasing stopped by the operator at sheet 17");
  // Entries may reach the screen some time after they are reported. Five are reported above, so
  // this waits for five lines, for at most 50 x 10 ms = half a second, and then goes on in any
  // case.
  for (int i = 0; i < 50 && errors.findChild<QPlainTextEdit*>("ErrorScreen")->blockCount() < 5; ++i) QTest::qWait(10);
  shots.Save(errors, "TErrors");
  errors.Options().show();
  shots.Save(errors.Options(), "TFormErrorOpt");
  // A relative name, so it lands in the temporary folder. It is written and closed before the
  // comment dialog is made.
  QFile comments("Comments.txt");
  if (comments.open(QIODevice::WriteOnly)) comments.write("Knife changed\r\nNew roll of board\r\n");
  comments.close();
  TFormErrorComment comment;
  comment.show();
  shots.Save(comment, "TFormErrorComment");
}

// "Input/Output", "Counters" and "Bit properties" on a copy of the demo's name file: a
// few bits on, "3 Knife down" required on but off (red), "2 Knife up" awaited on (yellow).
void ShootInputOutput(TShots& shots, TMachine& machine, const QString& demo) {
  // Here demo is the folder of the examples, not the program file that ShootOutline and
  // ShootEditor are given.
  for (const char* file : {"ionames.txt", "posnames.txt"})
    QFile::copy(QDir(demo).filePath(file), QDir::current().filePath(file));
  // Needs a machine that has a simulated card, as the pointer is used without a test.
  TSimulatedCard& card = *machine.Simulated();
  SetAllBitsSimulated(card, true);
  TIoBits bits(card);
  TFormIO io(bits, machine.Counters());
  // The properties are read, changed in one field and applied as a whole, so that the others of
  // bit 2 keep their values. The requirement on bit 3 isn't set in this function; it has to come
  // with the bits.
  TBitProperties awaited = ReadBitProperties(bits, 2);
  awaited.MustBeOn = mustWaitOn;
  ApplyBitProperties(bits, 2, awaited);
  io.BitBox(2)->TrBitCaption();
  for (const auto& [bit, on] : {std::pair{0, true}, {1, true}, {2, false}, {3, false}, {12, true}})
    card.SetBit(bit, on);
  const int encoder = machine.Counters().EncoderCounter();
  card.SetPulseRate(encoder, 2000);
  card.MovePulses(encoder, 5000);
  io.show();
  // The timer's handler is called by hand, so the window shows the bits set above without waiting
  // for the next tick. The counters window below is treated the same way.
  io.Timer1Timer();
  shots.Save(io, "TFormIO");
  io.Counters->show();
  io.Counters->Timer1Timer();
  shots.Save(*io.Counters, "TFormCounters");
  TFormAskBit dialog(ReadBitProperties(bits, 3), bits.Bit(3).GetNrText());
  dialog.show();
  shots.Save(dialog, "TFormAskBit");
}

// Lets the main window be built alone: all four accessors answer that the window doesn't exist.
struct TNoOtherWindows : TOtherWindows {
  QWidget* ProgramEditor() override { return nullptr; }
  TFormIO* InputOutput() override { return nullptr; }
  TFormCreasing* CreasingPanel() override { return nullptr; }
  TFormSelWind* WindowSelector() override { return nullptr; }
};

// "Input/Output" on remote I/O whose link is down: the lamp lit, the demo's mapped bits
// greyed; the plant's broker lost too, its lamp lit beside.
void ShootLinkDown(TShots& shots, const QString& demo) {
  TModbusOptions options;
  options.Host = "127.0.0.1";
  options.Port = 1;  // nobody listens
  std::string bytes, error;
  ReadWholeFile(QDir(demo).filePath("modbus.map").toStdString(), bytes, error);
  ReadModbusMap(bytes, options.Map, error);
  options.LinkReport = CategoryReporter(&TStationErrorCategories::CommunicationError, true);
  TMachine machine(std::make_unique<TModbusCard>(std::move(options)));
  TCardDriver& card = machine.Card();
  TIoBits bits(card);
  TPlantStatus plant;
  plant.Set(TPlantState::Lost, "the broker 127.0.0.1:1883 is lost: the connection was closed");
  TFormIO io(bits, machine.Counters(), nullptr, nullptr, &plant);
  if (!QTest::qWaitFor([&] { return ErrorLog()->NewestListed().find("\tce\t") != std::string::npos; }, 2000))
    std::fprintf(stderr, "The lost link was not filed: TFormPrgSimu-link-down shows no entry of it\n");
  io.show();
  io.Timer1Timer();
  shots.Save(io, "TFormIO-link-down");
  // The main window tells it too, with the error log's entry of it.
  TStationStatus status({nullptr, &card, false, ErrorLog(), {{"Modbus", [&card] { return card.LinkUp(); }}}});
  TDeferredProgramStarts nothing_starts;
  TNoOtherWindows no_others;
  TFormPrgSimu main(machine, nothing_starts, no_others, nullptr, &status);
  main.show();
  shots.Save(main, "TFormPrgSimu-link-down");
}

// "Creasing" while creasing is due: line 1 done, line 2 running after a timeout; then
// its parameters page.
void ShootCreasing(TShots& shots, TMachine& machine) {
  const TIoBits bits(machine.Card());
  TDeferredProgramStarts nothing_starts;
  TFormCreasing creasing(bits, nothing_starts, machine.Posts());
  creasing.show();
  // No creasing really takes place: the state is put together by writing the window's own
  // parameters, which the one call of the timer's handler below then works from.
  FindControl<TvParam>(creasing, "ParamCreasingCounter")->SetValue(1001);
  FindControl<TvParam>(creasing, "ParamLine1Done")->SetValue(1);
  FindControl<TvParam>(creasing, "ParamLine2TimeOuts")->SetValue(1);
  FindControl<TvParam>(creasing, "ParamLine2TimeOut")->SetValue(2.5);
  FindControl<TvParam>(creasing, "ParamCreasings")->SetValue(17);
  creasing.SetLineButton(2, true);
  // Set as a pattern with its argument, so that one translation serves every line number. In
  // English the bar reads "Start Creasing 2".
  SetTranslatedText(FindControl<QLabel>(creasing, "StatusBar1"), "Start Creasing %1", "2");
  creasing.TimerCreasingTimer();
  // Lit after the handler has run, so that the handler can't change it again before the picture.
  FindControl<TvRndLed>(creasing, "Led2")->SetLedOn(true);
  shots.Save(creasing, "TFormCreasing");
  FindControl<QTabWidget>(creasing, "PageControl")->setCurrentWidget(FindControl<QWidget>(creasing, "TabParameters"));
  shots.Save(creasing, "TFormCreasing-parameters");
  FindControl<QTimer>(creasing, "TimerCreasing")->stop();
}


// "Program Simulation", the main window, with the cut running.
void ShootMainWindow(TShots& shots, TMachine& machine, TLanguage& language) {
  TDeferredProgramStarts nothing_starts;
  TNoOtherWindows no_others;
  TStationStatus status({nullptr, &machine.Card(), true, nullptr, {}});
  TFormPrgSimu main(machine, nothing_starts, no_others, &language, &status);
  main.show();
  FindControl<TCounter>(main, "Counter")->SetValue(3);
  FindControl<QPushButton>(main, "ButtonStop")->show();
  shots.Save(main, "TFormPrgSimu");
}

// "Select Window" over stand-ins of the station's windows, one of them hidden.
void ShootSelector(TShots& shots) {
  std::vector<std::unique_ptr<QWidget>> windows;
  for (const char* caption : {"Simulator", "Input/Output", "Counters", "Creasing", "Logic Programs"}) {
    windows.push_back(std::make_unique<QWidget>());
    windows.back()->setWindowTitle(caption);
    AddAppWindow(windows.back().get());
    // "Counters" is registered like the others but never shown. The comparison goes through
    // string_view because comparing two const char* would compare addresses.
    if (std::string_view(caption) != "Counters") windows.back()->show();
  }
  TFormSelWind selector;
  selector.show();
  selector.ListBoxWindows->setCurrentRow(1);
  shots.Save(selector, "TFormSelWind");
}

// "Trace" over the demo's first cut and press: a sheet comes in, the knife goes down for
// the cut's time (the cursors on its edges), the programs run and pause, the messages
// come, the sheets are counted.
void ShootTrace(TShots& shots, TFormTrace& trace, TMachine& machine, TTraceRecorder& recorder) {
  // Switching this bit on is what sets the programs going; everything recorded below follows from
  // it.
  machine.Card().SetBit(1, true);
  const TTraceSignal press_done{TTraceKind::Post, 4};
  // Waits until message 4 shows up in the recorded history, for at most 100 x 50 ms = 5 seconds.
  // Polling by hand brings in new records while the trace window isn't shown yet.
  for (int i = 0; i < 100 && !trace.Scope().History().Changes(press_done); ++i) {
    QTest::qWait(50);
    trace.Poll();
  }
  QTest::qWait(150);
  // Each key below has to name a signal that the recorder knows, as the result is dereferenced at
  // once.
  TTraceScope& scope = trace.Scope();
  // By key, the same in every language.
  for (const char* key :
       {"bit:1", "bit:8", "program:Cut", "post:1", "program:Press", "post:4", "param:Sheets?", "counter:0"})
    scope.Show(*TraceSignalOfKey(key, recorder));
  trace.show();
  scope.ZoomAll();
  const TTraceSignal knife{TTraceKind::Bit, 8};
  // The search for the rising edge begins at the left end of the view, so it relies on ZoomAll
  // having run. The falling edge is searched from the rising one, which puts the cursors around
  // the same stroke. Without a rising edge neither cursor is set.
  if (const auto down = scope.History().FindEdge(knife, true, scope.From())) {
    scope.SetCursor(0, *down);
    if (const auto up = scope.History().FindEdge(knife, false, *down)) scope.SetCursor(1, *up);
  }
  trace.Poll();
  shots.Save(trace, "TFormTrace");
}

// "Machine" on the demo's model with the knife on its way down, the sheet feed switched
// off as a fault and "Sheet in" forced on from Input/Output.
// Input/Output then marks the bits the model drives, the forced one in bold.
void ShootMachine(TShots& shots, TFormMachine& window, TFormIO& io, TMachineModel& model, TCardDriver& card) {
  model.SwitchRule("SheetFed", false);
  card.SetBit(1, true);
  card.SetBit(8, true);
  window.show();
  QTest::qWait(40);
  window.Timer1Timer();
  shots.Save(window, "TFormMachine");
  io.Timer1Timer();
  shots.Save(io, "TFormIO-machine");
  card.SetBit(8, false);
  model.Release(-1);
  model.SwitchRule("SheetFed", true);
}

// The station's five windows as they look at start-up, on a copy of the demo and with
// no settings yet, each shown in turn.
void ShootStation(TShots& shots, const QString& demo) {
  QDir work(QDir::current().filePath("station"));
  work.mkpath(".");
  for (const QString& file : QDir(demo).entryList(QDir::Files))
    QFile::copy(QDir(demo).filePath(file), work.filePath(file));
  const QString before = QDir::currentPath();
  QDir::setCurrent(work.path());
  {
    TStationOptions options;
    options.ErrorLog = false;
    options.NamesFile = "ionames.txt";
    options.PosNamesFile = "posnames.txt";
    options.Trace = true;
    options.MachineModel = "sheetline.machine";
    TStation modules(options);
    TStationWindows station(modules, work.filePath("sheetline.prg").toStdString());
    const std::pair<QWidget*, const char*> windows[] = {{&station.Main(), "start-up-TFormPrgSimu"},
                                                        {&station.Io(), "start-up-TFormIO"},
                                                        {&station.Selector(), "start-up-TFormSelWind"},
                                                        {&station.Creasing(), "start-up-TFormCreasing"},
                                                        {&station.Editor(), "start-up-TFormProg"}};
    for (const auto& [window, name] : windows) {
      window->show();
      QTest::qWait(50);
      shots.Save(*window, name);
    }
    // An edit holds every program until the operator lets them go: the main window says
    // which, with the button that does.
    TProgEditor& editor = station.Editor().Editor();
    editor.Outline().SelectIndex(1);
    editor.ReplaceCommand(modules.Machine().Commands().IndexOfKeyword("-"));
    station.Main().show();
    QTest::qWait(300);
    shots.Save(station.Main(), "TFormPrgSimu-held");
    ShootTrace(shots, *station.Trace(), modules.Machine(), *modules.Recorder());
    ShootMachine(shots, *station.Machine(), station.Io(), *modules.Model(), modules.Machine().Card());
  }
  QDir::setCurrent(before);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QString language_code, ts_file, out_folder;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--language" && i + 1 < argc)
      language_code = argv[++i];
    else if (argument == "--untranslated" && i + 1 < argc)
      ts_file = QFileInfo(QString::fromLocal8Bit(argv[++i])).absoluteFilePath();
    else if (out_folder.isEmpty() && !argument.empty() && argument[0] != '-')
      out_folder = QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath();
    else
      out_folder.clear(), i = argc;
  }
  if (out_folder.isEmpty()) {
    std::fprintf(stderr, "Usage: sheetline-screenshots [--language CODE] [--untranslated TS_FILE] FOLDER\n");
    return 2;
  }
  // Settings of its own, so that nothing is read from or written to the station's.
  QTemporaryDir settings;
  qputenv("SHEETLINE_USER_REGISTRY", settings.filePath("user").toUtf8());
  qputenv("SHEETLINE_MACHINE_REGISTRY", settings.filePath("machine").toUtf8());
  QApplication application(argc, argv);
  const QString folder = out_folder;
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "sheetline-screenshots: can't make %s\n", qPrintable(folder));
    return 2;
  }
  QDir::setCurrent(settings.path());
  TLanguage language;
  // English unless told: never the language of the desktop the tool runs on.
  if (!language.Switch(language_code)) {
    std::fprintf(stderr, "sheetline-screenshots: no translation \"%s\" beside the program\n",
                 qPrintable(language_code));
    return 2;
  }
  TShots shots(QDir(folder).absolutePath());

  shots.Component("counter", [](QWidget* window) {
    auto* counter = new TCounter(window);
    counter->SetDesim(2);
    counter->SetValue(1234.5);
    counter->setMinimumSize(120, 28);
    return counter;
  });
  shots.Component("counter-label-top", [](QWidget* window) {
    auto* counter = new TCounter(window);
    counter->SetCaption("Sheets cut");
    counter->SetLabelAlign(TCounter::TLabelAlign::Top);
    counter->SetLabelHeight(18);
    counter->SetValue(128);
    counter->setMinimumSize(120, 46);
    return counter;
  });
  shots.Component("tvparam-enabled", [](QWidget* window) { return Param(window, 42.5, true); });
  shots.Component("tvparam-disabled", [](QWidget* window) { return Param(window, 42.5, false); });
  for (const auto& [name, state] :
       {std::pair{"checkbox-unchecked", "0"}, {"checkbox-checked", "1"}, {"checkbox-grayed", "2"}}) {
    shots.Component(name, [state = QString(state)](QWidget* window) {
      auto* box = new TCheckBoxIni(window);
      box->setText("Close automatically");
      box->SetAsString(state);
      return box;
    });
  }
  shots.Component("option-button", [](QWidget* window) {
    auto* button = new TOptionButton("OK", window);
    button->setMinimumSize(96, 40);
    return button;
  });
  ShootKeypad(shots);
  ShootSpeedButtons(shots);
  ShootLeds(shots);
  ShootErrorLog(shots);
  TMachine machine;
  RegisterStationMessages(machine.Posts());
  // First of the windows, so that its settings are as fresh as a new station's.
  ShootStation(shots, QString(SOURCE_DIR) + "/examples");
  ShootOutline(shots, machine, QString(SOURCE_DIR) + "/examples/sheetline.prg");
  ShootKeypadAtLimits(shots, machine, QString(SOURCE_DIR) + "/examples/sheetline.prg");
  ShootEditor(shots, machine, QString(SOURCE_DIR) + "/examples/sheetline.prg",
              QString(SOURCE_DIR) + "/examples/ionames.txt");
  ShootInputOutput(shots, machine, QString(SOURCE_DIR) + "/examples");
  ShootLinkDown(shots, QString(SOURCE_DIR) + "/examples");
  ShootSelector(shots);
  ShootCreasing(shots, machine);
  ShootMainWindow(shots, machine, language);
  CloseErrorLog();
  if (shots.Failed) return 1;
  return ts_file.isEmpty() ? 0 : ListUntranslated(shots.Texts, ts_file);
}
