// The headless tool as the station: with the station's settings it runs on the
// station's counter setup and its program file, as the station does at its start.

#include <gtest/gtest.h>

#include <string>

#include "core/io/counters.h"
#include "core/io/simulated_card.h"
#include "core/station/station.h"
#include "support/run_command.h"
#include "support/settings_workplace.h"
#include "support/temp_folder.h"

namespace sheetline {
namespace {

// Posts once the encoder row's reading passes 100.
constexpr const char* kFeed =
    "Program: Feed start Begin, 1\n"
    "Label: Begin\n"
    "  CondMeas>: 100\n"
    "  Post: 1 CutDone;0;0\n"
    "  Pause:\n";

bool Posted(const std::string& output) { return output.find("\tCutDone\t") != std::string::npos; }

TEST(StationRun, CountsWithTheStationsCounterSetup) {
  test::TSettingsWorkplace place;
  test::WriteText(place.WorkFile("sheetline.ini"), "[Logic Programs]\nPrgFileName=feed.prg\n");
  test::WriteText(place.WorkFile("feed.prg"), kFeed);
  // The operator moves the encoder row to card counter 5, by 2, counting forward; the
  // station keeps that as it ends.
  {
    TStationOptions options;
    options.ErrorLog = false;
    TStation station(options);
    TCounters& counters = station.Machine().Counters();
    counters.SetIndex(TCounters::kEncoderRow, 5);
    counters.SetMultiplier(TCounters::kEncoderRow, 2);
    counters.SetDirectionSwap(TCounters::kEncoderRow, false);
    EXPECT_EQ(station.End(), "");
  }
  // The next station starts on it: 50 pulses of counter 5 read 100.
  {
    TStationOptions options;
    options.ErrorLog = false;
    TStation station(options);
    const TCounters& counters = station.Machine().Counters();
    EXPECT_EQ(counters.EncoderCounter(), 5);
    station.Machine().Simulated()->MovePulses(5, 50);
    EXPECT_DOUBLE_EQ(counters.ReadMeasure(1), 100);
  }
  const std::string tool = std::string(SHEETLINE_RUN) + " --counter 5=1000@0 --until-post CutDone";
  // As the station: its folder's settings and program file.
  const test::TCommandRun station_run =
      test::RunCommand("cd / && " + tool + " --for 5000 --settings-from '" + place.Work + "'");
  EXPECT_EQ(station_run.Status, 0);
  EXPECT_TRUE(Posted(station_run.Out)) << station_run.Out;
  // In the station's folder, without FILE, the same.
  const test::TCommandRun default_run = test::RunCommand("cd '" + place.Work + "' && " + tool + " --for 5000");
  EXPECT_TRUE(Posted(default_run.Out)) << default_run.Out;
  // The file alone runs on the card as it comes up: the encoder is counter 1, which stands.
  const test::TCommandRun bare = test::RunCommand(tool + " --for 300 '" + place.WorkFile("feed.prg") + "'");
  EXPECT_EQ(bare.Status, 0);
  EXPECT_FALSE(Posted(bare.Out)) << bare.Out;
}

}  // namespace
}  // namespace sheetline
