#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/program_runner.h"
#include "support/temp_folder.h"

namespace sheetline {
namespace {

using test::Eventually;
using test::TChildProcess;

// A serial line of the test's own: socat's pair of pseudo-terminals, the station's end
// and the machine's. A pseudo-terminal refuses even parity here, so the line runs at
// parity N, set in the folder's settings as a station's would be.
class TSerialPair {
 public:
  TSerialPair() {
    Folder.Write("sheetline.ini", "[Card]\r\nParity=N\r\nModbusPollMs=5\r\n");
    Start();
  }
  void Start() {
    Socat = std::make_unique<TChildProcess>(std::vector<std::string>{
        "/usr/bin/socat", "-d", "-d", "pty,raw,echo=0,link=" + Station(), "pty,raw,echo=0,link=" + Machine()});
    Eventually([&] { return std::filesystem::exists(Station()) && std::filesystem::exists(Machine()); });
  }
  // The device vanishes, as an unplugged adapter's does.
  void Remove() { Socat.reset(); }
  std::string Station() const { return Folder.Path("station"); }
  std::string Machine() const { return Folder.Path("machine"); }

  test::TTempFolder Folder;
  std::unique_ptr<TChildProcess> Socat;
};

// pymodbus's RTU server playing the demo's machine on the line's other end.
std::unique_ptr<TChildProcess> StartMachine(const TSerialPair& line, const std::string& units, int sheet_in_ms) {
  auto machine = std::make_unique<TChildProcess>(
      std::vector<std::string>{"/usr/bin/python3", MODBUS_MACHINE, "--rtu", line.Machine(), "--units", units,
                               "--sheet-in-ms", std::to_string(sheet_in_ms)});
  machine->WaitFor("serial ");
  return machine;
}

std::unique_ptr<TChildProcess> StartStation(const TSerialPair& line, const std::string& map, int for_ms) {
  return std::make_unique<TChildProcess>(
      std::vector<std::string>{SHEETLINE_RUN, "--names", SOURCE_DIR "/examples/ionames.txt", "--modbus-rtu",
                               line.Station(), "--modbus-map", map, "--until-post", "CutDone", "--for",
                               std::to_string(for_ms), SOURCE_DIR "/examples/sheetline.prg"},
      line.Folder.Root);
}

// The outputs switched and "CutDone", in order, without their times.
std::string OutputsAndCut(const std::string& printed) {
  std::string seen;
  for (std::size_t at = 0; at < printed.size();) {
    const std::size_t end = std::min(printed.find('\n', at), printed.size());
    const std::string line = printed.substr(at, end - at);
    at = end + 1;
    const std::size_t time_end = line.find('\t', line.find('\t') + 1);
    if (line.starts_with("out\t")) seen += "out" + line.substr(time_end) + ";";
    if (line.starts_with("post\t") && line.find("\tCutDone\t") != std::string::npos) seen += "CutDone;";
  }
  return seen;
}

// The demo's cut over a serial line: the same outputs and posts as over Modbus/TCP and
// on the simulated card, with one coupler on the bus and with two, the inputs on one
// unit and the outputs on the other, read one after the other every cycle.
TEST(ModbusRtu, TheDemosCutOverASerialLineWithOneAndTwoUnits) {
  struct Case {
    const char* Units;
    const char* Map;
  };
  const Case cases[] = {
      {"1", "bit 0-7 input 0\nbit 8-15 coil 0\ncounter 1 input 0 high-first\nwatchdog coil 100\n"},
      {"3,5", "bit 0-7 input 0 unit 3\nbit 8-15 coil 0 unit 5\ncounter 1 input 0 high-first unit 3\n"
              "watchdog coil 100 unit 5\n"},
  };
  for (const Case& c : cases) {
    TSerialPair line;
    const auto machine = StartMachine(line, c.Units, 100);
    const auto station = StartStation(line, line.Folder.Write("rtu.map", c.Map), 10000);
    EXPECT_EQ(station->Wait(), 0) << c.Units;
    const std::string printed = station->Output();
    EXPECT_EQ(OutputsAndCut(printed), "out\t8\t1;out\t8\t0;CutDone;") << c.Units << "\n" << printed;
    EXPECT_TRUE(Eventually([&] { return machine->Output().find("coil 0 1\ncoil 0 0\n") != std::string::npos; }))
        << machine->Output();
  }
}

// The machine's coupler goes and comes back mid-run, then the serial device itself
// vanishes: each loss is told once, the return once, and the run ends when told to.
TEST(ModbusRtu, ACouplerThatGoesAndADeviceThatVanishes) {
  TSerialPair line;
  auto machine = StartMachine(line, "1", 1000000);
  const auto station = StartStation(line, SOURCE_DIR "/examples/modbus.map", 60000);
  const std::string link = "Modbus link on " + line.Station();
  const auto told = [&](const std::string& what, std::size_t times) {
    return Eventually([&] {
      const std::string printed = station->Output();
      std::size_t count = 0;
      for (std::size_t at = printed.find(what); at != std::string::npos; at = printed.find(what, at + 1)) ++count;
      return count == times;
    });
  };
  // The machine has seen the station's watchdog: the link stands.
  ASSERT_TRUE(machine->WaitFor("watchdog")) << station->Output() << machine->Output();
  machine.reset();
  EXPECT_TRUE(told(link + " is lost", 1)) << station->Output();
  machine = StartMachine(line, "1", 1000000);
  EXPECT_TRUE(told(link + " is back", 1)) << station->Output();
  machine.reset();
  line.Remove();
  EXPECT_TRUE(told(link + " is lost", 2)) << station->Output();
  station->Signal(SIGTERM);
  EXPECT_EQ(station->Wait(), 128 + SIGTERM) << station->Output();
  EXPECT_TRUE(told(link + " is lost", 2)) << "a device that is gone is told of once";
}

}  // namespace
}  // namespace sheetline
