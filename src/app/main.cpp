// The station: sheetline [--driver PATH] [PROGRAM_FILE]. Starts the station's modules,
// then its windows, runs until the main window is closed (or SIGTERM or SIGINT close
// it), and ends them in the reverse order.
#include <QApplication>
#include <QIcon>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "core/platform/process_control.h"
#include "core/platform/program_identity.h"
#include "core/settings/ini_read_order.h"
#include "core/station/station.h"
#include "ui/panels/prg_simu_window.h"
#include "ui/station/station_windows.h"

namespace {

using namespace sheetline;

constexpr const char* kUsage =
    "Usage: sheetline [--driver PATH | --modbus HOST[:PORT] | --modbus-rtu DEVICE] [--model FILE]\n"
    "                 [PROGRAM_FILE]\n"
    "  --driver PATH   the card driver library (an absolute path); without it and\n"
    "                  --modbus the settings of section \"Card\", else the simulated card\n"
    "  --modbus HOST[:PORT]  the machine's remote I/O on a Modbus/TCP server, its map\n"
    "                  named by the setting \"ModbusMap\" (else modbus.map)\n"
    "  --modbus-rtu DEVICE  the same on the units of a serial line (Modbus RTU), with the\n"
    "                  line's settings of section \"Card\" (Baud, Parity, DataBits, StopBits)\n"
    "  --model FILE    the machine model (.machine) that answers the simulated card,\n"
    "                  instead of \"MachineModel\" of the settings' section \"Card\"\n"
    "  PROGRAM_FILE    the program file for this run instead of \"PrgFileName\" of the\n"
    "                  settings (which stays as it is)\n"
    "  --help, --version\n";

struct TArguments {
  std::string Driver;
  std::string Modbus;
  std::string Model;
  std::string ModbusRtu;
  std::string ProgramFile;
};

// The station's arguments, read before Qt starts (so that --help needs no display); Qt's
// own settings come from its environment (QT_QPA_PLATFORM ...). None, with the exit
// status in `status`, when the run ends here.
std::optional<TArguments> ReadArguments(int argc, char** argv, int& status) {
  TArguments arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help") {
      std::fputs(kUsage, stdout);
      status = 0;
      return std::nullopt;
    }
    if (argument == "--version") {
      std::printf("sheetline %s\n", SHEETLINE_VERSION);
      status = 0;
      return std::nullopt;
    }
    if (argument == "--driver" && i + 1 < argc) {
      arguments.Driver = argv[++i];
    } else if (argument == "--modbus" && i + 1 < argc) {
      arguments.Modbus = argv[++i];
    } else if (argument == "--model" && i + 1 < argc) {
      arguments.Model = argv[++i];
    } else if (argument == "--modbus-rtu" && i + 1 < argc) {
      arguments.ModbusRtu = argv[++i];
    } else if (!argument.empty() && argument[0] != '-' && arguments.ProgramFile.empty()) {
      arguments.ProgramFile = argument;
    } else {
      std::fprintf(stderr, "sheetline: %s is not understood\n%s", argument.c_str(), kUsage);
      status = 2;
      return std::nullopt;
    }
  }
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  // Before any thread exists, so that none of them takes the signals.
  const int signal_fd = TerminationSignalFd();
  int status = 0;
  const std::optional<TArguments> arguments = ReadArguments(argc, argv, status);
  if (!arguments) return status;
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    std::fputs(
        "sheetline: there is no display to show the station on (DISPLAY is not set).\n"
        "Run it on a desktop, under a virtual one (xvfb-run build/bin/sheetline), or without\n"
        "any (QT_QPA_PLATFORM=offscreen build/bin/sheetline).\n",
        stderr);
    return 1;
  }
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(QIcon(":/icons/sheetline.png"));
  QGuiApplication::setDesktopFileName("sheetline");
  // The program file, the name file, the error log and the settings beside them are
  // written by the station: a second one in the same folder would overwrite them.
  const TInstanceLock instance(WorkingDir() + "/sheetline.lock");
  if (!instance.Locked()) {
    if (instance.Failure().empty())
      std::fprintf(stderr, "sheetline: another station runs in %s; its files would be overwritten\n",
                   WorkingDir().c_str());
    else
      std::fprintf(stderr,
                   "sheetline: the working folder %s can't be written (%s): the station keeps its program file, "
                   "names, settings and error log there\n",
                   WorkingDir().c_str(), instance.Failure().c_str());
    return 1;
  }
  // A signal ends the station as closing its main window does. During the start,
  // before the main window stands, a message box may wait for the operator: it and any
  // that follow are closed, and the station ends as soon as it stands.
  bool end_asked = false;
  TStationWindows* started = nullptr;
  QTimer modal_closer;
  modal_closer.setInterval(50);
  QObject::connect(&modal_closer, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  std::optional<QSocketNotifier> termination;
  if (signal_fd >= 0) {
    termination.emplace(signal_fd, QSocketNotifier::Read);
    QObject::connect(&*termination, &QSocketNotifier::activated, [&] {
      TakeTerminationSignal(signal_fd);
      end_asked = true;
      modal_closer.start();
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
      if (started) started->Main().CloseAtOnce();
    });
  }
  TStationOptions options;
  options.DriverLibrary = arguments->Driver;
  options.Modbus.Server = arguments->Modbus;
  options.MachineModel = arguments->Model;
  options.Modbus.SerialDevice = arguments->ModbusRtu;
  options.DriverFromSettings = true;
  options.Server.FromSettings = true;
  options.NamesFile = "ionames.txt";
  options.PosNamesFile = "posnames.txt";
  options.Trace = true;
  options.PlantFromSettings = true;
  TStation station(options);
  std::optional<TStationWindows> windows(
      std::in_place, station, arguments->ProgramFile.empty() ? TProgramDocument::ChosenFileName() : arguments->ProgramFile);
  // With the bits named and the program file read, as the plant is to see them.
  station.StartPlant();
  windows->ShowPlant(station.PlantStatus());
  int exit_code = 0;
  if (!end_asked) {
    started = &*windows;
    // Closing the main window ends the station, whatever other windows are open.
    windows->Main().OnClosed = [] { QApplication::quit(); };
    windows->Main().show();
    exit_code = QApplication::exec();
    // The windows go now; a signal while they do finds nothing to close.
    started = nullptr;
  }
  // What could not be saved is in the error log or was shown; the one who started the
  // station hears of it too, and of the windows' settings written as they go.
  const std::string files = station.End();
  windows.reset();
  const std::string& settings = SettingsOrder().HeldWritesFailure();
  for (const std::string* failed : {&files, &settings})
    if (!failed->empty()) std::fprintf(stderr, "sheetline: %s\n", failed->c_str());
  return files.empty() && settings.empty() ? exit_code : 1;
}
