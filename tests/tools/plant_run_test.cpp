#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/errorlog/error_log.h"
#include "core/station/station.h"
#include "support/child_process.h"
#include "support/local_port.h"
#include "support/program_runner.h"
#include "support/run_command.h"
#include "support/settings_workplace.h"
#include "support/temp_folder.h"

namespace sheetline {
namespace {

using namespace std::chrono_literals;
using test::TChildProcess;

constexpr const char* kGroup = "plant";
// A run that a signal ended exits with 128 and the signal's number.
constexpr int kEndedBySigterm = 128 + SIGTERM;

std::vector<std::string> Shell(const std::string& command) { return {"/bin/sh", "-c", command}; }

void Kill(TChildProcess& process) {
  process.Signal(SIGKILL);
  process.Wait();
}

// Certificates the test makes: a CA that signs the broker's and the station's, and a
// CA of a stranger.
struct TCertificates {
  explicit TCertificates(const std::string& folder) : Folder(folder) {
    const std::string make =
        "cd " + folder +
        " && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=plant-ca -keyout ca.key -out ca.crt"
        " && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=stranger -keyout other.key -out other.crt"
        " && openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout broker.key -out broker.csr"
        " && printf 'subjectAltName=IP:127.0.0.1\\n' > san.ext"
        " && openssl x509 -req -in broker.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 2 -extfile san.ext"
        " -out broker.crt"
        " && openssl req -newkey rsa:2048 -nodes -subj /CN=press -keyout station.key -out station.csr"
        " && openssl x509 -req -in station.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 2 -out station.crt"
        " && chmod 644 *.key >/dev/null 2>&1";
    Made = test::RunCommand("(" + make + ") >/dev/null 2>&1 && echo made").Out == "made\n";
  }
  std::string File(const std::string& name) const { return Folder + "/" + name; }
  std::string Folder;
  bool Made = false;
};

// A real mosquitto of the test's own: users that log in with a password, and what each
// may do. "press" publishes only under its own edge node (and takes its commands),
// "line" under any of the group, "scada" may send commands, "reader" only reads.
class TBroker {
 public:
  explicit TBroker(const std::string& folder, const TCertificates* tls = nullptr, int port = 0)
      : Folder(folder), Port(port ? port : test::FreePort()) {
    std::string tls_lines;
    if (tls)
      tls_lines = "cafile " + tls->File("ca.crt") + "\ncertfile " + tls->File("broker.crt") + "\nkeyfile " +
                  tls->File("broker.key") + "\nrequire_certificate true\n";
    Write("broker.acl",
          "user reader\ntopic read spBv1.0/#\ntopic read sheetline/#\n\n"
          "user scada\ntopic read spBv1.0/#\ntopic write spBv1.0/" + std::string(kGroup) + "/NCMD/#\n\n"
          "user line\ntopic readwrite spBv1.0/" + std::string(kGroup) + "/#\ntopic readwrite sheetline/#\n\n"
          "pattern readwrite spBv1.0/" + std::string(kGroup) + "/+/%u\n");
    test::RunCommand("rm -f " + File("passwords") + " && touch " + File("passwords") +
                     " && for u in press line scada reader; do mosquitto_passwd -b " + File("passwords") +
                     " $u secret-$u; done");
    for (const char* user : {"press", "line", "scada", "reader"}) {
      Write(std::string("pw-") + user, std::string("secret-") + user + "\n");
      std::filesystem::permissions(File(std::string("pw-") + user), std::filesystem::perms::owner_read |
                                                                       std::filesystem::perms::owner_write);
    }
    Write("broker.conf", "per_listener_settings false\nlistener " + std::to_string(Port) +
                             " 127.0.0.1\nallow_anonymous false\npassword_file " + File("passwords") +
                             "\nacl_file " + File("broker.acl") + "\n" + tls_lines +
                             "log_dest stdout\nuser root\npersistence false\n");
    Start();
  }

  void Start() {
    Process = std::make_unique<TChildProcess>(Shell("exec mosquitto -c " + File("broker.conf")));
    // Its log to a pipe is not flushed line by line: the port answering says it runs.
    Running = test::Eventually([this] { return test::Answers(Port); }, 10000ms);
  }
  void Kill() { sheetline::Kill(*Process); }
  std::string File(const std::string& name) const { return Folder + "/" + name; }

  std::string Folder;
  int Port;
  bool Running = false;
  std::unique_ptr<TChildProcess> Process;

