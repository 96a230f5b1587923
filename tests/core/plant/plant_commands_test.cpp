/*
 * Checks what the plant may do to a running station and how its data is written. Single metrics go
 * through ApplyPlantCommand to the steps of a small program, and both the entry text and the
 * effect on the program are compared. Payloads are written and read back to show that values keep
 * type and sign; further tables cover the text shown in entries, metric names, broker addresses
 * and the default edge node. The password test works on a real file, as its permissions decide.
 */
#include <gtest/gtest.h>

#include "core/plant/plant_commands.h"
#include "core/plant/plant_metrics.h"
#include "core/plant/plant_settings.h"
#include "core/plant/sparkplug_payload.h"
#include "core/platform/secret_file.h"
#include "support/program_runner.h"
#include "support/temp_folder.h"

namespace sheetline {
namespace {

// What each setting of "Commands" lets the plant do, one metric a row: the entry
// names sender, metric, old and new value, and the program sees only what was taken.
TEST(PlantCommands, EachMetricAsFarAsTheSettingLets) {
  struct Case {
    TPlantCommands Allowed;
    TSparkplugMetric Metric;
    bool Taken;
    const char* Text;
    double Speed;
  };
  // A metric is given as name, type, timestamp and value. Speed is what the parameter holds
  // afterwards, so 3 marks the rows that must leave it alone. A rebirth is taken even with Off,
  // while bits and counters are refused even with Programs. The old value appears only where the
  // parameter exists.
  const Case cases[] = {
      {TPlantCommands::Off, {"Node Control/Rebirth", 11, 0, true}, true,
       "Plant command from scada: \"Node Control/Rebirth\" = true: a new birth", 3},
      {TPlantCommands::Off, {"Parameters/Speed?", 10, 0, 5.5}, false,
       "Plant command from scada: \"Parameters/Speed?\" from 3 to 5.5: refused, Commands=off does not let the plant "
       "set parameters",
       3},
      {TPlantCommands::Parameters, {"Parameters/Speed?", 10, 0, 5.5}, true,
       "Plant command from scada: \"Parameters/Speed?\" from 3 to 5.5: taken", 5.5},
      {TPlantCommands::Parameters, {"Parameters/Speed?", 3, 0, std::int64_t{-2}}, true,
       "Plant command from scada: \"Parameters/Speed?\" from 3 to -2: taken", -2},
      {TPlantCommands::Parameters, {"Parameters/Speed?", 12, 0, std::string("fast")}, false,
       "Plant command from scada: \"Parameters/Speed?\" from 3 to \"fast\": refused, the value is no number", 3},
      {TPlantCommands::Parameters, {"Parameters/Gone?", 10, 0, 1.0}, false,
       "Plant command from scada: \"Parameters/Gone?\" = 1: refused, there is no such parameter", 3},
      {TPlantCommands::Programs, {"Bits/8 Knife down", 11, 0, true}, false,
       "Plant command from scada: \"Bits/8 Knife down\" = true: refused, bits are never switched from the plant", 3},
      {TPlantCommands::Programs, {"Counters/1", 10, 0, 0.0}, false,
       "Plant command from scada: \"Counters/1\" = 0: refused, the plant may set only parameters and programs", 3},
      {TPlantCommands::Programs, {"Whatever", 10, 0, 0.0}, false,
       "Plant command from scada: \"Whatever\" = 0: refused, the plant may set only parameters and programs", 3},
      {TPlantCommands::Parameters, {"Programs/Work", 12, 0, std::string("start")}, false,
       "Plant command from scada: \"Programs/Work\" (not started) to \"start\": refused, Commands=parameters does not "
       "let the plant start or stop programs",
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    // A new program for each row, since a command that is taken changes Speed? and the next row
    // expects to start from 3 again.
    test::TProgramRunner runner(
        "Program: Work start Begin, 5\n"
        "Label: Begin\n"
        "  Double: Speed?=3\n"
        "  Wait: 10\n");
    const TPlantCommandOutcome outcome = ApplyPlantCommand(c.Metric, "scada", c.Allowed, runner.Steps.get());
    EXPECT_EQ(outcome.Taken, c.Taken);
    EXPECT_EQ(outcome.Text, c.Text);
    // Checked for refused commands too: a refusal in the text is not enough if the value has
    // changed all the same.
    EXPECT_EQ(runner.Value("Speed?"), c.Speed);
  }
}

TEST(PlantCommands, AProgramStartedAndStoppedByName) {
  test::TProgramRunner runner(
      "Program: Work start Begin, 5\n"
      "Label: Begin\n"
      "  Wait: 10\n");
  // The empty sender is on purpose: the entry then says that there was no client_id instead of
  // leaving a gap.
  const TPlantCommandOutcome start =
      ApplyPlantCommand({"Programs/Work", 12, 0, std::string("start")}, "", TPlantCommands::Programs, runner.Steps.get());
  EXPECT_EQ(start.Text, "Plant command from a sender without a client_id: \"Programs/Work\" (not started) to \"start\": taken");
  // Taken means only that the start was accepted; the program gets going on its own, so its state
  // is polled. The stop is sent only once it has been seen running.
  EXPECT_TRUE(test::Eventually([&] { return ProgramStateText(runner.Program("Work")) == "running"; }));
  // The start was a string, the stop is a boolean false: both kinds of value are understood for a
  // program.
  const TPlantCommandOutcome stop =
      ApplyPlantCommand({"Programs/Work", 11, 0, false}, "h", TPlantCommands::Programs, runner.Steps.get());
  EXPECT_TRUE(stop.Taken) << stop.Text;
  EXPECT_TRUE(test::Eventually([&] { return ProgramStateText(runner.Program("Work")) == "stopped"; }));
}

// Values written as each type travels and read back; a signed integer of fewer than 64
// bits comes in an unsigned field.
TEST(SparkplugPayload, ValuesTravelByTheirTypes) {
  TSparkplugPayload payload;
  payload.Timestamp = 1700000000000;
  payload.HasSeq = true;
  payload.Seq = 255;
  // Negative values in types 3 and 4 show that the sign survives the unsigned field, and "g" that
  // a metric without a value stays one. 2.5 and 0.25 are exact in binary, so they can be compared
  // for equality even where the type is a 32-bit float; 0.1 would come back slightly changed.
  payload.Metrics = {{"a", 11, 5, true},        {"b", 3, 0, std::int64_t{-7}}, {"c", 4, 0, std::int64_t{-1}},
                     {"d", 10, 0, 2.5},         {"e", 12, 0, std::string("x y")}, {"f", 9, 0, 0.25},
                     {"g", 10, 0, TPlantValue{}}};
  TSparkplugPayload read;
  std::string error;
  ASSERT_TRUE(ReadSparkplugPayload(WriteSparkplugPayload(payload), read, error)) << error;
  EXPECT_EQ(read.Seq, 255u);
  EXPECT_EQ(read.Timestamp, payload.Timestamp);
  // An assert, because the loop uses the same index for both lists.
  ASSERT_EQ(read.Metrics.size(), payload.Metrics.size());
  for (std::size_t i = 0; i < read.Metrics.size(); ++i) {
    EXPECT_EQ(read.Metrics[i].Name, payload.Metrics[i].Name);
    EXPECT_EQ(read.Metrics[i].Type, payload.Metrics[i].Type);
    EXPECT_EQ(read.Metrics[i].Value, payload.Metrics[i].Value) << read.Metrics[i].Name;
  }
  EXPECT_EQ(read.Metrics[0].Timestamp, 5u);
  EXPECT_FALSE(ReadSparkplugPayload(std::string("\x12\x05\x0a", 3), read, error));
  EXPECT_EQ(error, "not a Sparkplug B payload (3 bytes)");
}

// Every integer type read as the number its bits mean: an unsigned one above 2^63 is
// never negative, a signed one of fewer bits is.
TEST(SparkplugPayload, IntegersReadByTheirSign) {
  struct Case {
    std::uint32_t Type;
    std::int64_t Bits;  // as written: the low 32 bits, or all 64 for Int64, UInt64, DateTime
    TPlantValue Read;
  };
  // Bits of -1 set the whole field, so the type alone decides the number. Type 7 reads 32 ones as
  // 2^32 - 1 = 4294967295. Types 8 and 13 read 64 ones as a number too large for a signed 64-bit
  // integer, so it comes back as a double, while the 7 in type 8 fits and stays an integer.
  const Case cases[] = {
      {1, -1, std::int64_t{-1}},         {2, -1, std::int64_t{-1}},         {3, -1, std::int64_t{-1}},
      {4, -1, std::int64_t{-1}},         {5, 255, std::int64_t{255}},       {6, 65535, std::int64_t{65535}},
      {7, -1, std::int64_t{4294967295}}, {8, -1, 18446744073709551615.0},   {8, 7, std::int64_t{7}},
      {13, -1, 18446744073709551615.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Type) + " " + std::to_string(c.Bits));
    TSparkplugPayload payload;
    payload.Metrics = {{"n", c.Type, 0, c.Bits}};
    TSparkplugPayload read;
    std::string error;
    ASSERT_TRUE(ReadSparkplugPayload(WriteSparkplugPayload(payload), read, error)) << error;
    EXPECT_EQ(read.Metrics.at(0).Value, c.Read);
  }
}

// What came from the network is shown with its control characters escaped and cut
// after 80 characters, so that no entry steers a terminal, breaks a line or floods.
TEST(SparkplugPayload, NetworkTextAsEntriesShowIt) {
  // The limit counts characters, not bytes: 79 x and one two-byte letter make 80 and are kept
  // whole, and only the second such letter gives way to the ellipsis. The "csi" literal is in two
  // parts because the escape \x9b would otherwise take the 2 as a further hex digit.
  const std::pair<std::string, std::string> cases[] = {
      {"Bits/x\n\x1b]0;T\x07", "Bits/x\\x0a\\x1b]0;T\\x07"},
      {"tab\there\x7f", "tab\\x09here\\x7f"},
      {"csi\xc2\x9b" "2J", "csi\\xc2\\x9b2J"},
      {"Sch\xc3\xa4re", "Sch\xc3\xa4re"},
      {std::string(80, 'x'), std::string(80, 'x')},
      {std::string(81, 'x'), std::string(80, 'x') + "\u2026"},
      {std::string(79, 'x') + "\xc3\xa4\xc3\xa4", std::string(79, 'x') + "\xc3\xa4\u2026"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(PlantShownText(text), shown);
  // The size is in bytes: 80 letters, two quotes and three bytes of ellipsis make 85, however long
  // the value was.
  EXPECT_EQ(PlantValueText(std::string(50'000'000, 'y')).size(), 80 + 2 + std::string("\u2026").size());
}

TEST(PlantMetrics, NamesReadBackToTheirKinds) {
  struct Case {
    const char* Name;
    bool Known;
    TPlantKind Kind;
    const char* Key;
  };
  // Only the first slash separates kind and key, so a parameter may have one in its id. A kind
  // without a key is no name, and the fixed names must match to the end. Unknown names leave out
  // Kind and Key, which are then not compared.
  const Case cases[] = {{"Bits/8 Knife down", true, TPlantKind::Bit, "8 Knife down"},
                        {"Parameters/a/b?", true, TPlantKind::Parameter, "a/b?"},
                        {"Node Control/Rebirth", true, TPlantKind::Rebirth, ""},
                        {"Bits/", false},
                        {"Node Control/Rebirth2", false},
                        {"bdSeq", true, TPlantKind::BirthDeathSeq, ""}};
  for (const Case& c : cases) {
    TPlantKind kind{};
    std::string key;
    EXPECT_EQ(ReadPlantMetricName(c.Name, kind, key), c.Known) << c.Name;
    if (!c.Known) continue;
    EXPECT_EQ(kind, c.Kind) << c.Name;
    EXPECT_EQ(key, c.Key) << c.Name;
  }
  // "/", "+" and "#" have a meaning of their own in MQTT topics, as separator and wildcards, so
  // each becomes "_" in the key; the "?" stays.
  EXPECT_EQ((TPlantMetric{TPlantKind::Parameter, "a/b+#?"}).JsonTopic(), "param/a_b__?");
}

TEST(PlantSettings, BrokerAddressesAndTheDefaultEdgeNode) {
  struct Case {
    const char* Text;
    bool Tls;
    bool Read;
    const char* Host;
    int Port;
  };
  // Without a port the default follows Tls: 1883 without it, 8883 with it. Port 0, a port that is
  // no number and an empty host are refused.
  const Case cases[] = {{"127.0.0.1:1884", false, true, "127.0.0.1", 1884},
                        {"localhost", false, true, "localhost", 1883},
                        {"localhost", true, true, "localhost", 8883},
                        {"host:0", false, false},
                        {"host:x", false, false},
                        {":1883", false, false}};
  for (const Case& c : cases) {
    std::string host;
    int port = 0;
    EXPECT_EQ(ReadBrokerAddress(c.Text, c.Tls, host, port), c.Read) << c.Text;
    if (!c.Read) continue;
    EXPECT_EQ(host, c.Host);
    EXPECT_EQ(port, c.Port);
  }
  EXPECT_EQ(DefaultEdgeNode("press", "/home/op/line 2+#"), "press-line_2__");
  EXPECT_EQ(DefaultEdgeNode("", "/srv/cut"), "station-cut");
}

// A password is taken only from a file no one but its owner may read; the reason of a
// refusal never holds it.
TEST(PlantSettings, APasswordFileOnlyItsOwnerMayRead) {
  test::TTempFolder folder;
  const std::string file = folder.Write("pw", "s3cret\nmore\n");
  std::string secret, error;
  // This replaces all permissions, so the result does not depend on the umask. Read access for the
  // group alone is enough for a refusal.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  EXPECT_FALSE(ReadSecretFile(file, secret, error));
  EXPECT_EQ(error, "\"" + file + "\" may be read or written by others than its owner (chmod 600 it)");
  // The caller gets nothing to go on with after a refusal, not even what the file held.
  EXPECT_EQ(secret, "");
  std::filesystem::permissions(file, std::filesystem::perms::owner_read);
  ASSERT_TRUE(ReadSecretFile(file, secret, error)) << error;
  // Only the first line counts, without its line end; the second line of the file is ignored.
  EXPECT_EQ(secret, "s3cret");
  EXPECT_FALSE(ReadSecretFile(folder.Path("none"), secret, error));
}

}  // namespace
}  // namespace sheetline
