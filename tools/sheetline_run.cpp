// sheetline-run: the station's program file without a display, for operators checking
// a file and for tests. It reads the file, and either shows it (--dump, --list) or
// runs its programs as the station does, printing what they post. Messages go to
// standard error, one per line.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/engine/model/all_steps.h"
#include "core/engine/runtime/step_program.h"
#include "core/engine/steps/post_msgs.h"
#include "core/engine/trace/trace_export.h"
#include "core/io/card_driver.h"
#include "core/io/io_bits.h"
#include "core/io/io_steps.h"
#include "core/io/simulated_card.h"
#include "core/platform/event.h"
#include "core/platform/file_io.h"
#include "core/platform/message_receiver.h"
#include "core/platform/process_control.h"
#include "core/station/program_check.h"
#include "core/station/station.h"
#include "core/station/station_messages.h"
#include "core/station/trace_names.h"
#include "core/util/number_text.h"

namespace {

using namespace sheetline;
using TClock = std::chrono::steady_clock;

constexpr int kUsageError = 2;

constexpr std::string_view kHelp =
    "Usage: sheetline-run --dump FILE\n"
    "       sheetline-run --list FILE\n"
    "       sheetline-run --check [--names FILE] FILE\n"
    "       sheetline-run [--start NAME]... [--for MS] [--until-post NAME] [--params] [--trace]\n"
    "                     [--step-by-step] [--record FILE.csv|FILE.vcd]\n"
    "                     [--names FILE] [--driver PATH | --modbus HOST[:PORT] | --modbus-rtu DEVICE]\n"
    "                     [--modbus-map FILE] [--model FILE.machine]\n"
    "                     [--input BIT=0|1@MS]... [--counter N=RATE@MS]...\n"
    "                     [--serve HOST:PORT [--server-map FILE]]\n"
    "                     [--plant HOST[:PORT]] [--bits] [--progname NAME]\n"
    "                     [--settings-from FOLDER] FILE\n"
    "       sheetline-run [--settings-from FOLDER] [run options]\n"
    "\n"
    "Reads a logic program file; unknown commands, and numbers that do not read as written,\n"
    "are reported on standard error.\n"
    "\n"
    "A run with --settings-from, or without FILE, is the station's: its settings (those\n"
    "of FOLDER, else of the working folder, and the user's) choose the card, set up the\n"
    "counter rows and the timer period as the station does at its start, and name the\n"
    "program file (PrgFileName) unless FILE is given; its ionames.txt names the bits.\n"
    "Such a run writes none of the station's files. Otherwise FILE runs on the simulated\n"
    "card as it comes up, with the counters as the card starts them.\n"
    "\n"
    "  --dump FILE        write the file as the station would save it (CR LF line ends)\n"
    "  --check FILE       what the station would pass in silence, one line each as\n"
    "                     FILE:LINE: error: TEXT for a line that is no command, else\n"
    "                     FILE:LINE: warning: TEXT (exit status 1 when there is any): labels,\n"
    "                     programs and parameters that are not there or defined twice,\n"
    "                     lines no jump reaches, messages no window takes, bits that are\n"
    "                     not there, bit names the name file lacks (with --names),\n"
    "                     numbers that do not read as written\n"
    "  --list FILE        one line per step, the end marker included: position, keyword,\n"
    "                     id, parameters, comment and outline level, separated by TAB\n"
    "\n"
    "Without --dump or --list, every program of FILE is started as the station starts\n"
    "them, runs for a while, and is ended as the station ends it. Printed, TAB-separated:\n"
    "  post  MS  ID  NAME  W  L   each message a program posts, when it arrives\n"
    "  step  MS  PROGRAM  POS     each step run (with --trace)\n"
    "  out   MS  BIT  0|1         each output a step switches\n"
    "  param ID  VALUE            each program parameter at the end (with --params)\n"
    "  bit   N   0|1  NAME LINE   each of the 48 bits at the end (with --bits)\n"
    "MS counts whole milliseconds from the start.\n"
    "\n"
    "  --start NAME       start and run the program NAME once all are started, as the\n"
    "                     main window's buttons do (repeatable)\n"
    "  --for MS           run for MS milliseconds (default 1000)\n"
    "  --until-post NAME  stop as soon as a message of that name is posted (at the latest\n"
    "                     after --for)\n"
    "  --params           print the program parameters at the end\n"
    "  --trace            print every step run\n"
    "  --step-by-step     run every step on its own, as under a debugger, instead of the\n"
    "                     compiled lines (the results are the same, only slower)\n"
    "  --record FILE      record the run as the station's trace does (bits, posts, program\n"
    "                     states, counters, measures and parameters) and write it at the end\n"
    "                     as CSV (time,signal,value) or as a value change dump (.vcd)\n"
    "  --names FILE       the I/O name file (default: ionames.txt of the working folder,\n"
    "                     when there is one; posnames.txt beside it likewise)\n"
    "  --driver PATH      the card driver library, an absolute path (default: the\n"
    "                     simulated card)\n"
    "  --modbus HOST[:PORT]  the machine's remote I/O on a Modbus/TCP server (port 502 unless\n"
    "                     given); the link's loss and return and refused requests are\n"
    "                     told on standard error\n"
    "  --modbus-rtu DEVICE  the same on the units of a serial line (Modbus RTU), the line's\n"
    "                     settings from section Card (Baud 19200, Parity E, DataBits 8,\n"
    "                     StopBits 1)\n"
    "  --modbus-map FILE  where the bits and counters are on the server (default: the\n"
    "                     setting ModbusMap of section Card, else modbus.map of the\n"
    "                     working folder)\n"
    "  --model FILE       the machine model that answers the programs' outputs on the\n"
    "                     simulated card (default: none); a model that does not read is\n"
    "                     told on standard error with its line, and the run goes on without it\n"
    "  --input BIT=0|1@MS  at MS milliseconds, set that input (a number or a name); a bit the\n"
    "                     model drives stays where the input put it\n"
    "  --counter N=RATE@MS  from MS milliseconds on, counter N (1 to 8) counts RATE pulses a second\n"
    "  --serve HOST:PORT  serve the station to Modbus/TCP clients while it runs (port 0: a\n"
    "                     free one; where it listens is told on standard error)\n"
    "  --server-map FILE  what is served where, and what a client may write (default: the\n"
    "                     48 bits as discrete inputs 0-47, counter N as input registers\n"
    "                     2(N-1) and 2(N-1)+1, all read-only)\n"
    "  --plant HOST[:PORT]  join the plant: the station is an edge node of that MQTT broker\n"
    "                     (port 1883, 8883 with TLS), with the other settings of section\n"
    "                     Plant; the link's loss and return and every command are told on\n"
    "                     standard error\n"
    "  --bits             print the 48 bits at the end\n"
    "  --progname NAME    the program whose settings are used (default sheetline)\n"
    "  --settings-from FOLDER  run as the station whose working folder FOLDER is\n"
    "  --help             show this text\n"
    "\n"
    "SIGTERM or SIGINT ends a run as its time's end does, at once: the programs are ended\n"
    "and the card's outputs are written as at every end (setting ModbusOutputsAtEnd).\n"
    "\n"
    "Exit status: 0 when the file was read (and run), 1 when the record can't be written\n"
    "(told before the run where it can be seen then) or --check found anything,\n"
    "2 for a bad option, an unknown program or a file that can't be read,\n"
    "128 + the signal's number for a run a signal ended.\n";

// What the machine does to the simulated card during a run.
struct TMachineEvent {
  // Counted from the moment Run makes its TOutput, the same zero as the times printed.
  int Ms = 0;
  // Being empty is what marks the event as a counter's: PlayMachine and the check in Run both
  // decide by it, so an input must never be stored without its text.
  std::string Bit;  // an input, by number or name; empty for a counter
  bool Level = false;
  // 1 to TSimulatedCard::kCounters in a counter's event, as ReadMachineEvent checks; it stays 0 in
  // an input's.
  int Counter = 0;
  double Rate = 0;
};

// What the command line asks for. ReadOptions fills it, EnterStationFolder may turn some of its
// paths into absolute ones, and main sets an empty File from the settings before the program file
// is opened.
struct TOptions {
  std::string Show;  // "--dump", "--list", "--check", or empty to run
  std::string File;
  std::string Names;
  std::string Driver;
  TModbusChoice Modbus;
  TModbusServerChoice Server;
  std::vector<TMachineEvent> Machine;
  bool Bits = false;
  std::vector<std::string> Starts;
  int ForMs = 1000;
  std::string UntilPost;
  bool Params = false;
  bool Trace = false;
  bool StepByStep = false;
  // Not empty also switches the station's recorder on; main derives that from this field alone.
  std::string Record;
  std::string Model;
  std::string ProgramName = "sheetline";
  // The station's run: its folder, or empty for the working folder.
  bool Station = false;
  std::string StationFolder;
  std::string Plant;
};

// Returns the status for a bad option, so that ReadOptions can tell the problem and leave in one
// statement.
int Usage(const std::string& problem) {
  std::cerr << "sheetline-run: " << problem << "\nTry 'sheetline-run --help'.\n";
  return kUsageError;
}

// Lines from several program threads, each written whole.
class TOutput {
 public:
  explicit TOutput(TClock::time_point start) : Start(start) {}

