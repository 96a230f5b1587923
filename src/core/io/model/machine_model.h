#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/io/model/machine_model_file.h"
#include "core/io/simulated_card.h"
#include "core/platform/clock.h"

namespace sheetline {

// What the model drives and hears: the machine's side of a card. The rules know only
// this, never the kind of card behind it.
class TModelCard {
 public:
  static constexpr int kBits = TSimulatedCard::kBits;

  virtual ~TModelCard() = default;
  virtual bool State(int bit) = 0;
  virtual void Drive(int bit, bool on) = 0;
  virtual void SetRate(int counter, double pulses_per_second) = 0;
  virtual void MovePulses(int counter, double pulses) = 0;
  // Every change of a bit's state from now on, whoever made it; none stops it.
  virtual void Listen(TBitWatcher* listener) = 0;
};

// The simulated card of the station as the model's card.
class TSimulatedModelCard final : public TModelCard {
 public:
  explicit TSimulatedModelCard(TSimulatedCard& card) : Card(card) {}
  bool State(int bit) override { return Card.GetBit(bit); }
  void Drive(int bit, bool on) override { Card.SetBit(bit, on); }
  void SetRate(int counter, double pulses_per_second) override {
    Card.SetCounterSimulated(counter, true);
    Card.SetPulseRate(counter, pulses_per_second);
  }
  void MovePulses(int counter, double pulses) override { Card.MovePulses(counter, pulses); }
  void Listen(TBitWatcher* listener) override { Card.ListenToBits(listener); }

 private:
  TSimulatedCard& Card;
};

// What a rule does now, as the "Machine" window shows it.
enum class TRuleStatus { Idle, Pending, Travelling, AtHome, AtFar, Stopped, Running, SwitchedOff };

struct TRuleView {
  std::string Name;
  TRuleKind Kind = TRuleKind::Reaction;
  int Line = 0;
  bool On = true;
  TRuleStatus Status = TRuleStatus::Idle;
  // An axis's place from home (0) to its far end (1).
  double Place = 0;
};

// The machine answering the card: its rules run on a thread of their own, on absolute
// deadlines from the clock, from the changes of the bits the card tells as they happen.
// A change of a bit the model drives that the model did not make (the operator's box,
// a test's input) forces that bit: the model leaves it as it was put until it is
// released, and then puts it where its rules have it.
//
// Locks: the rules' state, then the card's lock, then the queue of changes (taken by the
// card's listener); the thread waits with the queue's lock only.
class TMachineModel final : private TBitWatcher {
 public:
  using TTime = TStationClock::TTime;
  // Told on the model's thread after each change the model made: the bit, its state,
  // when it was due and when it was made.
  using TEdgeObserver = std::function<void(int bit, bool on, TTime due, TTime made)>;

  // `priority` (1 to 99) runs the rules at that real-time priority, as the programs
  // that react to inputs do; 0, or where the process may not, at normal priority.
  TMachineModel(TModelCard& card, std::vector<TModelRule> rules, std::string file_name, TStationClock& clock = WallClock(),
                TEdgeObserver edges = nullptr, int priority = 0);
  // Stops the rules; the bits stay as they are, the counters stop.
  ~TMachineModel() override;
  TMachineModel(const TMachineModel&) = delete;
  TMachineModel& operator=(const TMachineModel&) = delete;

  const std::string& FileName() const { return File; }
  std::vector<TRuleView> Rules() const;
  // A fault: a rule switched off does nothing (an axis sticks where it is, a pending
  // reaction is dropped) until it is switched on again. False for no such rule.
  bool SwitchRule(const std::string& name, bool on);
  // Whether a rule sets the bit, and whether the bit is forced now.
  bool Drives(int bit) const { return ValidBit(bit) && DrivenBits[static_cast<std::size_t>(bit)]; }
  bool Forced(int bit) const;
  // The bit back to the model; Release(-1) releases every forced bit.
  void Release(int bit);
  // Returns once the thread has run a round begun after the call, with the clock's time
  // then, and found no change left to take in: for a clock that tests move by hand.
  void Settle();

 private:
  struct TChange {
    int Bit;
    bool State;
    bool Outside;
    TTime At;
  };
  struct TRun {
    TModelRule Rule;
    bool On = true;
    // The next thing due: a reaction's effect, an axis's arrival, a source's switch.
    TTime Due = TTime::max();
    bool DueLevel = true;
    // An axis: its place in milliseconds from home at `Since`, and where it goes
    // (+1 to the far end, -1 home, 0 not moving).
    double Place = 0;
    int Direction = 0;
    TTime Since{};
    // A source: when its present round began.
    TTime RoundStart{};
  };

  static bool ValidBit(int bit) { return bit >= 0 && bit < TModelCard::kBits; }
  void BitChanged(int bit, bool state) override;
  void Run();
  void Start();
  // A rule as its bits have it at `now`, a source's round beginning at `round`.
  void Resume(TRun& run, TTime now, TTime round);
  void Take(const TChange& change);
  void Fire(TRun& run, TTime now);
  void MoveAxis(TRun& run, TTime at);
  void StartCounter(TRun& run);
  void DriveBit(int bit, bool on);
  TTime NextDue() const;

  TModelCard& Card;
  TStationClock& Clock;
  const std::string File;
  const TEdgeObserver Edges;
  const int Priority;
  std::array<bool, TModelCard::kBits> DrivenBits{};

  mutable std::mutex StateMutex;
  std::vector<TRun> Runs;
  // The rules that read each bit.
  std::array<std::vector<std::size_t>, TModelCard::kBits> Readers;
  // Each bit's state as the card told it last, where the model would have its driven
  // bits, and which of those are forced.
  std::array<bool, TModelCard::kBits> Known{};
  std::array<bool, TModelCard::kBits> Intended{};
  std::array<bool, TModelCard::kBits> ForcedBits{};
  std::uint32_t JitterState = 1;

  std::mutex QueueMutex;
  std::condition_variable Wake;
  std::vector<TChange> Changes;
  bool Woken = false;
  // Set under the queue's lock; read without it between the edges of a round.
  std::atomic<bool> Stopping = false;
  // Rounds that ended settled since a Settle asked for one.
  bool SettleAsked = false;
  std::uint64_t SettledRounds = 0;
  std::condition_variable Settled;

  std::thread Thread;
};

}  // namespace sheetline