 private:
  void Write(const std::string& name, const std::string& text) const { test::WriteText(File(name), text); }
};

struct TMetric {
  std::string Name;
  int Type = 0;
  std::string Value;
};
struct TMessage {
  std::string Topic;
  std::string Seq;
  std::vector<TMetric> Metrics;
  std::string Text;
  const TMetric* Find(const std::string& name) const {
    for (const TMetric& metric : Metrics)
      if (metric.Name == name) return &metric;
    return nullptr;
  }
};

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  if (!line.empty() && line.back() == '\t') fields.emplace_back();
  return fields;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// An independent subscriber (paho-mqtt, protobuf's Python runtime).
class TListener {
 public:
  TListener(const TBroker& broker, const std::string& topic, const std::string& user = "reader",
            const std::string& tls = "")
      : Process(Shell("exec env SPARKPLUG_PY=" SPARKPLUG_PY " /usr/bin/python3 " PLANT_CLIENT " listen --port " +
                std::to_string(broker.Port) + " --topic '" + topic + "' --user " + user + " --password-file " +
                broker.File("pw-" + user) + " " + tls + " --for-s 60")) {
    Ready = Process.WaitFor("ready");
  }

  std::vector<TMessage> Messages() {
    std::vector<TMessage> messages;
    std::stringstream in(Process.Output());
    for (std::string line; std::getline(in, line);) {
      const std::vector<std::string> fields = Fields(line);
      if (fields.empty()) continue;
      if (fields[0] == "message" && fields.size() == 4) messages.push_back({fields[2], fields[3], {}, ""});
      if (fields[0] == "metric" && fields.size() == 5 && !messages.empty())
        messages.back().Metrics.push_back({fields[2], std::stoi(fields[3]), fields[4]});
      if (fields[0] == "text" && fields.size() == 5) messages.push_back({fields[2], "", {}, fields[4]});
    }
    return messages;
  }
  // The messages of that type ("NBIRTH") for the edge node.
  std::vector<TMessage> Of(const std::string& type, const std::string& edge) {
    std::vector<TMessage> found;
    for (TMessage& message : Messages())
      if (message.Topic == "spBv1.0/" + std::string(kGroup) + "/" + type + "/" + edge) found.push_back(message);
    return found;
  }
  bool Sees(const std::string& type, const std::string& edge, std::size_t count = 1, int ms = 15000) {
    return test::Eventually([&] { return Of(type, edge).size() >= count; }, std::chrono::milliseconds(ms));
  }

  TChildProcess Process;
  bool Ready = false;
};

// A station headless in a folder of its own, with its settings of section "Plant".
class TStationRun {
 public:
  TStationRun(const TBroker& broker, const std::string& folder, const std::string& plant_settings,
              const std::string& options)
      : Folder(folder) {
    std::filesystem::create_directories(folder + "/registry");
    test::WriteText(folder + "/sheetline.ini", "[Plant]\nGroup=" + std::string(kGroup) + "\n" +
                                                               plant_settings);
    Process = std::make_unique<TChildProcess>(Shell(
        "cd " + folder + " && exec env SHEETLINE_USER_REGISTRY=" + folder + "/registry SHEETLINE_MACHINE_REGISTRY=" + folder +
        "/registry " SHEETLINE_RUN " --names " SOURCE_DIR "/examples/ionames.txt --plant 127.0.0.1:" +
        std::to_string(broker.Port) + " " + options + " " SOURCE_DIR "/examples/sheetline.prg"));
  }
  std::string Folder;
  std::unique_ptr<TChildProcess> Process;
};

std::string Login(const TBroker& broker, const std::string& user, const std::string& edge) {
  return "Username=" + user + "\nPasswordFile=" + broker.File("pw-" + user) + "\nEdgeNode=" + edge + "\n";
}

// A broker of the test's own, and a host that reads everything under Sparkplug's topics.
class PlantRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(broker.Running) << broker.Process->Output();
    ASSERT_TRUE(listener.Ready) << listener.Process.Output();
  }

  test::TTempFolder folder;
  TBroker broker{folder.Root};
  TListener listener{broker, "spBv1.0/#"};
};