  // Cut down to whole milliseconds, not rounded: 1.9 ms after the start is still 1. The clock is a
  // steady one, so setting the system time during a run moves no printed time.
  long long Ms() const { return std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - Start).count(); }
  // The lock covers the text and its line end together; without it a line of another thread could
  // come between the two.
  void Line(const std::string& text) {
    std::lock_guard lock(Mutex);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
  }

 private:
  TClock::time_point Start;
  std::mutex Mutex;
};

// Stands in for the window that takes one named message: prints it and tells the
// run when the awaited one has come.
class TPrintingReceiver : public TMessageReceiver {
 public:
  // Whether this message is the awaited one is settled once, here. Awaited is declared after Name
  // and so compares with the member already filled, not with the parameter that was moved from. An
  // empty awaited name matches no message that has a name.
  TPrintingReceiver(int id, std::string name, TOutput& output, const std::string& awaited)
      : Id(id), Name(std::move(name)), Output(output), Awaited(awaited == Name) {}

  // The line is written before the event is set, so the awaited message is already printed when
  // Run wakes and begins to end the programs.
  void Receive(int, std::uint16_t w, std::int32_t l) override {
    Output.Line("post\t" + std::to_string(Output.Ms()) + "\t" + std::to_string(Id) + "\t" + Name + "\t" +
                std::to_string(w) + "\t" + std::to_string(l));
    if (Awaited) Arrived.Set();
  }

