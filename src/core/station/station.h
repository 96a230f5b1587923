#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/io/io_bits.h"
#include "core/plant/plant_status.h"
#include "core/station/card_choice.h"
#include "core/station/machine.h"
#include "core/station/modbus_server.h"
#include "core/station/program_document.h"
#include "core/station/trace_sampler.h"

namespace sheetline {

struct TStationOptions {
  // The name the settings files and registry keys are found by.
  std::string ProgramName = "sheetline";
  // Only the settings, for tools that read and write them and nothing else.
  bool SettingsOnly = false;
  // The card driver library, an absolute path; empty for the simulated card.
  std::string DriverLibrary;
  // A Modbus/TCP server's remote I/O instead, with the map of its bits.
  TModbusChoice Modbus;
  // Without DriverLibrary or Modbus, the settings of section "Card" choose the card.
  bool DriverFromSettings = false;
  // The error log with its file "errorlog.txt" in the working folder. Tools that
  // report on standard error go without it.
  bool ErrorLog = true;
  // The bits' name file and the standard names beside it; without a name file the
  // steps know the bits by number only.
  std::string NamesFile;
  std::string PosNamesFile;
  // The machine's setup as the station's settings keep it, applied at the start: the
  // counter rows (numbers, multipliers, enables, swaps; the counters start at 0) and the
  // program threads' timer period. Without it the card stays as it came up.
  bool MachineSetup = true;
  // A run without windows (the headless tool): the station's files (the program file,
  // the bits' names) stay as they are, and the breakpoints kept for the program file
  // are not set, since no debugger would let a program on.
  bool Headless = false;
  // Records the machine's history (bits, posts, programs, sampled numbers) in a ring of
  // the size the setting "TraceRecords" of section "Trace" gives (0: no recording).
  bool Trace = false;
  // The station served to Modbus/TCP clients: an HMI, a SCADA.
  TModbusServerChoice Server;
  // The plant's MQTT broker, "HOST[:PORT]", for the link StartPlant makes, with the
  // other settings of section "Plant"; without it, its setting "Broker" when
  // PlantFromSettings.
  std::string PlantBroker;
  bool PlantFromSettings = false;
  // The machine model file (".machine") that answers the simulated card; without it
  // and with DriverFromSettings, the setting "MachineModel" of section "Card".
  std::string MachineModel;
};

class TAllSteps;
class TMachineModel;
class TModelCard;
class TPlantLink;

// The station's modules and its running model, started in the order their
// dependencies ask for and ended in the reverse order: settings, error categories, the
// machine (card driver, counters, posted-message table, command registry), the bits
// with their names and the program list. The station's executable and the tools build
// the station through this object only. Two stations in one process share the
// settings and the error log, nothing of their machines.
class TStation {
 public:
  explicit TStation(const TStationOptions& options);
  // Ends as End does, unless it was ended.
  ~TStation();
  TStation(const TStation&) = delete;
  TStation& operator=(const TStation&) = delete;

  // The station's own simulated card runs (no driver library nor Modbus card, or a refused one).
  bool OwnCard() const { return Parts && Parts->Simulated(); }
  // What the programs run on; only a station of settings has none.
  TMachine& Machine() { return *Parts; }
  // The bits with their names, read at the first call, when whoever tells the operator
  // of a name file that can't be read stands; none without a name file.
  TIoBits* Bits();
  // The machine's model on the simulated card, started at the first call (after the
  // bits' names it finds its bits by), when whoever tells the operator of a model that
  // is refused stands; none without a model file or when it was refused.
  TMachineModel* Model();
  // The lines of the program file and their programs; empty until a file is read into it.
  const std::shared_ptr<TAllSteps>& Programs() const { return ProgramList; }
  // The program file: which one, its lines, edits, breakpoints and timer period.
  TProgramDocument& Document() { return *ProgramFile; }
  // Reads the program file into the document once the bits' names stand (the I/O
  // steps find their bits by name as it is read); the programs wait to be started.
  // False when the file could not be read (the operator was told).
  bool OpenProgramFile(const std::string& file_name);

  // The station's end, in its one order: every program ended, the program file saved
  // (a file not read whole stays and the edits go beside it), the bits' names written,
  // the counter rows' setup written to the settings when it changed.
  // What could not be written, filed in the error log, or "" when all was. The
  // windows may go after it: they write only their own settings. A second call does
  // nothing.
  std::string End();
  // The machine's history and what samples its numbers; none unless recording.
  TTraceRecorder* Recorder() { return TraceRing.get(); }
  TTraceSampler* Sampler() { return TraceSampler.get(); }
  // The station's Modbus server; none unless one was asked for and could start.
  TModbusServer* Server() { return ModbusServer.get(); }
  // Joins the plant when a broker is named; what keeps it from joining is told in the
  // error log's "pl". The bits are named in the plant as they are named now: call it
  // once the name file and the program file are read, from the thread that edits them.
  void StartPlant();
  // The plant link's state, Off while there is none.
  const TPlantStatus& PlantStatus() const { return PlantState; }

 private:
  const bool SettingsOnly;
  const bool HasErrorLog;
  const bool Headless;
  const std::string NamesFile;
  const std::string PosNamesFile;
  std::optional<TMachine> Parts;
  std::optional<TIoBits> NamedBits;
  std::string ModelFile;
  bool ModelStarted = false;
  std::unique_ptr<TModelCard> ModelCard;
  std::unique_ptr<TMachineModel> RunningModel;
  std::shared_ptr<TAllSteps> ProgramList;
  std::optional<TProgramDocument> ProgramFile;
  bool Ended = false;
  std::unique_ptr<TTraceRecorder> TraceRing;
  std::unique_ptr<TTraceSampler> TraceSampler;
  std::unique_ptr<TModbusServer> ModbusServer;
  const std::string PlantBroker;
  const bool PlantFromSettings;
  TPlantStatus PlantState;
  std::unique_ptr<TPlantLink> PlantLink;
  int PlantEntries = 0;

  void StartTrace();
  // "ReactionPriority" of section "Logic Programs": 1 to 99 lets the programs that wait
  // for an input wake at that real-time priority; refused, and told, when the process
  // may not.
  void StartReactionPriority();
  void EndTrace();
  void EndPlant();
};

}  // namespace sheetline
