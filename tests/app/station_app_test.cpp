// The station's executable as an operator and a service manager run it: its options,
// one station per folder, and SIGTERM or SIGINT ending it as closing its main window does.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/run_command.h"
#include "support/temp_folder.h"

namespace sheetline {
namespace {

const std::string kStation = SHEETLINE;

TEST(StationApp, Options) {
  const test::TCommandRun version = test::RunCommand(kStation + " --version");
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out.rfind("sheetline ", 0), 0u) << version.Out;
  const test::TCommandRun help = test::RunCommand(kStation + " --help");
  EXPECT_EQ(help.Status, 0);
  EXPECT_NE(help.Out.find("--driver PATH"), std::string::npos);
  EXPECT_EQ(test::RunCommand(kStation + " --bogus 2>/dev/null").Status, 2);
  const test::TCommandRun no_display =
      test::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + kStation + " 2>&1");
  EXPECT_EQ(no_display.Status, 1);
  EXPECT_NE(no_display.Out.find("xvfb-run"), std::string::npos);
}

// On a copy of the demo: a second station in the same folder is refused, and a signal
// ends the first cleanly, its window places written to the settings.
TEST(StationApp, OneStationPerFolderAndSignalsEndItCleanly) {
  for (const char* signal : {"TERM", "INT"}) {
    test::TTempFolder folder;
    const std::string script = "cd " + folder.Root + " && cp " + SOURCE_DIR + "/examples/* ." +
                               " && export QT_QPA_PLATFORM=offscreen SHEETLINE_USER_REGISTRY=$PWD/user" +
                               " SHEETLINE_MACHINE_REGISTRY=$PWD/machine; " + kStation +
                               " sheetline.prg >first.out 2>&1 & first=$!;"
                               " for i in $(seq 300); do [ -e sheetline.lock ] && break; sleep 0.1; done; sleep 1; " +
                               kStation + " sheetline.prg >second.out 2>&1; echo second=$?; kill -" + signal +
                               " $first; wait $first; echo first=$?; grep -c FormPrgSimu= user/*";
    const test::TCommandRun run = test::RunCommand(script);
    EXPECT_NE(run.Out.find("second=1"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("first=0"), std::string::npos) << signal << "\n" << run.Out;
    EXPECT_NE(test::FileText(folder.Path("second.out")).find("another station runs in"), std::string::npos);
    EXPECT_NE(run.Out.find("\n1\n"), std::string::npos) << "no window place saved\n" << run.Out;
  }
}

// A working folder the station may not write in is told as such, not as another station
// running there (root writes anywhere: the station then runs as nobody).
TEST(StationApp, AReadOnlyWorkingFolderIsToldAsSuch) {
  test::TTempFolder folder;
  const std::string fixed = folder.Path("fixed");
  std::filesystem::create_directory(fixed);
  std::filesystem::copy(std::string(SOURCE_DIR) + "/examples", fixed);
  std::filesystem::permissions(folder.Root, std::filesystem::perms::owner_all | std::filesystem::perms::others_read |
                                                std::filesystem::perms::others_exec);
  std::filesystem::permissions(fixed, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                          std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  const std::string as_another_user = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const test::TCommandRun run = test::RunCommand("cd " + fixed + " && QT_QPA_PLATFORM=offscreen " + as_another_user +
                                                 kStation + " sheetline.prg 2>&1");
  std::filesystem::permissions(fixed, std::filesystem::perms::owner_all);
  EXPECT_EQ(run.Status, 1) << run.Out;
  EXPECT_NE(run.Out.find("sheetline: the working folder " + fixed + " can't be written (Permission denied)"),
            std::string::npos)
      << run.Out;
  EXPECT_EQ(run.Out.find("another station"), std::string::npos) << run.Out;
}

// On remote I/O whose server stopped answering (SIGSTOP) nothing waits on the network
// for long: SIGTERM ends the station as ever. The bound only tells a hang.
TEST(StationApp, ASilentModbusServerHoldsUpNoEnd) {
  test::TTempFolder folder;
  const std::string script =
      "cd " + folder.Root + " && cp " + SOURCE_DIR + "/examples/* ." +
      " && export QT_QPA_PLATFORM=offscreen SHEETLINE_USER_REGISTRY=$PWD/user SHEETLINE_MACHINE_REGISTRY=$PWD/machine;"
      " /usr/bin/python3 " MODBUS_MACHINE
      " >machine.out 2>/dev/null & machine=$!;"
      " for i in $(seq 400); do grep -q port machine.out && break; sleep 0.05; done;"
      " port=$(awk '/^port/{print $2}' machine.out); kill -STOP $machine; " +
      kStation +
      " --modbus 127.0.0.1:$port sheetline.prg >station.out 2>&1 & station=$!;"
      " for i in $(seq 300); do [ -e sheetline.lock ] && break; sleep 0.1; done; sleep 1;"
      " start=$(date +%s%N); kill -TERM $station; wait $station; echo station=$?;"
      " echo ms=$(( ($(date +%s%N) - start) / 1000000 )); kill -CONT $machine; kill -KILL $machine";
  const test::TCommandRun run = test::RunCommand(script);
  EXPECT_NE(run.Out.find("station=0"), std::string::npos) << run.Out;
  const std::size_t at = run.Out.find("ms=");
  ASSERT_NE(at, std::string::npos) << run.Out;
  EXPECT_LT(std::stoi(run.Out.substr(at + 3)), 5000) << run.Out;
}

// What the station reports reaches "errorlog.txt" while it runs: a station killed a
// second after its reports has every one of them in the file.
TEST(StationApp, ReportsAreInTheLogFileASecondLaterWhateverEndsTheStation) {
  test::TTempFolder folder;
  const std::string script =
      "cd " + folder.Root + " && cp " + SOURCE_DIR +
      "/examples/* . && printf '%s\\n'"
      " '  Double:           Odd?=1,5'"
      " 'Program:            Reporter start Report, 10'"
      " 'Label:              Report'"
      " '  Post:             42 CreasingOK;1;0'"
      " '  Post:             43 CreasingTimeOut;1;0'"
      " '  Post:             42 CreasingOK;2;0'"
      " '  Pause:            ' >> sheetline.prg"
      " && export QT_QPA_PLATFORM=offscreen SHEETLINE_USER_REGISTRY=$PWD/user SHEETLINE_MACHINE_REGISTRY=$PWD/machine;"
      " " +
      kStation +
      " sheetline.prg >station.out 2>&1 & station=$!;"
      " for i in $(seq 600); do grep -q 'Creasing OK: 2' errorlog.txt 2>/dev/null && break; sleep 0.1; done;"
      " sleep 1; kill -KILL $station; wait $station; cut -f2,3 errorlog.txt";
  const test::TCommandRun run = test::RunCommand(script);
  for (const char* entry : {"pe\tLogic program file line ", "cr\tCreasing OK: 1\r\n", "cr\tCreasing timeout: 1\r\n",
                            "cr\tCreasing OK: 2\r\n"})
    EXPECT_NE(run.Out.find(entry), std::string::npos) << entry << "\n" << run.Out;
}

// A run of the demo that changes nothing leaves its files as they were, byte for byte.
// A program file made read-only is not replaced: the changes of a run go beside it, and
// the failure is in the error log, on standard error and in the exit status.
TEST(StationApp, LeavesTheOperatorsFilesAndTellsAFailedSave) {
  test::TTempFolder folder;
  const std::string run_station =
      " && export QT_QPA_PLATFORM=offscreen SHEETLINE_USER_REGISTRY=$PWD/user SHEETLINE_MACHINE_REGISTRY=$PWD/machine;"
      " " +
      kStation +
      " sheetline.prg >station.out 2>&1 & station=$!; sleep 2; kill -TERM $station;"
      " wait $station; echo status=$?;";
  const std::string demo = std::string(SOURCE_DIR) + "/examples";
  const test::TCommandRun unchanged =
      test::RunCommand("cd " + folder.Root + " && cp " + demo + "/* ." + run_station + " cmp sheetline.prg " + demo +
                       "/sheetline.prg && cmp ionames.txt " + demo + "/ionames.txt && echo same");
  EXPECT_EQ(unchanged.Out, "status=0\nsame\n");
  const test::TCommandRun protected_file = test::RunCommand(
      "cd " + folder.Root + " && cat " + SOURCE_DIR + "/tests/app/component_loop.prg >> sheetline.prg" +
      " && chmod 444 sheetline.prg && cp sheetline.prg before.prg" + run_station +
      " cmp sheetline.prg before.prg && echo kept; grep -q StressLoop sheetline.prg.unsaved && echo aside;"
      " grep '^sheetline: ' station.out;"
      " grep -c 'pe.Logic program file: sheetline.prg can.t be saved; the changes are in' errorlog.txt");
  EXPECT_EQ(protected_file.Out,
            "status=1\nkept\naside\nsheetline: Logic program file: sheetline.prg can't be saved; the changes are in "
            "sheetline.prg.unsaved\n1\n");
  // A program file of garbage: one message, which a signal closes; nothing written.
  const test::TCommandRun garbage = test::RunCommand(
      "cd " + folder.Root +
      " && chmod 644 sheetline.prg && rm -f errorlog.txt && for i in $(seq 1540); do printf '\\001\\377 %d\\n' $i;"
      " done > sheetline.prg && cp sheetline.prg before.prg" +
      run_station +
      " cmp sheetline.prg before.prg && echo kept; grep -c 'no command, kept as written: 1540 lines' errorlog.txt");
  EXPECT_EQ(garbage.Out, "status=0\nkept\n1\n");
  // The windows' places, written as the station ends, to a store made read-only.
  const test::TCommandRun store = test::RunCommand("cd " + folder.Root + " && chmod 444 user/*.store" + run_station +
                                                   " grep -c \"^sheetline: Settings file .*store can't be written: the "
                                                   "file is read-only\" station.out");
  EXPECT_EQ(store.Out, "status=1\n1\n");
}

// `cmake --install` puts the station with its tools, translations, demo and desktop
// entry where a desktop finds them, and the installed station runs.
TEST(StationApp, InstallsWithItsDesktopEntryTranslationsAndDemo) {
  test::TTempFolder prefix;
  const test::TCommandRun install =
      test::RunCommand("cmake --install '" BUILD_DIR "' --prefix '" + prefix.Root + "' >/dev/null 2>&1");
  ASSERT_EQ(install.Status, 0);
  for (const char* file : {"bin/sheetline", "bin/sheetline-run", "bin/sheetline-driver-check",
                           "share/applications/sheetline.desktop", "share/icons/hicolor/scalable/apps/sheetline.svg",
                           "share/sheetline/translations/sheetline_de.qm", "share/sheetline/examples/sheetline.prg"})
    EXPECT_FALSE(test::FileText(prefix.Path(file)).empty()) << file;
  EXPECT_NE(test::FileText(prefix.Path("share/applications/sheetline.desktop")).find("\nExec=sheetline %f\n"),
            std::string::npos);
  EXPECT_EQ(test::RunCommand(prefix.Path("bin/sheetline") + " --version").Status, 0);
}

// Started and ended by SIGTERM over and over, after a varying while (some during the
// start), with one program writing a component flat out and another waiting on one:
// every run ends within a minute with status 0, and the program file, written on the
// way out, reads back whole. SHEETLINE_STRESS_CYCLES sets how many runs (5).
TEST(StationApp, EndsCleanlyWhileProgramsAreInComponentSteps) {
  const char* cycles = std::getenv("SHEETLINE_STRESS_CYCLES");
  test::TTempFolder folder;
  const std::string script = "cd " + folder.Root + " && cp " + SOURCE_DIR + "/examples/* . && cat " + SOURCE_DIR +
                             "/tests/app/component_loop.prg >> sheetline.prg && export QT_QPA_PLATFORM=offscreen"
                             " SHEETLINE_USER_REGISTRY=$PWD/user SHEETLINE_MACHINE_REGISTRY=$PWD/machine;"
                             " lines=$(" SHEETLINE_RUN
                             " --list sheetline.prg | wc -l);"
                             " for i in $(seq " +
                             std::string(cycles ? cycles : "5") + "); do rm -f sheetline.lock; " + kStation +
                             " sheetline.prg >station.out 2>&1 & station=$!;"
                             // A signal before main (a slow start under a sanitizer) has its
                             // default action: counted from the lock the station takes once
                             // it handles them.
                             "   for w in $(seq 600); do [ -e sheetline.lock ] && break; sleep 0.05; done;"
                             "   sleep 0.$((i % 8 + 1)); kill -TERM $station;"
                             "   (sleep 60; kill -KILL $station) >/dev/null 2>&1 & watchdog=$!;"
                             "   wait $station; status=$?; kill $watchdog 2>/dev/null;"
                             "   [ $status -eq 0 ] || { echo \"run $i ended with $status\"; cat station.out; }; "
                             "   [ \"$(" SHEETLINE_RUN
                             " --list sheetline.prg | wc -l)\" = \"$lines\" ] || echo \"run $i tore the file\";"
                             " done; echo done";
  const test::TCommandRun run = test::RunCommand(script);
  EXPECT_EQ(run.Out, "done\n");
}

}  // namespace
}  // namespace sheetline