  // Until the awaited message comes, the time runs out or `signal_fd` is readable.
  static TEvent::TWake WaitFor(std::chrono::milliseconds time, int signal_fd) {
    // The result tells a signal (Other) from the rest; the awaited message and the time's end are
    // treated alike by the caller.
    return Arrived.WaitWith(signal_fd, static_cast<int>(time.count()));
  }

 private:
  int Id;
  std::string Name;
  TOutput& Output;
  bool Awaited;
  // One event for all printers: whichever of them takes the awaited message sets it, and the run
  // waits on it without knowing which one that is.
  static inline TEvent Arrived{"AwaitedPost"};
};

// Stands in for the windows while the programs run: every message goes to a printer.
std::vector<std::shared_ptr<TMessageReceiver>> ReceiveStationMessages(TPostMsgs& posts, TOutput& output,
                                                                      const std::string& awaited) {
  // The printers hold a reference to the output, so the list returned must not be kept longer than
  // that output; in Run both are locals and the list goes first.
  std::vector<std::shared_ptr<TMessageReceiver>> receivers;
  for (const TStationMessage& message : StationMessages()) {
    receivers.push_back(std::make_shared<TPrintingReceiver>(message.Id, message.Name, output, awaited));
    posts.UpdatePostMsg(message.Id, 0, "", receivers.back());
  }
  return receivers;
}

