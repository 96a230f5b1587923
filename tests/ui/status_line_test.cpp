// The main window's status line: what it tells of the programs, the card, the links and
// the error log, decided without a window, and the line itself with its "Rel&ease".
#include "ui/panels/status_line.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/errorlog/error_log.h"
#include "core/io/simulated_card.h"
#include "core/station/machine.h"
#include "core/station/modbus_server.h"
#include "support/program_runner.h"
#include "support/temp_folder.h"
#include "ui/panels/station_status.h"
#include "ui/window_controls.h"

namespace sheetline {
namespace {

using test::Eventually;

// Two programs that run until told otherwise and one that waits at its header.
constexpr const char* kPrograms =
    "Program: Feed start Top, 5\n"
    "Label: Top\n"
    "  Wait: 0.050\n"
    "  Goto: Top\n"
    "Program: Knife start Again, 5\n"
    "Label: Again\n"
    "  Wait: 0.002\n"
    "  Goto: Again\n"
    "Program: Spare start Pause, 5\n"
    "  Pause:\n";

const TStatusField* FieldOf(const std::vector<TStatusField>& fields, const std::string& name) {
  for (const TStatusField& field : fields)
    if (field.Name == name) return &field;
  return nullptr;
}

std::string Told(const TStationStatus& status, const std::string& name) {
  const std::vector<TStatusField> fields = status.Fields();
  const TStatusField* field = FieldOf(fields, name);
  if (!field) return "(none)";
  std::string text = field->Text;
  if (const std::size_t at = text.find("%1"); at != std::string::npos) text.replace(at, 2, field->Fill);
  return text + (field->Warn ? " !" : "");
}

class StationStatus : public testing::Test {
 protected:
  void Run() {
    Runner.Steps->StartAll();
    ASSERT_TRUE(Eventually([&] { return Runner.Program("Feed").IsRunning() && Runner.Program("Knife").IsRunning(); }));
  }
  test::TProgramRunner Runner{kPrograms};
  TStationStatus Status{{Runner.Steps.get(), nullptr, true, nullptr, {}}};
};

// After an edit every program is held until someone lets them go: the status line names
// them, and its release starts them as "Run" of the editor does.
TEST_F(StationStatus, HeldProgramsAreNamedAndReleasedAsRunDoes) {
  Run();
  EXPECT_EQ(Told(Status, "StatusRunning"), "Running: 2");
  EXPECT_EQ(Told(Status, "StatusPaused"), "Paused: 1");
  EXPECT_EQ(Told(Status, "StatusHeld"), "");
  EXPECT_TRUE(Status.ProgramsRun());
  Runner.Steps->SetHalted(true);  // as every edit does
  Runner.Steps->RestartAll();
  EXPECT_EQ(Told(Status, "StatusHeld"), "Held: Feed, Knife, Spare !");
  EXPECT_EQ(Told(Status, "StatusRunning"), "Running: 0");
  EXPECT_FALSE(Status.ProgramsRun());
  Status.Release();
  EXPECT_FALSE(Runner.Steps->IsHalted());
  EXPECT_TRUE(Eventually([&] { return Status.Held().empty() && Runner.Program("Feed").IsRunning(); }));
}

// A breakpoint holds its program as silently as an edit did: named, and released on
// from its line.
TEST_F(StationStatus, AProgramHeldAtABreakpointIsNamedAndGoesOn) {
  const int line = Runner.Program("Feed").Index + 2;  // its "Wait"
  Runner.Steps->SetBreakpoint(line, true);
  Runner.Steps->StartAll();
  ASSERT_TRUE(Eventually([&] { return Status.Held() == std::vector<std::string>{"Feed"}; }));
  EXPECT_EQ(Runner.Program("Feed").GetCurrentIndex(), line);
  Status.Release();  // on from the breakpoint, which is gone before the program is round again
  Runner.Steps->SetBreakpoint(line, false);
  EXPECT_TRUE(Eventually([&] { return Status.Held().empty() && Runner.Program("Feed").IsRunning(); }));
}

// The card, its simulation and every link, each a row of its own: a real card whose bits
// are simulated switches nothing on the machine, a link down is lost contact.
TEST(StationStatusCard, CardSimulationAndLinks) {
  TSimulatedCard card;
  bool modbus_up = true;
  struct Case {
    bool OwnCard;
    int Simulated;
    std::string Card;
    std::string Simulation;
  };
  const Case cases[] = {
      {true, 0, "Card: simulated", "Simulation off"},
      {true, 48, "Card: simulated", "Simulation on: every bit"},
      {false, 48, "Card: driver library", "Simulation on: every bit !"},
      {false, 5, "Card: driver library", "Simulation on: 5 of 48 bits !"},
  };
  for (const Case& c : cases) {
    for (int bit = 0; bit < 48; ++bit) card.SetBitSimulated(bit, bit < c.Simulated);
    const TStationStatus status({nullptr, &card, c.OwnCard, nullptr, {}});
    EXPECT_EQ(Told(status, "StatusCard"), c.Card) << c.Simulated;
    EXPECT_EQ(Told(status, "StatusSimulation"), c.Simulation) << c.Simulated;
  }
  TStationStatus status({nullptr, &card, false, nullptr, {{"Modbus", [&] { return modbus_up; }}}});
  EXPECT_EQ(Told(status, "StatusLinkModbus"), "Modbus: link up");
  modbus_up = false;
  EXPECT_EQ(Told(status, "StatusLinkModbus"), "Modbus: link down !");
  // Another link is one more row.
  status.AddLink({"Plant", [] { return true; }});
  EXPECT_EQ(Told(status, "StatusLinkPlant"), "Plant: link up");
}

// The station's Modbus server: where it listens, and the clients it serves now.
TEST(StationStatusCard, TheModbusServerAndItsClients) {
  TMachine machine;
  TModbusServer::TOptions options;
  options.Port = 0;
  TModbusServer server(options, machine, nullptr);
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  TStationStatus status({nullptr, nullptr, true, nullptr, {}});
  EXPECT_EQ(Told(status, "StatusServer"), "(none)");
  status.ShowServer(&server);
  const std::string address = "127.0.0.1:" + std::to_string(server.Port());
  EXPECT_EQ(Told(status, "StatusServer"), "Modbus server on " + address);
  EXPECT_EQ(Told(status, "StatusServerClients"), "Modbus clients: 0");
  const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(server.Port()));
  ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
  EXPECT_TRUE(Eventually([&] { return Told(status, "StatusServerClients") == "Modbus clients: 1 (127.0.0.1)"; }));
  ::close(client);
  EXPECT_TRUE(Eventually([&] { return Told(status, "StatusServerClients") == "Modbus clients: 0"; }));
}

// The newest entry of a category the list shows; one that is only filed is not told.
TEST(StationStatusLog, TheNewestListedEntry) {
  test::TTempFolder folder;
  TErrorLog log(folder.Path("errorlog.txt"));
  log.StampFunction = [] { return std::string("270105 061500.00"); };
  TCommError *shown = nullptr, *filed = nullptr;
  log.AddCategory(shown, "ce", "Communication error", true, true, true);
  log.AddCategory(filed, "cd", "Communication debug", false, false, true);
  const TStationStatus status({nullptr, nullptr, true, &log, {}});
  EXPECT_EQ(Told(status, "StatusNewestEntry"), "");
  shown->Report("Modbus link to 127.0.0.1:1502 is down: Connection refused");
  filed->Report("poll 5 ms");
  // As the list shows it, in lines that keep the main window small.
  EXPECT_EQ(Told(status, "StatusNewestEntry"),
            "Newest entry: 270105 061500.00 ce Modbus link to 127.0.0.1:1502 is down:\nConnection refused");
  log.ClearList();
  EXPECT_EQ(Told(status, "StatusNewestEntry"), "");
}

// On the window: the held programs by name beside "Rel&ease", whose click lets them go.
TEST_F(StationStatus, TheLineNamesTheHeldAndItsClickReleasesThem) {
  Run();
  QWidget window;
  TStatusLine& line = *new TStatusLine(Status, &window);
  window.show();
  auto* held = test::Control<QLabel>(window, "StatusHeld");
  EXPECT_FALSE(held->isVisibleTo(&window));
  EXPECT_FALSE(line.ButtonRelease->isVisibleTo(&window));
  Runner.Steps->SetHalted(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return held->isVisibleTo(&window); }, 5000));
  EXPECT_EQ(held->text(), "Held: Feed, Knife, Spare");
  EXPECT_EQ(held->accessibleName(), held->text());
  EXPECT_EQ(line.accessibleName(), "Status line");
  ASSERT_TRUE(line.ButtonRelease->isVisibleTo(&window));
  QTest::mouseClick(line.ButtonRelease, Qt::LeftButton);
  EXPECT_FALSE(Runner.Steps->IsHalted());
  EXPECT_FALSE(held->isVisibleTo(&window));
  EXPECT_TRUE(Eventually([&] { return Runner.Program("Knife").IsRunning(); }));
}

}  // namespace
}  // namespace sheetline
