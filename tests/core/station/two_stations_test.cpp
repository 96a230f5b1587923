#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "core/engine/model/all_steps.h"
#include "core/engine/runtime/step_program.h"
#include "core/io/simulated_card.h"
#include "core/platform/message_receiver.h"
#include "core/station/station.h"
#include "support/program_runner.h"
#include "support/settings_workplace.h"

namespace sheetline {
namespace {

using test::Eventually;

struct TCountingReceiver : TMessageReceiver {
  void Receive(int, std::uint16_t, std::int32_t) override { ++Received; }
  std::atomic<int> Received{0};
};

// One station in its own folder, its names file naming bit 1 differently from the
// other's, running a cut that waits for "Sheet in", switches "Knife down" and posts.
struct TOneStation {
  TOneStation(const test::TSettingsWorkplace& place, const std::string& name, const std::string& names)
      : Station(
            {.ErrorLog = false, .NamesFile = place.Folder.Write(name + "/ionames.txt", names), .PosNamesFile = ""}) {
    Station.Bits();
    Station.Programs()->LoadFromText(
        "Program: Cut start Begin, 1\n"
        "Label: Begin\n"
        "  CondAInpOn: Sheet in\n"
        "  DoAOutOn: Knife down\n"
        "  Post: 1 CutDone;0;0\n"
        "  Pause:\n");
    Station.Machine().Posts().TakePostMsg(1, 0x464, "CutDone", Done);
  }

  TSimulatedCard& Card() { return *Station.Machine().Simulated(); }

  std::shared_ptr<TCountingReceiver> Done = std::make_shared<TCountingReceiver>();
  TStation Station;
};

// Nothing of a station's running model is the process's: two stations side by side
// each run their own program on their own card, with their own names and messages.
TEST(TwoStations, EachRunsItsProgramWithoutTheOtherSeeingIt) {
  const test::TSettingsWorkplace place;
  TOneStation a(place, "a", "0 Start\r\n1 Sheet in\r\n2 Knife down\r\n");
  TOneStation b(place, "b", "0 Start\r\n1 Knife down\r\n2 Sheet in\r\n");
  ASSERT_NE(&a.Card(), &b.Card());
  for (TOneStation* one : {&a, &b}) {
    TStepProgram& cut = *one->Station.Programs()->FindProgram("Cut");
    cut.StartAndRun();
    // Waiting for "Sheet in".
    ASSERT_TRUE(Eventually([&] { return cut.GetCurrentIndex() == 2; }));
  }

  a.Card().SetInput(1, true);
  ASSERT_TRUE(Eventually([&] { return a.Done->Received == 1; }));
  EXPECT_TRUE(a.Card().GetBit(2));
  EXPECT_FALSE(b.Card().GetBit(1));
  EXPECT_FALSE(b.Card().GetBit(2));
  EXPECT_EQ(b.Done->Received, 0);
  EXPECT_EQ(b.Station.Programs()->FindProgram("Cut")->GetCurrentIndex(), 2);

  // The same names are other bits on the other station.
  b.Card().SetInput(2, true);
  ASSERT_TRUE(Eventually([&] { return b.Done->Received == 1; }));
  EXPECT_TRUE(b.Card().GetBit(1));
  EXPECT_EQ(a.Done->Received, 1);
}

}  // namespace
}  // namespace sheetline