// Gathers the whole list and writes it in one go. The position in the first column is the same
// index that Line() takes, counted from 0.
void WriteList(const TAllSteps& steps) {
  std::string out;
  for (int i = 0; i < steps.Count(); ++i) {
    const TOneProgStep& line = steps.Line(i);
    const TStepBasic& step = *line.Step;
    out += std::to_string(i) + '\t' + line.GetKeyword() + '\t' + step.Id + '\t' + step.GetParams() + '\t' +
           step.Comment + '\t' + std::to_string(step.GetLevel()) + '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
}

// The bit an --input names: by name or number; -1 when there is none.
int InputBit(const TIoBits* bits, const std::string& text) {
  // Without a name file only numbers can be meant. Run uses this to refuse unknown bits and
  // PlayMachine to find them again, so both read a text in the same way.
  return bits ? bits->IndexOfName(text, true) : BitNumberOf(text);
}

// Sets the inputs and moves the counters at their times, as the machine would.
// On the simulated card of this process the counter's pulses are set; a driver
// library is asked for the speed.
void PlayMachine(std::vector<TMachineEvent> events, TStation& station, TOutput& output,
                 const std::atomic<bool>& ended) {
  // The sort must be stable: events of the same millisecond keep their order on the command line,
  // so "--input 3=1@100 --input 3=0@100" leaves bit 3 off.
  std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.Ms < b.Ms; });
  for (const TMachineEvent& event : events) {
    while (!ended && output.Ms() < event.Ms) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The wait above ends for either reason, so the flag is looked at again before the card is
    // touched; events not yet due when the run ends are dropped.
    if (ended) return;
    TCardDriver& card = station.Machine().Card();
    if (event.Bit.empty()) {
      card.SetCounterSimulated(event.Counter, true);
      // Null when the card is not the simulated one of this process; the speed then goes through
      // the driver's interface.
      if (TSimulatedCard* own = station.Machine().Simulated())
        own->SetPulseRate(event.Counter, event.Rate);
      else
        card.SetSpeed(event.Counter, event.Rate);
      continue;
    }
    // Can't be -1 here: Run has looked up every input's bit and refused unknown ones before this
    // thread was started.
    const int bit = InputBit(station.Bits(), event.Bit);
    // The bit is made a simulated one before its level is set. It stays simulated afterwards, so
    // that the level holds even where the model drives the bit.
    card.SetBitSimulated(bit, true);
    card.SetBit(bit, event.Level);
  }
}

// The whole ring, named as the station names its signals; without a ring ("TraceRecords"
// 0) a file without records.
bool WriteRecord(const std::string& file_name, TStation& station) {
  std::vector<TTraceRecord> records;
  // Stays empty when there is no recorder. The records are empty then too, so the lambda below,
  // which uses the names without a test, has no signal to name.
  std::optional<TTraceNames> names;
  if (const TTraceRecorder* recorder = station.Recorder()) {
    // Reads from 0, the beginning, and not from a position kept from an earlier reading.
    recorder->Read(0, records);
    names.emplace(*recorder, station.Bits(), station.Machine().Posts());
  }
  std::string error;
  if (WriteTraceFile(
          file_name, records, [&names](TTraceSignal signal) { return names->Name(signal); }, error))
    return true;
  std::cerr << "sheetline-run: the record can't be written to " << file_name << ": " << error << "\n";
  return false;
}

