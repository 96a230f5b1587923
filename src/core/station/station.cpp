/*
 * Builds a station from its options, hands out its optional parts on demand and ends it in a fixed
 * order. The constructor starts the shared settings and log, then card, program list, program
 * file, reaction priority, trace and Modbus server. The named bits, the machine model and the
 * plant link wait for the first call that needs them. End stops the programs and writes what is to
 * be kept; the destructor calls it, then takes back the bare pointers it lent before their targets
 * go. A settings-only station stops after the shared part, so its Parts, ProgramList and
 * ProgramFile stay empty.
 */
#include "core/station/station.h"

#include <algorithm>
#include <mutex>

#include "core/engine/model/all_steps.h"
#include "core/engine/model/program_faults.h"
#include "core/errorlog/error_log.h"
#include "core/io/model/machine_model.h"
#include "core/platform/file_io.h"
#include "core/platform/process_limits.h"
#include "core/platform/program_identity.h"
#include "core/plant/plant_link.h"
#include "core/platform/real_time.h"
#include "core/settings/ini_read_order.h"
#include "core/station/card_choice.h"
#include "core/station/counter_settings.h"
#include "core/station/model_choice.h"
#include "core/station/station_messages.h"
#include "core/util/number_locale.h"
#include "core/util/number_text.h"