// The demo's cut on the simulated card, as a plant's host sees it: a birth with every
// metric and its type, every output change of the run in the data in order, the
// sequence numbers without a gap, and the death with the birth's bdSeq at the end.
TEST_F(PlantRun, TheDemosCutIsSeenWholeAndInOrder) {
  TStationRun station(broker, folder.Root + "/press", Login(broker, "press", "press"),
                      "--input \"Sheet in=1@300\" --until-post CutDone --for 10000");
  ASSERT_EQ(station.Process->Wait(), 0) << station.Process->Output();
  ASSERT_TRUE(listener.Sees("NDEATH", "press")) << listener.Process.Output();

  const std::vector<TMessage> births = listener.Of("NBIRTH", "press");
  ASSERT_EQ(births.size(), 1u);
  const TMessage& birth = births[0];
  EXPECT_EQ(birth.Seq, "0");
  std::map<int, int> types;
  for (const TMetric& metric : birth.Metrics) types[metric.Type]++;
  // 48 bits and the rebirth; 8 counters, 8 speeds, 7 parameters; the alarm count;
  // bdSeq; 10 programs and the last entry.
  EXPECT_EQ(types, (std::map<int, int>{{11, 49}, {10, 23}, {3, 1}, {4, 1}, {12, 11}})) << station.Process->Output();
  for (const char* name : {"Bits/8 Knife down", "Bits/6", "Counters/1", "Speeds/8", "Parameters/CutTime?",
                           "Programs/Cut", "Error log/Alarm count", "Error log/Entry", "Node Control/Rebirth"})
    EXPECT_NE(birth.Find(name), nullptr) << name;
  EXPECT_EQ(birth.Find("Parameters/CutTime?")->Value, "0.3");

  std::string outputs_seen;
  int seq = 0;
  for (const TMessage& data : listener.Of("NDATA", "press")) {
    EXPECT_EQ(data.Seq, std::to_string(++seq % 256));
    for (const TMetric& metric : data.Metrics)
      if (metric.Name == "Bits/8 Knife down") outputs_seen += "8=" + metric.Value + ";";
  }
  std::string outputs_switched;
  std::stringstream printed(station.Process->Output());
  for (std::string line; std::getline(printed, line);)
    // The run's own lines only: an empty line, or one of the sanitizers' on standard
    // error, has fewer fields.
    if (const auto fields = Fields(line); fields.size() >= 4 && fields[0] == "out" && fields[2] == "8")
      outputs_switched += "8=" + std::string(fields[3] == "1" ? "true" : "false") + ";";
  EXPECT_EQ(outputs_seen, "8=true;8=false;");
  EXPECT_EQ(outputs_seen, outputs_switched);
  const std::vector<TMessage> deaths = listener.Of("NDEATH", "press");
  ASSERT_EQ(deaths.size(), 1u);
  ASSERT_NE(deaths[0].Find("bdSeq"), nullptr);
  EXPECT_EQ(deaths[0].Find("bdSeq")->Value, birth.Find("bdSeq")->Value);
}

// With the machine model running, the plant sees whether each of its rules is on.
TEST_F(PlantRun, TheModelsRulesAreMetrics) {
  TStationRun station(broker, folder.Root + "/model", Login(broker, "press", "press"),
                      "--model " SOURCE_DIR "/examples/sheetline.machine --for 60000");
  ASSERT_TRUE(listener.Sees("NBIRTH", "press")) << station.Process->Output();
  const std::vector<TMessage> births = listener.Of("NBIRTH", "press");
  for (const char* rule : {"Model rules/Knife", "Model rules/SheetFed", "Model rules/FeedEncoder"}) {
    const TMetric* metric = births[0].Find(rule);
    ASSERT_NE(metric, nullptr) << rule;
    EXPECT_EQ(metric->Type, 11);
    EXPECT_EQ(metric->Value, "true");
  }
  station.Process->Signal(SIGTERM);
  EXPECT_EQ(station.Process->Wait(), kEndedBySigterm);
}