// A signal ends the run as its time's end does, sooner: the programs are ended, and
// the card (the machine's outputs) as the station ends it; the exit status is then
// the shell's for the signal.
int Run(const TOptions& options, TStation& station, int signal_fd) {
  // First everything the command line names is looked up, then the observers are set, then the
  // programs run, and at the end the machine thread stops before the programs do. An unknown bit
  // or program thus ends with status 2 before any program has started.
  const std::shared_ptr<TAllSteps>& steps = station.Programs();
  for (const TMachineEvent& event : options.Machine) {
    if (!event.Bit.empty() && InputBit(station.Bits(), event.Bit) < 0) {
      std::cerr << "sheetline-run: no bit named '" << event.Bit << "'\n";
      return kUsageError;
    }
  }
  // Found before the start, so that one wrong name among several starts none of them; the order of
  // the --start options is kept.
  std::vector<TStepProgram*> starts;
  for (const std::string& name : options.Starts) {
    TStepProgram* program = steps->FindProgram(name);
    if (!program) {
      std::cerr << "sheetline-run: no program named '" << name << "' in " << options.File << "\n";
      return kUsageError;
    }
    starts.push_back(program);
  }
  // This is the zero of all times printed and of the --input and --counter times. The time of
  // --for is counted from the wait further down, so it ends a little later on this clock.
  TOutput output(TClock::now());
  TStationIo& io = station.Machine().Io();
  // Before the programs start, or their first messages would find no printer. The list is kept in
  // a local to the end of the function, past the programs' end.
  const auto receivers = ReceiveStationMessages(station.Machine().Posts(), output, options.UntilPost);
  // Set while no program runs yet, like the step observer below, so that the first step is already
  // run and printed as asked.
  steps->StepByStep = options.StepByStep;
  if (options.Trace) {
    steps->OnStep = [&output](const TStepProgram& program, int position) {
      output.Line("step\t" + std::to_string(output.Ms()) + "\t" + program.Id + "\t" + std::to_string(position));
    };
  }
  // Called for an output a step switches, from that program's thread; TOutput's lock keeps such
  // lines whole.
  io.OutputObserver = [&output](int bit, bool on) {
    output.Line("out\t" + std::to_string(output.Ms()) + "\t" + std::to_string(bit) + "\t" + (on ? "1" : "0"));
  };
  // The machine stands before the programs look at it.
  station.Model();
  // All programs are started first and those of --start after them, as the buttons of the main
  // window would find them. The other order would let the restart undo what StartAndRun did.
  steps->RestartAll();
  for (TStepProgram* program : starts) program->StartAndRun();
  station.StartPlant();

  // Shared with the machine thread, which looks at it between its sleeps of one millisecond; it is
  // atomic because one thread writes it while the other reads.
  std::atomic<bool> ended{false};
  std::thread machine([&] { PlayMachine(options.Machine, station, output, ended); });
  // Three things end this wait: the time of --for, the message of --until-post and a signal. Only
  // the signal changes the exit status.
  const bool signalled =
      TPrintingReceiver::WaitFor(std::chrono::milliseconds(options.ForMs), signal_fd) == TEvent::TWake::Other;
  // Must come before the join. Otherwise a run of 1000 ms with an input set for 60000 would wait a
  // whole minute for the machine thread.
  ended = true;
  machine.join();
  // After the join, so that no input or counter of the command line changes while the programs are
  // being ended.
  steps->TerminateAll();
  // The observer refers to the local output while the station's I/O lives on, so it must go before
  // this function returns. It goes after the programs' end, so that outputs switched while they
  // end are still printed.
  io.OutputObserver = nullptr;
  // The signal is taken only now, when the programs have ended: SIGTERM, number 15, gives 143.
  const int status = signalled ? 128 + TakeTerminationSignal(signal_fd) : 0;

  if (options.Bits) {
    // Read after the programs were ended, so these are the levels the end left and not those of
    // the run's last moment.
    for (int n = 0; n < TIoBits::kBits; ++n)
      output.Line("bit\t" + std::to_string(n) + "\t" + (station.Machine().Card().GetBit(n) ? "1" : "0") + "\t" +
                  (station.Bits() ? station.Bits()->Bit(n).GetNameLine() : std::to_string(n)));
  }
  if (options.Params) {
    for (int i = 0; i < steps->Count(); ++i) {
      // A step counts as a parameter when its id holds a "?" anywhere; the value printed is the
      // one it has after the programs' end.
      const TStepBasic& step = *steps->Line(i).Step;
      if (step.Id.find('?') != std::string::npos)
        output.Line("param\t" + step.Id + "\t" + FormatSettingsNumber(4, step.GetValue()));
    }
  }
  // Last, so that a record that fails after all loses nothing else of the run.
  if (!options.Record.empty() && !WriteRecord(options.Record, station)) return 1;
  // Reached only when no record was asked for or it was written. A record that fails gives 1 even
  // where a signal ended the run.
  return status;
}