namespace sheetline {
namespace {

// The settings and the error log are the process's: the first station starts them,
// the last one ends them.
std::mutex shared_parts_mutex;
// Both counts change only under shared_parts_mutex. A station without an error log counts in the
// first alone, so the settings may outlast the log.
int stations_with_settings = 0;
int stations_with_error_log = 0;

constexpr int kDefaultTraceRecords = 1000000;
// SCHED_FIFO's highest.
constexpr int kHighestReactionPriority = 99;
constexpr int kDefaultTracePeriodMs = 10;

// The trace's figures go to the error log's "cd".
std::function<void(const std::string&)> TraceReporter(bool error_log) {
  return CategoryReporter(&TStationErrorCategories::CommunicationDebug, error_log);
}

}  // namespace

// HasErrorLog is false for a settings-only station even when the options ask for a log. The
// destructor tests the same constant, so each count goes down exactly as often as it went up.
TStation::TStation(const TStationOptions& options)
    : SettingsOnly(options.SettingsOnly),
      HasErrorLog(options.ErrorLog && !options.SettingsOnly),
      Headless(options.Headless),
      NamesFile(options.NamesFile),
      PosNamesFile(options.PosNamesFile),
      PlantBroker(options.PlantBroker),
      PlantFromSettings(options.PlantFromSettings) {
  SetNumberLocaleFromSystem();
  {
    // Held until the settings have started, so a second station made on another thread can't read
    // them half started.
    const std::lock_guard lock(shared_parts_mutex);
    // With two stations the count is 0, then 1: only the first passes, and its ProgramName holds
    // for both.
    if (stations_with_settings++ == 0) {
      PrepareProcessLimits();
      SetProgramName(options.ProgramName);
      StartSettings();
    }
    if (HasErrorLog && stations_with_error_log++ == 0) RegisterStationErrorCategories();
  }
  if (SettingsOnly) return;
  ModelFile = ChosenModelFile(options.MachineModel, options.DriverFromSettings);
  // What saves of a station that was killed left behind.
  RemoveStaleSaves(WorkingDir());
  // A refused card has been reported; the simulated card runs instead.
  Parts.emplace(ChooseCard(options.DriverLibrary, options.Modbus, options.DriverFromSettings, HasErrorLog));
  RegisterStationMessages(Parts->Posts());
  Parts->Card().CreateDriver();
  Parts->Card().EnableIO(true);
  ProgramList = std::make_shared<TAllSteps>(Parts->Commands());
  ProgramFile.emplace(ProgramList);
  if (options.MachineSetup) {
    Parts->Counters().Start(ReadCounterSetup());
    ProgramFile->ApplyTimerPeriod();
  }
  StartReactionPriority();
  if (options.Trace) StartTrace();
  ModbusServer = StartModbusServer(options.Server, *Parts, ProgramList, HasErrorLog);
}

// The priority goes into ProgramList for others to read; this thread only tries it. A text that is
// no number, or a number below 1, changes nothing and is not reported; 150 is cut to 99.
void TStation::StartReactionPriority() {
  int priority = 0;
  if (!ReadWholeNumber(ReadSetting("", "Logic Programs", "ReactionPriority", ""), priority) || priority <= 0) return;
  priority = std::min(priority, kHighestReactionPriority);
  const auto report = CategoryReporter(&TStationErrorCategories::ProgramError, HasErrorLog);
  // Tried on this thread first: a program thread that is refused asks no more.
  std::string error;
  if (!SetThreadRealTime(priority, error)) {
    report("ReactionPriority " + std::to_string(priority) +
           ": the station may not run programs at real-time priority (" + error + "); they react at normal priority");
    return;
  }
  // Takes the trial back, so the thread that builds the station doesn't go on at the raised
  // priority.
  SetThreadRealTime(0, error);
  ProgramList->ReactionPriority = priority;
}

void TStation::StartTrace() {
  int records = kDefaultTraceRecords;
  int period_ms = kDefaultTracePeriodMs;
  // A missing setting keeps the default without a word; "abc" or -5 is reported and replaced by
  // it. 0 passes this check and ends the method further down, before a ring is made.
  const std::string size = ReadSetting("", "Trace", "TraceRecords", "");
  if (!size.empty() && (!ReadWholeNumber(size, records) || records < 0 ||
                        static_cast<std::size_t>(records) > TTraceRecorder::kMaxCapacity)) {
    records = kDefaultTraceRecords;
    CategoryReporter(&TStationErrorCategories::ProgramError, HasErrorLog)(
        "TraceRecords \"" + size + "\" is not a number of records from 0 to " +
        std::to_string(TTraceRecorder::kMaxCapacity) + "; the trace keeps " + std::to_string(records));
  }
  // Raised to at least 1 ms where the parts are filled in: 0 becomes 1.
  ReadWholeNumber(ReadSetting("", "Trace", "TracePeriodMs", ""), period_ms);
  if (records == 0) return;
  TraceRing = std::make_unique<TTraceRecorder>(static_cast<std::size_t>(records));
  TMachine& machine = *Parts;
  // The answer decides who records the bits: when the card doesn't, the sampler polls them
  // (PollBits).
  const bool card_records = machine.Card().TraceBits(TraceRing.get());
  machine.Posts().SetRecorder(TraceRing.get());
  ProgramList->SetRecorder(TraceRing.get());
  TTraceSampler::TParts parts{*TraceRing,
                              machine.Card(),
                              machine.Counters(),
                              ProgramList,
                              !card_records,
                              std::chrono::milliseconds(std::max(1, period_ms)),
                              // Records lost are the operator's to know: filed, not a debug line.
                              CategoryReporter(&TStationErrorCategories::Trace, HasErrorLog)};
  // Made last, since its thread starts sampling in the constructor.
  TraceSampler = std::make_unique<TTraceSampler>(std::move(parts));
}

// Stops what records before what it records from goes; the figures of a ring that
// wrapped are told.
void TStation::EndTrace() {
  if (!TraceRing) return;
  // Joins the sampling thread, so no round writes to the ring or reads the card after this.
  TraceSampler.reset();
  Parts->Card().TraceBits(nullptr);
  Parts->Posts().SetRecorder(nullptr);
  const std::uint64_t written = TraceRing->Written();
  if (written > TraceRing->Capacity())
    TraceReporter(HasErrorLog)("Trace: " + std::to_string(written) + " records made, the first " +
                               std::to_string(TraceRing->Oldest()) + " dropped from the start by the ring of " +
                               std::to_string(TraceRing->Capacity()));
}

bool TStation::OpenProgramFile(const std::string& file_name) {
  // Called for its effect: it makes NamedBits and hands them to Io before Load reads the lines.
  Bits();
  return ProgramFile->Load(file_name, !Headless);
}

// Does nothing once a link exists or the station has ended. After settings that could not be used
// there is still no link, so a later call tries again.
void TStation::StartPlant() {
  if (SettingsOnly || Ended || PlantLink || (PlantBroker.empty() && !PlantFromSettings)) return;
  const auto report = CategoryReporter(&TStationErrorCategories::Plant, HasErrorLog);
  TPlantSettings settings;
  std::vector<std::string> problems;
  if (!ReadPlantSettings(PlantBroker, settings, problems)) {
    std::string said;
    for (const std::string& problem : problems) said += (said.empty() ? "" : "; ") + problem;
    if (!said.empty()) report("Plant: the station does not join the plant: " + said);
    return;
  }
  // The list stays empty without a name file. Otherwise bit 12 gives "12 Knife down", or just "12"
  // when it has no name.
  std::vector<std::string> names;
  if (const TIoBits* bits = Bits())
    for (int n = 0; n < TIoBits::kBits; ++n) {
      const std::string name = bits->Bit(n).OrigName();
      names.push_back(std::to_string(n) + (name.empty() ? "" : " " + name));
    }
  // Stays an empty function without an error log. The log is looked up at each call, not kept, so
  // a closed one counts as 0 alarms.
  std::function<int()> alarms;
  if (HasErrorLog) alarms = [] {
    const TErrorLog* log = ErrorLog();
    return log ? log->AlarmCount.load() : 0;
  };
  // Model() may start the machine model here, if nothing asked for it earlier.
  PlantLink = std::make_unique<TPlantLink>(
      settings, TPlantLink::TParts{Parts->Card(), std::move(names), ProgramList, alarms, report, PlantState, Model()});
  // The link's first entry, that it is connected, is one of its events too.
  if (TErrorLog* log = HasErrorLog ? ErrorLog() : nullptr)
    PlantEntries = log->AddWatcher(
        [link = PlantLink.get()](const std::string& code, const std::string& text) { link->ErrorEntry(code, text); });
  PlantLink->Start();
}

// The watcher holds a bare pointer to the link, so it is removed before the link goes.
// PlantEntries is 0 when none was added.
void TStation::EndPlant() {
  if (!PlantLink) return;
  if (PlantEntries != 0)
    if (TErrorLog* log = ErrorLog()) log->RemoveWatcher(PlantEntries);
  PlantLink.reset();
}

// Only the first call tells what failed; a later one, the destructor's included, returns "". A
// caller that wants to report failures must keep the first answer.
std::string TStation::End() {
  if (Ended || SettingsOnly) return {};
  Ended = true;
  // First of all, so that the plant sees the station leave as it ran.
  EndPlant();
  // No client is answered from what ends below.
  ModbusServer.reset();
  ProgramList->TerminateAll();
  std::string failed;
  if (!Headless) {
    failed = ProgramFile->SaveAtEnd();
    // Tried even when the program file failed, and both messages are then joined by a line break.
    // Names that were never read are not written.
    if (NamedBits && !NamedBits->SaveNames()) {
      const std::string names = "File \"" + NamedBits->NamesFile + "\" is not saved";
      ReportProgramFault(names);
      failed += (failed.empty() ? "" : "\n") + names;
    }
  }
  // Outside the Headless test: a headless run keeps changed counter rows too.
  if (Parts->Counters().SetupChanged()) WriteCounterSetup(Parts->Counters().Setup());
  return failed;
}

TStation::~TStation() {
  End();
  ProgramFile.reset();
  // The machine stops answering once no program runs, before its card goes.
  RunningModel.reset();
  ModelCard.reset();
  EndTrace();
  // The list is shared and may live on with another holder, while the ring goes with the station.
  if (ProgramList) ProgramList->SetRecorder(nullptr);
  ProgramList.reset();
  // Io was given a bare pointer to NamedBits, so it is cleared before they go.
  if (Parts) Parts->Io().SetBits(nullptr);
  NamedBits.reset();
  if (Parts) Parts->Card().EnableIO(false);
  const std::lock_guard lock(shared_parts_mutex);
  // Counts down first: of two stations, the one that goes from 2 to 1 leaves the log open, the
  // next closes it.
  if (HasErrorLog && --stations_with_error_log == 0) CloseErrorLog();
  if (--stations_with_settings == 0) StopSettings();
}

// The first call makes the bits; later ones return the same object, which stays in place until the
// destructor.
TIoBits* TStation::Bits() {
  if (NamesFile.empty() || SettingsOnly) return nullptr;
  if (!NamedBits) {
    NamedBits.emplace(Parts->Card(), NamesFile, PosNamesFile);
    Parts->Io().SetBits(&*NamedBits);
  }
  return &*NamedBits;
}

TMachineModel* TStation::Model() {
  if (SettingsOnly || ModelStarted) return RunningModel.get();
  // Set whatever comes of the start, so a refused model is not tried, or reported, again.
  ModelStarted = true;
  RunningModel =
      StartMachineModel(ModelFile, Parts->Simulated(), Bits(), ModelCard, ProgramList->ReactionPriority.load());
  return RunningModel.get();
}

}  // namespace sheetline