// A command reaches the program only where the station's settings and the broker
// allow it, and every one taken or refused is told with its sender and values.
TEST_F(PlantRun, CommandsReachTheProgramsOnlyWhereAllowed) {
  struct Case {
    const char* Commands;
    const char* Sender;
    const char* Metric;
    const char* Told;  // "" when the station must not hear of it at all
    const char* CutTime;
    const char* Sent = "";  // more of the test client's options
  };
  const std::string x80(80, 'x');
  const Case cases[] = {
      {"parameters", "scada", "Parameters/CutTime?=double:0.5",
       "Plant command from host-7: \"Parameters/CutTime?\" from 0.3 to 0.5: taken", "0.5000"},
      {"off", "scada", "Parameters/CutTime?=double:0.5",
       "Plant command from host-7: \"Parameters/CutTime?\" from 0.3 to 0.5: refused, Commands=off", "0.3000"},
      {"parameters", "reader", "Parameters/CutTime?=double:0.5", "", "0.3000"},
      {"parameters", "scada", "Bits/8 Knife down=bool:1",
       "\"Bits/8 Knife down\" = true: refused, bits are never switched from the plant", "0.3000"},
      {"parameters", "scada", "Programs/Cut=string:stop", "to \"stop\": refused, Commands=parameters", "0.3000"},
      {"programs", "scada", "Programs/Cut=string:stop", "\"Programs/Cut\" (running) to \"stop\": taken", "0.3000"},
      {"programs", "scada", "Programs/Nothing=string:stop", "\"Programs/Nothing\" = \"stop\": refused, there is no such program",
       "0.3000"},
      // What a hostile host may send: an unsigned number above 2^63, control characters
      // that would steer the terminal, a long text, too much, nothing at all.
      {"parameters", "scada", "Parameters/CutTime?=uint64:18446744073709551615",
       "\"Parameters/CutTime?\" from 0.3 to 1.84467440737096E19: taken", "18446744073709600000.0000"},
      {"parameters", "scada", "Bits/x\\n\\x1b]0;T\\x07=bool:1",
       "\"Bits/x\\x0a\\x1b]0;T\\x07\" = true: refused, bits are never switched", "0.3000"},
      {"programs", "scada", "Programs/Cut=string:x", "xxxxxxxxxx\u2026\": refused, a program is set to", "0.3000",
       "--long 1000"},
      {"programs", "scada", "Programs/Cut=string:x", "refused, its 70031 bytes are more than the 65536 a command may have",
       "0.3000", "--long 70000"},
      {"parameters", "scada", "Bits/1=bool:1", "refused, its 50 metrics after the first 100 (a command carries 100 at most)",
       "0.3000", "--repeat 150"},
      {"parameters", "scada", "Bits/1=bool:1", "Plant command from host-7: refused, it names no metric (0 bytes)", "0.3000",
       "--empty"},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Commands) + " " + c.Sender + " " + c.Metric);
    const std::string edge = "press";
    TStationRun station(broker, folder.Root + "/run" + std::to_string(++run),
                        Login(broker, "press", edge) + "Commands=" + c.Commands + "\n", "--params --for 60000");
    ASSERT_TRUE(listener.Sees("NBIRTH", edge, static_cast<std::size_t>(run))) << station.Process->Output();
    const std::string sent =
        test::RunCommand("SPARKPLUG_PY=" SPARKPLUG_PY " /usr/bin/python3 " PLANT_CLIENT " command --port " +
                         std::to_string(broker.Port) + " --topic spBv1.0/" + kGroup + "/NCMD/" + edge +
                         " --client-id host-7 --user " + c.Sender + " --password-file " +
                         broker.File(std::string("pw-") + c.Sender) + " --metric '" + c.Metric + "' " + c.Sent)
            .Out;
    EXPECT_EQ(sent, "sent\n");
    if (*c.Told) {
      EXPECT_TRUE(station.Process->WaitFor(c.Told)) << station.Process->Output();
    } else {
      std::this_thread::sleep_for(500ms);
      EXPECT_EQ(station.Process->Output().find("Plant command"), std::string::npos) << station.Process->Output();
    }
    station.Process->Signal(SIGTERM);
    ASSERT_EQ(station.Process->Wait(), kEndedBySigterm);
    const std::string printed = station.Process->Output();
    EXPECT_NE(printed.find(std::string("param\tCutTime?\t") + c.CutTime), std::string::npos) << printed;
    EXPECT_EQ(printed.find('\x1b'), std::string::npos) << printed;
    // Every line of the station's short: each value it echoes is cut.
    std::stringstream lines(printed);
    for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 400u) << line.substr(0, 400);
    EXPECT_EQ(printed.find(x80 + "x"), std::string::npos);
  }
}

// The broker killed and started again while the station runs: the loss and the return
// told once each, and a new birth for the host.
TEST_F(PlantRun, TheStationRidesOutALostBroker) {
  TStationRun station(broker, folder.Root + "/press", Login(broker, "press", "press"), "--for 60000");
  ASSERT_TRUE(listener.Sees("NBIRTH", "press")) << station.Process->Output();
  broker.Kill();
  ASSERT_TRUE(station.Process->WaitFor("is lost")) << station.Process->Output();
  // Past a few of the station's tries: the listener, trying every 50 ms, is back first.
  std::this_thread::sleep_for(1600ms);
  broker.Start();
  ASSERT_TRUE(broker.Running);
  EXPECT_TRUE(listener.Sees("NBIRTH", "press", 2, 10000)) << station.Process->Output() << listener.Process.Output();
  station.Process->Signal(SIGTERM);
  EXPECT_EQ(station.Process->Wait(), kEndedBySigterm);
  const std::string printed = station.Process->Output();
  EXPECT_EQ(Occurrences(printed, "is lost"), 1u) << printed;
  EXPECT_EQ(Occurrences(printed, "is back"), 1u) << printed;
  EXPECT_TRUE(listener.Sees("NDEATH", "press")) << printed;
}