// Zero is accepted, a sign that makes the number negative is not. The value may have been
// overwritten even when the result is false, so callers give up then.
bool ReadNumberOption(std::string_view text, int& value) { return ReadWholeNumber(text, value) && value >= 0; }

// "BIT=0|1@MS" or "N=RATE@MS".
bool ReadMachineEvent(std::string_view text, bool input, TMachineEvent& event) {
  // Split at the first "=" and the last "@", so a bit's name may itself hold an "@".
  // "Sheet@in=1@250" has them at 8 and 10, which gives the name "Sheet@in", the value "1" and 250
  // ms.
  const std::size_t equals = text.find('=');
  const std::size_t at = text.rfind('@');
  // An "@" before the "=", as in "3@5=1", leaves no time after the value and is refused; the
  // length taken below would also wrap around.
  if (equals == std::string_view::npos || at == std::string_view::npos || at < equals) return false;
  if (!ReadNumberOption(text.substr(at + 1), event.Ms)) return false;
  const std::string_view what = text.substr(0, equals);
  const std::string_view value = text.substr(equals + 1, at - equals - 1);
  if (input) {
    event.Bit = what;
    // Anything but "1" reads as off here; the return below refuses all values except "0" and "1",
    // so no other text gets through as off.
    event.Level = value == "1";
    return !what.empty() && (value == "0" || value == "1");
  }
  // Not-a-number is the fallback, so that a text that does not read can be told from every real
  // rate, 0 included.
  event.Rate = ParseSettingsNumber(value, std::nan(""));
  // The order matters: the counter's number is filled by the first test and its range checked by
  // the next ones.
  return ReadNumberOption(what, event.Counter) && event.Counter >= 1 && event.Counter <= TSimulatedCard::kCounters &&
         !std::isnan(event.Rate);
}

