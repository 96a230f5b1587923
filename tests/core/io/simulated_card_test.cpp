#include "core/io/simulated_card.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/platform/event.h"

namespace sheetline {
namespace {

using namespace std::chrono_literals;

TEST(SimulatedCard, BitsThroughTheirInversion) {
  TSimulatedCard card;
  card.SetBit(9, true);
  EXPECT_TRUE(card.GetBit(9));
  EXPECT_EQ(card.GetGate(1), 0b10);
  card.SetBitInverted(9, true);  // the output keeps its state
  EXPECT_TRUE(card.GetBit(9));
  card.SetInput(9, true);  // the machine drives the line high: an inverted bit reads off
  EXPECT_FALSE(card.GetBit(9));
  for (const int code : {0, 9, 5}) {
    card.SetBitFilter(3, code);
    EXPECT_EQ(card.GetBitFilter(3), code);
  }
  card.SetBitFilter(3, 12);  // no such code: kept as it was
  EXPECT_EQ(card.GetBitFilter(3), 5);
  EXPECT_TRUE(card.PossibleBitHWIRQ(7));
  EXPECT_FALSE(card.PossibleBitHWIRQ(8));
  card.SetBitHWIRQ(8, true);
  EXPECT_FALSE(card.GetBitHWIRQ(8));
  card.SetGateSimulatedBits(0, 0b101);
  EXPECT_TRUE(card.GetBitSimulated(2));
  EXPECT_FALSE(card.GetBitSimulated(1));
  EXPECT_FALSE(card.GetBit(48));
  EXPECT_EQ(card.GetGate(6), 0);
}

TEST(SimulatedCard, Counters) {
  TSimulatedCard card;
  card.MovePulses(1, 100);
  EXPECT_EQ(card.ReadCounter(1), 100);
  card.SetMultiplier(1, 0.5);
  EXPECT_EQ(card.ReadCounter(1), 50);
  card.SetDirectionInverse(1, true);
  EXPECT_EQ(card.ReadCounter(1), -50);
  card.MovePulses(1, -20);
  EXPECT_EQ(card.ReadCounter(1), -40);
  EXPECT_EQ(card.ReadTotalCounter(1), 60);  // every pulse, whichever way
  card.SetCounter(1, 7);
  card.MovePulses(1, 2);
  EXPECT_EQ(card.ReadCounter(1), 6);
  card.EnableCounter(1, false);
  card.MovePulses(1, 100);
  EXPECT_EQ(card.ReadCounter(1), 6);
  card.Reset();  // counts and settings are lost
  EXPECT_EQ(card.ReadCounter(1), 0);
  card.MovePulses(1, 3);
  EXPECT_EQ(card.ReadCounter(1), 3);
  EXPECT_EQ(card.ReadCounter(0), 0);
  EXPECT_EQ(card.ReadCounter(9), 0);
  card.SetSpeedMultiplier(2, 2);
  card.SetPulseRate(2, 1000);
  EXPECT_EQ(card.ReadSpeed(2), 2000);
  std::this_thread::sleep_for(20ms);
  EXPECT_GT(card.ReadCounter(2), 10);
}

TEST(SimulatedCard, WaitsEndWithTheBitOrTheEvent) {
  TSimulatedCard card;
  TEvent event("ProgramTestEvent");
  std::thread machine([&] {
    std::this_thread::sleep_for(10ms);
    card.SetInput(4, true);
  });
  EXPECT_EQ(card.WaitBit(4, true, -1, event.Handle()), 0);
  machine.join();
  EXPECT_EQ(card.WaitBit(4, true, -1, event.Handle()), 0);  // already on: at once
  std::thread pauser([&] {
    std::this_thread::sleep_for(10ms);
    event.Set();
  });
  EXPECT_EQ(card.WaitBit(4, false, -1, event.Handle()), 1);
  pauser.join();
  EXPECT_EQ(card.WaitBit(4, false, 5, -1), 1);  // the time ran out

  // With the event set, a card that misses it still waits out its time; one that
  // heeds it returns long before.
  event.Set();
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(card.WaitBit(4, false, 10000, event.Handle()), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "the event ended it";
  card.Faults.WaitsIgnoreEvent = true;
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(card.WaitBit(4, false, 50, event.Handle()), 1);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms) << "only the time-out ended it";
  card.Faults.Dead = true;
  card.SetBit(5, true);
  EXPECT_FALSE(card.GetBit(5));
}

}  // namespace
}  // namespace sheetline