// Two stations that took the same edge node throw each other off the broker: each
// backs off as from a flapping link, and tells its loss and return once.
TEST_F(PlantRun, TwoStationsOfOneNameBackOff) {
  TStationRun first(broker, folder.Root + "/first", Login(broker, "press", "press"), "--for 60000");
  TStationRun second(broker, folder.Root + "/second", Login(broker, "press", "press"), "--for 60000");
  std::this_thread::sleep_for(8000ms);
  const std::size_t births = listener.Of("NBIRTH", "press").size();
  // Tries after 0.1, 0.3, 0.7, 1.5, 3.1 and 6.3 s: seven births each at most, against
  // ten a second when every connection starts the pause anew.
  EXPECT_LE(births, 16u);
  for (TStationRun* station : {&first, &second}) {
    station->Process->Signal(SIGTERM);
    EXPECT_EQ(station->Process->Wait(), kEndedBySigterm);
  }
  for (TStationRun* station : {&first, &second}) {
    const std::string printed = station->Process->Output();
    EXPECT_LE(Occurrences(printed, "is lost"), 1u) << printed;
    EXPECT_LE(Occurrences(printed, "is back"), 1u) << printed;
  }
  EXPECT_GE(births, 2u);
}

// A station killed outright: the broker publishes its death, the will, within one and
// a half keep-alive periods. SIGTERM ends a station within a second, with its death,
// even when the broker has stopped answering.
TEST_F(PlantRun, DeathOfAKilledStationAndAStationTerminated) {
  {
    TStationRun station(broker, folder.Root + "/killed", Login(broker, "press", "press") + "KeepAliveS=5\n",
                        "--for 60000");
    ASSERT_TRUE(listener.Sees("NBIRTH", "press")) << station.Process->Output();
    Kill(*station.Process);
    const auto killed = std::chrono::steady_clock::now();
    ASSERT_TRUE(listener.Sees("NDEATH", "press", 1, 10000));
    EXPECT_LT(std::chrono::steady_clock::now() - killed, 7500ms + 500ms);
  }
  TStationRun station(broker, folder.Root + "/ended", Login(broker, "line", "ended"), "--for 60000");
  ASSERT_TRUE(station.Process->WaitFor("Plant: connected")) << station.Process->Output();
  ASSERT_TRUE(listener.Sees("NBIRTH", "ended"));
  station.Process->Signal(SIGTERM);
  auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(station.Process->Wait(), kEndedBySigterm);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 1000ms);
  EXPECT_TRUE(listener.Sees("NDEATH", "ended", 1, 2000));

  TStationRun stuck(broker, folder.Root + "/stuck", Login(broker, "line", "stuck"), "--for 60000");
  ASSERT_TRUE(stuck.Process->WaitFor("Plant: connected")) << stuck.Process->Output();
  broker.Process->Signal(SIGSTOP);
  stuck.Process->Signal(SIGTERM);
  asked = std::chrono::steady_clock::now();
  EXPECT_EQ(stuck.Process->Wait(), kEndedBySigterm);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 1000ms);
  broker.Process->Signal(SIGCONT);
}

// TLS with the test's own certificates; a broker whose certificate the station's CA
// did not sign is refused, and the station says so and runs on.
TEST(PlantTls, TlsWithTheTestsCertificates) {
  test::TTempFolder folder;
  const TCertificates certificates(folder.Root);
  ASSERT_TRUE(certificates.Made);
  TBroker broker(folder.Root, &certificates);
  ASSERT_TRUE(broker.Running) << broker.Process->Output();
  TListener listener(broker, "spBv1.0/#", "reader",
                     "--ca " + certificates.File("ca.crt") + " --cert " + certificates.File("station.crt") +
                         " --key " + certificates.File("station.key"));
  ASSERT_TRUE(listener.Ready) << listener.Process.Output();
  const std::string client =
      "CertFile=" + certificates.File("station.crt") + "\nKeyFile=" + certificates.File("station.key") + "\n";
  TStationRun station(broker, folder.Root + "/tls", Login(broker, "press", "press") + client +
                                                       "CaFile=" + certificates.File("ca.crt") + "\n",
                      "--for 60000");
  EXPECT_TRUE(listener.Sees("NBIRTH", "press")) << station.Process->Output();
  TStationRun stranger(broker, folder.Root + "/stranger", Login(broker, "press", "press") + client +
                                                              "CaFile=" + certificates.File("other.crt") + "\n",
                       "--for 60000");
  EXPECT_TRUE(stranger.Process->WaitFor("can't be reached")) << stranger.Process->Output();
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(listener.Of("NBIRTH", "press").size(), 1u);
  EXPECT_EQ(stranger.Process->Output().find("connected to"), std::string::npos) << stranger.Process->Output();
}

