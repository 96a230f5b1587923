#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/engine/model/all_steps.h"
#include "core/engine/runtime/step_program.h"
#include "core/io/io_bits.h"
#include "core/io/model/machine_model.h"
#include "core/io/simulated_card.h"
#include "core/station/model_choice.h"
#include "core/station/station.h"
#include "support/scripted_dialogs.h"
#include "support/settings_workplace.h"

namespace sheetline {
namespace {

const std::string kDemo = std::string(SOURCE_DIR) + "/examples/";

// Waits up to two seconds of wall time for `done`.
template <class TDone>
bool Within2s(TDone done) {
  for (int i = 0; i < 200 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return done();
}

// A model that does not read, or on a card that is a real machine, is told once and
// the station runs without it; the settings name the model when nothing else does.
TEST(StationModel, ARefusedModelIsToldOnceWithItsLineAndTheStationRunsWithoutIt) {
  const test::TSettingsWorkplace place;
  test::TCollectedMessages messages;
  const std::string model = place.WorkFile("bad.machine");
  test::WriteText(model, "axis Knife drive 8 travel 80 home 2\r\nreaction R when 2 on then \"Shet in\" on after 5\r\n");
  {
    TStation station({.ErrorLog = false, .NamesFile = kDemo + "ionames.txt", .MachineModel = model});
    EXPECT_EQ(station.Model(), nullptr);
    EXPECT_EQ(station.Model(), nullptr);
    EXPECT_TRUE(station.OwnCard());
  }
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_EQ(messages.Messages[0], "Machine model " + model + " not used, the simulated card answers nothing:\n" + model +
                                      ":2: unknown bit \"Shet in\"");
  messages.Messages.clear();
  std::unique_ptr<TModelCard> card;
  EXPECT_EQ(StartMachineModel(model, nullptr, nullptr, card), nullptr);
  EXPECT_EQ(messages.Messages, std::vector<std::string>{"Machine model " + model +
                                                        " not used, the simulated card answers nothing: the card is "
                                                        "a real machine (a driver library or a Modbus card)"});
  messages.Messages.clear();
  test::WriteText(place.WorkFile("sheetline.ini"), "[Card]\r\nMachineModel=" + kDemo + "sheetline.machine\r\n");
  TStation station({.DriverFromSettings = true, .ErrorLog = false, .NamesFile = kDemo + "ionames.txt"});
  ASSERT_NE(station.Model(), nullptr);
  EXPECT_EQ(station.Model()->FileName(), kDemo + "sheetline.machine");
  EXPECT_TRUE(messages.Messages.empty());
}

// A name the name file gives to several bits is refused alone and taken with a number of
// its own; a refusal tells twenty faults at most, then how many more there are.
TEST(StationModel, ANameOnSeveralBitsIsRefusedAndARefusalTellsTwentyFaultsAtMost) {
  const test::TSettingsWorkplace place;
  test::TCollectedMessages messages;
  const std::string names = place.WorkFile("ionames.txt");
  test::WriteText(names, "0 Start\n1 Sheet in\n2 Knife up\n3 Press up\n4 Encoder\n5 Guard\n6 Knife up\n7 Knife up\n");
  TSimulatedCard simulated;
  const TIoBits bits(simulated, names, "");
  const std::string model = place.WorkFile("names.machine");
  test::WriteText(model, "reaction A when \"Knife up\" on then 1 on after 5\n"
                         "reaction B when \"6 Knife up\" on then 1 off after 5\n");
  std::unique_ptr<TModelCard> card;
  EXPECT_EQ(StartMachineModel(model, &simulated, &bits, card), nullptr);
  EXPECT_EQ(messages.Messages, std::vector<std::string>{"Machine model " + model +
                                                        " not used, the simulated card answers nothing:\n" + model +
                                                        ":1: the name \"Knife up\" is on bits 2, 6 and 7: give its "
                                                        "number (\"2 Knife up\")"});
  messages.Messages.clear();
  std::string binary;
  for (int n = 0; n < 25; ++n) binary += "\x1b[2J\x01\n";
  test::WriteText(model, binary);
  EXPECT_EQ(StartMachineModel(model, &simulated, &bits, card), nullptr);
  ASSERT_EQ(messages.Messages.size(), 1u);
  const std::string& told = messages.Messages[0];
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 21);
  EXPECT_NE(told.find(model + ":20: a control character (byte 27)\nand 5 more"), std::string::npos) << told;
  EXPECT_EQ(told.find('\x1b'), std::string::npos);
}

// The demo's cut on its model; then with the sheet feed switched off (a sensor that
// never comes) the program waits on its line and stops at once when asked.
TEST(StationModel, TheDemosCutRunsOnItsModelAndASwitchedOffRuleLeavesItWaiting) {
  const test::TSettingsWorkplace place;
  test::TCollectedMessages messages;
  TStation station({.ErrorLog = false, .NamesFile = kDemo + "ionames.txt", .MachineModel = kDemo + "sheetline.machine"});
  station.Bits();
  const std::shared_ptr<TAllSteps>& steps = station.Programs();
  ASSERT_TRUE(steps->LoadFromFile(kDemo + "sheetline.prg"));
  TMachineModel* model = station.Model();
  ASSERT_NE(model, nullptr);
  TCardDriver& card = station.Machine().Card();
  steps->RestartAll();
  TStepProgram& cut = *steps->FindProgram("Cut");
  ASSERT_TRUE(Within2s([&] { return card.GetBit(1); })) << "the first sheet comes by itself";
  const double sheets = station.Machine().Simulated()->ReadCounter(2);
  cut.StartAndRun();
  EXPECT_TRUE(Within2s([&] { return card.GetBit(8); })) << "the knife goes down";
  EXPECT_TRUE(Within2s([&] { return !card.GetBit(8) && card.GetBit(2); })) << "and comes back up";
  // The next sheet comes in a while after the knife is up, and is counted then.
  EXPECT_TRUE(Within2s([&] { return station.Machine().Simulated()->ReadCounter(2) > sheets; }));
  ASSERT_TRUE(Within2s([&] { return card.GetBit(1); }));

  ASSERT_TRUE(model->SwitchRule("SheetFed", false));
  // The sheet leaves with the next cut and no other comes.
  steps->FindProgram("Cut")->StartAndRun();
  ASSERT_TRUE(Within2s([&] { return card.GetBit(2) && !card.GetBit(1) && !card.GetBit(8); }));
  int waiting_at = 0;
  while (steps->Line(waiting_at).GetKeyword() != "CondAInpOn") ++waiting_at;
  cut.StartAndRun();
  ASSERT_TRUE(Within2s([&] { return cut.GetCurrentIndex() == waiting_at; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(card.GetBit(8));
  EXPECT_FALSE(card.GetBit(1));
  EXPECT_EQ(cut.GetCurrentIndex(), waiting_at);
  const auto asked = std::chrono::steady_clock::now();
  steps->TerminateAll();
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(500));
  EXPECT_TRUE(messages.Messages.empty());
}

}  // namespace
}  // namespace sheetline
