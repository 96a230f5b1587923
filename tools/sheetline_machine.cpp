// sheetline-machine --model FILE [--names FILE] --serve HOST:PORT [--map FILE] [--for MS]:
// the machine model alone, served over Modbus/TCP as a machine's remote I/O would be,
// so that a station is commissioned unchanged against it before the real machine exists.

#include <chrono>
#include <iostream>
#include <optional>
#include <string>

#include "core/io/model/machine_model.h"
#include "core/platform/event.h"
#include "core/platform/process_control.h"
#include "core/station/station.h"
#include "core/util/number_text.h"

namespace {

using namespace sheetline;

// Also the exit status when the model, the map or the address is refused, so a caller sees 2 for
// everything that keeps the server from starting.
constexpr int kUsageError = 2;

constexpr std::string_view kHelp =
    "Usage: sheetline-machine --model FILE.machine [--names FILE] --serve HOST:PORT [--map FILE]\n"
    "                         [--for MS]\n"
    "\n"
    "Runs the machine model on a simulated card of its own and serves that card over\n"
    "Modbus/TCP as the machine's remote I/O: a station started with --modbus HOST:PORT and\n"
    "the same map runs on it as on its own modelled card. Every bit, counter and watchdog\n"
    "of the map is where the map puts it: the inputs (which the model drives) as discrete\n"
    "inputs, the outputs as coils the station writes, the counters as their registers.\n"
    "\n"
    "  --model FILE       the machine model\n"
    "  --names FILE       the I/O name file the model names its bits by (default:\n"
    "                     ionames.txt of the working folder, when there is one)\n"
    "  --serve HOST:PORT  where to listen (port 0: a free one; told on standard error);\n"
    "                     clients from this machine only, unless the setting AllowedClients\n"
    "                     of section \"Modbus server\" names others\n"
    "  --map FILE         the station's map of the machine (default: modbus.map of the\n"
    "                     working folder)\n"
    "  --for MS           serve for MS milliseconds (default: until SIGTERM or SIGINT)\n"
    "  --help             show this text\n"
    "\n"
    "Exit status: 0 at the end of --for, 128 + the signal's number for an end by a signal,\n"
    "2 for a bad option, a model, map or address that is refused.\n";

// Model and Serve start empty because they have no default; ReadOptions refuses the command line
// when either is still empty at its end.
struct TOptions {
  std::string Model;
  std::string Names;
  std::string Serve;
  std::string Map = "modbus.map";
  // -1 stands for "no --for given": main hands it on as the waiting time, and the wait then lasts
  // until a signal.
  int ForMs = -1;
};

// Returns the exit status, so that a caller can tell the problem and leave in one statement.
int Usage(const std::string& problem) {
  std::cerr << "sheetline-machine: " << problem << "\nTry 'sheetline-machine --help'.\n";
  return kUsageError;
}

// No value means "go on"; a value is the exit status to end with at once, 0 after the help text
// and 2 after a refusal.
std::optional<int> ReadOptions(int argc, char** argv, TOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kHelp;
      return 0;
    }
    // Every option but the help takes a value, so this one test before the names are compared
    // covers them all. A last argument "--map" is told as lacking its value, a last argument "map"
    // as unknown.
    if (i + 1 >= argc) return Usage(arg.starts_with("-") ? arg + " needs a value" : "unknown argument '" + arg + "'");
    const std::string value = argv[++i];
    if (arg == "--model") {
      options.Model = value;
    } else if (arg == "--names") {
      options.Names = value;
    } else if (arg == "--serve") {
      options.Serve = value;
    } else if (arg == "--map") {
      options.Map = value;
    } else if (arg == "--for") {
      // A negative number is refused although it reads, since -1 would otherwise turn a limited
      // run into an endless one.
      if (!ReadWholeNumber(value, options.ForMs) || options.ForMs < 0) return Usage("--for needs whole milliseconds");
    } else {
      return Usage("unknown option '" + arg + "'");
    }
  }
  if (options.Model.empty()) return Usage("no --model given");
  if (options.Serve.empty()) return Usage("no --serve HOST:PORT given");
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  // Before any thread: they all inherit the blocked signals.
  const int signal_fd = TerminationSignalFd();
  TOptions options;
  // Tests whether there is a status, not whether it is zero: the 0 of --help ends the program here
  // as well.
  if (const auto status = ReadOptions(argc, argv, options)) return *status;
  TStationOptions station_options;
  station_options.ErrorLog = false;
  station_options.Headless = true;
  station_options.MachineSetup = false;
  station_options.NamesFile = options.Names.empty() ? "ionames.txt" : options.Names;
  station_options.MachineModel = options.Model;
  station_options.Server.Listen = options.Serve;
  station_options.Server.CardMapFile = options.Map;
  station_options.Server.FromSettings = true;
  TStation station(station_options);
  // The model finds its bits by the names; a refusal of either has been told.
  station.Bits();
  // The server is asked for only when there is a model, and both must be there before an address
  // is announced.
  if (!station.Model() || !station.Server()) return kUsageError;
  // The address is the server's own and not the option's text, so that with port 0 the port really
  // taken is told.
  std::cerr << "sheetline-machine: serving the machine " << options.Model << " on "
            << station.Server()->Status().Address << std::endl;
  // Nothing sets this event. It is there to be waited on together with the signal descriptor, so
  // only the time's end or a signal ends the wait.
  TEvent never("MachineEnd");
  // Other is the wake by the descriptor. SIGTERM, number 15, gives 143, and SIGINT, number 2,
  // gives 130.
  if (never.WaitWith(signal_fd, options.ForMs) == TEvent::TWake::Other) return 128 + TakeTerminationSignal(signal_fd);
  return 0;
}