// Ten stations in one group, each its own edge node by its host and folder, all seen
// by one subscriber; the JSON format's retained topics reach one that comes late.
TEST_F(PlantRun, TenStationsAndTheJsonTopics) {
  std::vector<std::unique_ptr<TStationRun>> stations;
  for (int n = 0; n < 10; ++n)
    stations.push_back(std::make_unique<TStationRun>(
        broker, folder.Root + "/line-" + std::to_string(n),
        "Username=line\nPasswordFile=" + broker.File("pw-line") + "\n", "--for 60000"));
  EXPECT_TRUE(test::Eventually([&] {
    std::set<std::string> nodes;
    for (const TMessage& message : listener.Messages())
      if (message.Topic.find("/NBIRTH/") != std::string::npos) nodes.insert(message.Topic);
    return nodes.size() == 10;
  })) << listener.Process.Output();
  for (auto& station : stations) station->Process->Signal(SIGTERM);
  for (auto& station : stations) EXPECT_EQ(station->Process->Wait(), kEndedBySigterm);

  TStationRun json(broker, folder.Root + "/json", Login(broker, "line", "json") + "Format=json\n",
                   "--input \"Sheet in=1@100\" --until-post CutDone --for 10000");
  EXPECT_EQ(json.Process->Wait(), 0) << json.Process->Output();
  TListener late(broker, "sheetline/json/#");
  ASSERT_TRUE(late.Ready);
  EXPECT_TRUE(late.Process.WaitFor("text\t")) << late.Process.Output();
  std::this_thread::sleep_for(300ms);
  const std::string seen = late.Process.Output();
  EXPECT_NE(seen.find("sheetline/json/bit/8 Knife down\t1\t{\"value\":0,\"ts\":"), std::string::npos) << seen;
  EXPECT_NE(seen.find("sheetline/json/param/CutTime?\t1\t{\"value\":0.3,"), std::string::npos) << seen;
  EXPECT_NE(seen.find("sheetline/json/online\t1\t{\"value\":0"), std::string::npos) << seen;
}

}  // namespace
}  // namespace sheetline

namespace sheetline {
namespace {

// A station with its error log: each entry the log takes is an event of the plant's,
// the link's own entries too.
TEST_F(PlantRun, TheErrorLogsEntriesAreEvents) {
  test::TSettingsWorkplace place;
  test::WriteText(place.WorkFile("sheetline.ini"),
                  "[Plant]\nGroup=" + std::string(kGroup) + "\n" + Login(broker, "line", "logged"));
  TStationOptions options;
  options.PlantBroker = "127.0.0.1:" + std::to_string(broker.Port);
  TStation station(options);
  station.StartPlant();
  ASSERT_TRUE(listener.Sees("NBIRTH", "logged")) << listener.Process.Output();
  CategoryReporter(&TStationErrorCategories::ProgramError, true)("Program Cut: a fault of the test's");
  const auto entries = [&] {
    std::string seen;
    for (const TMessage& data : listener.Of("NDATA", "logged"))
      for (const TMetric& metric : data.Metrics)
        if (metric.Name == "Error log/Entry") seen += metric.Value + ";";
    return seen;
  };
  EXPECT_TRUE(test::Eventually([&] { return entries().find("pe: Program Cut: a fault of the test's;") != std::string::npos; }))
      << entries();
  // Told as the link came up, so the birth holds it.
  const std::vector<TMessage> births = listener.Of("NBIRTH", "logged");
  const TMetric* told = births[0].Find("Error log/Entry");
  ASSERT_NE(told, nullptr);
  EXPECT_TRUE(told->Value.starts_with("pl: Plant: connected to the broker")) << told->Value;
}

}  // namespace
}  // namespace sheetline