// Reads the command line into `options`; an exit status when the program is to end at once.
std::optional<int> ReadOptions(int argc, char** argv, TOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // The branches below take argv[++i] without a test of their own and rely on this list. A new
    // option with a value must be added here too, or it would read past the last argument.
    const bool takes_value = arg == "--dump" || arg == "--list" || arg == "--check" || arg == "--start" ||
                             arg == "--for" || arg == "--until-post" || arg == "--names" || arg == "--driver" ||
                             arg == "--input" || arg == "--counter" || arg == "--progname" || arg == "--modbus" ||
                             arg == "--modbus-rtu" || arg == "--modbus-map" ||
                             arg == "--record" || arg == "--serve" ||
                             arg == "--server-map" || arg == "--settings-from" || arg == "--plant" ||
                             arg == "--model";
    if (takes_value && i + 1 >= argc) return Usage(arg + " needs a value");
    if (arg == "--help" || arg == "-h") {
      std::cout << kHelp;
      // A status of 0, not an empty result: the caller must end after the help text instead of
      // going on to a run.
      return 0;
    } else if (arg == "--dump" || arg == "--list" || arg == "--check") {
      if (!options.Show.empty() || !options.File.empty()) return Usage("give one FILE");
      options.Show = arg;
      options.File = argv[++i];
    } else if (arg == "--start") {
      options.Starts.push_back(argv[++i]);
    } else if (arg == "--for") {
      if (!ReadNumberOption(argv[++i], options.ForMs)) return Usage("--for needs whole milliseconds");
    } else if (arg == "--until-post") {
      options.UntilPost = argv[++i];
    } else if (arg == "--names") {
      options.Names = argv[++i];
    } else if (arg == "--driver") {
      options.Driver = argv[++i];
    } else if (arg == "--modbus") {
      options.Modbus.Server = argv[++i];
    } else if (arg == "--modbus-rtu") {
      options.Modbus.SerialDevice = argv[++i];
    } else if (arg == "--modbus-map") {
      options.Modbus.MapFile = argv[++i];
    } else if (arg == "--serve") {
      options.Server.Listen = argv[++i];
    } else if (arg == "--server-map") {
      options.Server.MapFile = argv[++i];
    } else if (arg == "--input" || arg == "--counter") {
      TMachineEvent event;
      if (!ReadMachineEvent(argv[++i], arg == "--input", event))
        return Usage(arg == "--input" ? "--input needs BIT=0|1@MS"
                                      : "--counter needs N=RATE@MS, N a counter of the card (1 to " +
                                            std::to_string(TSimulatedCard::kCounters) + ")");
      options.Machine.push_back(event);
    } else if (arg == "--model") {
      options.Model = argv[++i];
    } else if (arg == "--record") {
      options.Record = argv[++i];
      // Refused while the options are read, since the ending chooses the format and a run would
      // otherwise be over before anyone learned of it.
      if (!IsTraceFileName(options.Record)) return Usage("--record needs a FILE ending in .csv or .vcd");
    } else if (arg == "--plant") {
      options.Plant = argv[++i];
    } else if (arg == "--progname") {
      options.ProgramName = argv[++i];
    } else if (arg == "--settings-from") {
      // Set besides the folder, because a station's run may also do without one: further down a
      // missing FILE sets it alone.
      options.Station = true;
      options.StationFolder = argv[++i];
    } else if (arg == "--bits") {
      options.Bits = true;
    } else if (arg == "--params") {
      options.Params = true;
    } else if (arg == "--trace") {
      options.Trace = true;
    } else if (arg == "--step-by-step") {
      options.StepByStep = true;
    } else if (arg.starts_with("-")) {
      // Must stay behind all known options. A FILE whose name begins with a dash ends here too;
      // written as "./-name" it is taken as a file.
      return Usage("unknown option '" + arg + "'");
    } else {
      if (!options.File.empty()) return Usage("give one FILE");
      options.File = arg;
    }
  }
  // No FILE is an error only for the commands that show one. A run without it is the station's,
  // and main asks the settings for the file's name.
  if (options.File.empty()) {
    if (!options.Show.empty()) return Usage("no FILE given");
    options.Station = true;
  }
  // Each test adds 0 or 1: --driver with --modbus makes 2 and is refused, while a sum of 0 leaves
  // the choice to the settings or the simulated card.
  if (!options.Driver.empty() + !options.Modbus.Server.empty() + !options.Modbus.SerialDevice.empty() > 1)
    return Usage("give one of --driver, --modbus and --modbus-rtu");
  if (!options.Server.MapFile.empty() && options.Server.Listen.empty()) return Usage("--server-map goes with --serve");
  return std::nullopt;
}

// The bits' names: from --names, else from ionames.txt of the working folder when there
// is one; posnames.txt beside the name file likewise.
void ChooseNameFiles(const std::string& names_option, TStationOptions& station_options) {
  // With the default name the parent path is empty, so posnames.txt is looked for in the working
  // folder; "--names io/bits.txt" looks for "io/posnames.txt".
  const std::string names = names_option.empty() ? "ionames.txt" : names_option;
  // Only the default may be missing in silence. A file that was named is handed on even when it
  // does not exist, so that the station meets the name the caller gave.
  if (names_option.empty() && !std::filesystem::exists(names)) return;
  const std::string pos_names = (std::filesystem::path(names).parent_path() / "posnames.txt").string();
  station_options.NamesFile = names;
  if (std::filesystem::exists(pos_names)) station_options.PosNamesFile = pos_names;
}

// The station's run takes its folder as the working folder, so that its settings and
// files are found as the station finds them; the paths given are the caller's.
bool EnterStationFolder(TOptions& options) {
  // A station's run without a folder stays where it was started, and its paths need no change.
  if (options.StationFolder.empty()) return true;
  std::error_code error;
  for (std::string* path :
       {&options.File, &options.Names, &options.Record, &options.Modbus.MapFile, &options.Server.MapFile})
    if (!path->empty()) *path = std::filesystem::absolute(*path, error).string();
  // Only after the paths above were made absolute. A caller in /work who gives "a.prg" means
  // /work/a.prg, which the new working folder would otherwise turn into another file.
  std::filesystem::current_path(options.StationFolder, error);
  if (!error) return true;
  std::cerr << "sheetline-run: " << options.StationFolder << ": " << error.message() << "\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Before any thread: they all inherit the blocked signals.
  const int signal_fd = TerminationSignalFd();
  TOptions options;
  // Asks whether there is a status, not what it is, so that the 0 of --help ends the program as
  // well.
  if (const auto status = ReadOptions(argc, argv, options)) return *status;
  // Told before the run, not after it, with the path as given.
  if (std::string error; !options.Record.empty() && !CanWriteFileAtomically(options.Record, error)) {
    std::cerr << "sheetline-run: the record can't be written to " << options.Record << ": " << error << "\n";
    // The same status as for a record that fails after the run.
    return 1;
  }
  // Has to come before the name files are chosen and the station is made, as both look into the
  // working folder.
  if (!EnterStationFolder(options)) return kUsageError;
  TStationOptions station_options;
  station_options.ProgramName = options.ProgramName;
  station_options.DriverLibrary = options.Driver;
  station_options.Modbus = options.Modbus;
  // Only a station's run takes its card and machine setup from the settings. A plain FILE keeps to
  // the simulated card unless an option names another.
  station_options.DriverFromSettings = options.Station;
  station_options.MachineSetup = options.Station;
  station_options.ErrorLog = false;
  station_options.Headless = true;
  // Without --record no trace is asked for, and the run is spared the recording.
  station_options.Trace = !options.Record.empty();
  // Copies the whole choice, so it must stay ahead of the line that sets FromSettings, which it
  // would overwrite.
  station_options.Server = options.Server;
  // Who may connect, and a server the settings switch on, as the station has it; not
  // for the file commands, which run no programs.
  station_options.Server.FromSettings = options.Show.empty();
  station_options.PlantBroker = options.Plant;
  station_options.MachineModel = options.Model;
  ChooseNameFiles(options.Names, station_options);
  TStation station(station_options);
  if (!options.Server.Listen.empty()) {
    // The server's refusal has been told.
    if (!station.Server()) return kUsageError;
    // The server's own address, so that with port 0 the port it really got is told.
    std::cerr << "sheetline-run: serving Modbus/TCP on " << station.Server()->Status().Address << std::endl;
  }
  // Only a station's run gets here without a name. The folder has been entered by now, so it is
  // that station's settings that are asked.
  if (options.File.empty()) options.File = TProgramDocument::ChosenFileName();

  const std::shared_ptr<TAllSteps>& steps = station.Programs();
  if (!station.OpenProgramFile(options.File)) return kUsageError;
  if (options.Show == "--dump") {
    // Written as bytes in one piece, so that the line ends stay as FileText gives them.
    const std::string text = steps->FileText();
    std::fwrite(text.data(), 1, text.size(), stdout);
  } else if (options.Show == "--list") {
    WriteList(*steps);
  } else if (options.Show == "--check") {
    const std::vector<TProgramFinding> findings = CheckPrograms(*steps);
    for (const TProgramFinding& finding : findings)
      std::cout << options.File << ":" << finding.FileLine << (finding.Error ? ": error: " : ": warning: ")
                << finding.Text() << "\n";
    std::cout.flush();
    // Warnings count as much as errors: any finding makes the status 1, so a script can test a
    // file by the status alone.
    return findings.empty() ? 0 : 1;
  } else if (const int status = Run(options, station, signal_fd); status != 0) {
    // Statuses other than 0 leave here; a run that went well joins --dump and --list at the last
    // check of the output.
    return status;
  }
  // Standard output is buffered, so a full disk or a failed write may show only at this flush; the
  // status 1 then tells that the output is not complete.
  return std::fflush(stdout) == 0 ? 0 : 1;
}
