/*
 * Keeps a card's bits and counters in memory, guarded by one mutex. Every change of a bit's level
 * goes through SetLevelLocked, which publishes the state, tells the recorder and the watchers, and
 * collects the waiters to wake; its callers finish with UnlockAndWake. Counters have no thread of
 * their own: their pulses are worked out from the time passed whenever one is touched. While
 * Faults.Dead is set, reads of bits and counters give 0 or false and SetBit does nothing, but
 * SetInput and MovePulses still work.
 */
#include "core/io/simulated_card.h"

#include <algorithm>
#include <cmath>

#include "core/engine/trace/trace_recorder.h"

namespace sheetline {
namespace {

constexpr int kInterruptBits = 8;

}  // namespace

void TSimulatedCard::Reset() {
  std::lock_guard lock(Mutex);
  // Only the counters start afresh; bits, watchers and waiters stay as they are.
  for (TCounter& counter : Counters) counter = TCounter();
}

// The pointer may be used only while Mutex is held. Bringing the counter up to now first means
// that a new rate or a stop counts from this moment and not backwards.
TSimulatedCard::TCounter* TSimulatedCard::CounterLocked(int counter) {
  if (counter < 1 || counter > kCounters) return nullptr;
  TCounter& found = Counters[static_cast<std::size_t>(counter - 1)];
  Advance(found);
  return &found;
}

void TSimulatedCard::Advance(TCounter& counter) {
  const auto now = std::chrono::steady_clock::now();
  // At 200 pulses a second, half a second adds 100; at -200 it takes 100 from Pulses but still
  // adds 100 to TotalPulses. A measured rate adds nothing here.
  if (counter.Rate != 0 && counter.Enabled && !counter.RateMeasured) {
    const double pulses = counter.Rate * std::chrono::duration<double>(now - counter.RateSince).count();
    counter.Pulses += pulses;
    counter.TotalPulses += std::fabs(pulses);
  }
  // Moved on even when nothing was added; otherwise the time a counter stood disabled would be
  // counted once it is enabled.
  counter.RateSince = now;
}

// Read without the lock: a program polling an input in its loop reads it at every
// round, and the states are written as one word under the lock.
bool TSimulatedCard::GetBit(int bit) {
  return !Faults.Dead && ValidBit(bit) && ((States.load(std::memory_order_acquire) >> bit) & 1);
}

// The caller holds Mutex and has checked the bit.
void TSimulatedCard::SetLevelLocked(int bit, bool level) {
  const bool was = StateLocked(bit);
  Bits[static_cast<std::size_t>(bit)].Level = level;
  const bool state = StateLocked(bit);
  const std::uint64_t mask = std::uint64_t{1} << bit;
  const std::uint64_t states = States.load(std::memory_order_relaxed);
  // A plain load and store are enough, as all writers hold the lock. The release pairs with the
  // acquire in GetBit.
  States.store(state ? states | mask : states & ~mask, std::memory_order_release);
  // Under the card's lock, so that the records of a bit are in the order of its changes.
  if (Recorder && state != was) Recorder->Record(TTraceKind::Bit, bit, state);
  // Both watchers are called with Mutex held, so BitChanged must not call a method of this card
  // that locks it.
  if (Watcher && state != was) Watcher->BitChanged(bit, state);
  if (ModelWatcher && state != was) ModelWatcher->BitChanged(bit, state);
  // A waiter to wake is taken off the list here, by the thread that holds the lock
  // anyway: the woken thread goes on without waiting for it.
  std::erase_if(Waiters, [&](const TWaiter& waiter) {
    if (waiter.Bit != bit || waiter.On != state) return false;
    Woken.push_back(waiter.Wake);
    return true;
  });
}

// Woken is shared, so it is emptied before the lock goes. The events are set after that, so that a
// woken thread does not run into a lock still held.
void TSimulatedCard::UnlockAndWake(std::unique_lock<std::mutex>& lock) {
  std::vector<TEvent*> woken;
  woken.swap(Woken);
  lock.unlock();
  for (TEvent* wake : woken) wake->Set();
}

void TSimulatedCard::SetBit(int bit, bool on) {
  std::unique_lock lock(Mutex);
  if (Faults.Dead || !ValidBit(bit)) return;
  // On an inverted bit, switching on gives a low level.
  SetLevelLocked(bit, on != Bits[static_cast<std::size_t>(bit)].Inverted);
  UnlockAndWake(lock);
}

bool TSimulatedCard::WatchBits(TBitWatcher* watcher) {
  std::lock_guard lock(Mutex);
  Watcher = watcher;
  return true;
}

bool TSimulatedCard::TraceBits(TTraceRecorder* recorder) {
  std::lock_guard lock(Mutex);
  Recorder = recorder;
  // The state of every bit is recorded first, under the same lock, so that the changes that follow
  // have a starting point.
  if (Recorder)
    for (int bit = 0; bit < kBits; ++bit) Recorder->Record(TTraceKind::Bit, bit, StateLocked(bit));
  return true;
}

void TSimulatedCard::ListenToBits(TBitWatcher* listener) {
  std::lock_guard lock(Mutex);
  ModelWatcher = listener;
}

void TSimulatedCard::SetInput(int bit, bool level) {
  std::unique_lock lock(Mutex);
  // The level is set as it is, without regard to the inversion that SetBit allows for.
  if (ValidBit(bit)) SetLevelLocked(bit, level);
  UnlockAndWake(lock);
}

int TSimulatedCard::GetGate(int gate) {
  std::lock_guard lock(Mutex);
  if (Faults.Dead || gate < 0 || gate >= kBits / 8) return 0;
  int value = 0;
  // Bit gate * 8 goes lowest: for gate 1 with bits 8 and 10 on, the value is 1 + 4 = 5.
  for (int j = 0; j < 8; ++j)
    if (StateLocked(gate * 8 + j)) value |= 1 << j;
  return value;
}

bool TSimulatedCard::GetBitInverted(int bit) {
  std::lock_guard lock(Mutex);
  return !Faults.Dead && ValidBit(bit) && Bits[static_cast<std::size_t>(bit)].Inverted;
}

void TSimulatedCard::SetBitInverted(int bit, bool inverted) {
  std::unique_lock lock(Mutex);
  if (Faults.Dead || !ValidBit(bit)) return;
  // The output keeps its state: the level turns over with the inversion.
  TBit& entry = Bits[static_cast<std::size_t>(bit)];
  // Read before Inverted changes, since the state depends on it.
  const bool state = StateLocked(bit);
  entry.Inverted = inverted;
  SetLevelLocked(bit, state != inverted);
  UnlockAndWake(lock);
}

bool TSimulatedCard::GetBitSimulated(int bit) {
  std::lock_guard lock(Mutex);
  return !Faults.Dead && ValidBit(bit) && Bits[static_cast<std::size_t>(bit)].Simulated;
}

void TSimulatedCard::SetBitSimulated(int bit, bool simulated) {
  std::lock_guard lock(Mutex);
  if (!Faults.Dead && ValidBit(bit)) Bits[static_cast<std::size_t>(bit)].Simulated = simulated;
}

void TSimulatedCard::SetGateSimulatedBits(int gate, int bits) {
  std::lock_guard lock(Mutex);
  if (Faults.Dead || gate < 0 || gate >= kBits / 8) return;
  for (int j = 0; j < 8; ++j) Bits[static_cast<std::size_t>(gate * 8 + j)].Simulated = (bits >> j) & 1;
}

int TSimulatedCard::GetBitFilter(int bit) {
  std::lock_guard lock(Mutex);
  return (!Faults.Dead && ValidBit(bit)) ? Bits[static_cast<std::size_t>(bit)].Filter : 0;
}

void TSimulatedCard::SetBitFilter(int bit, int code) {
  std::lock_guard lock(Mutex);
  // A code outside 0 to 9 is ignored and the former filter stays.
  if (!Faults.Dead && ValidBit(bit) && code >= 0 && code <= 9) Bits[static_cast<std::size_t>(bit)].Filter = code;
}

bool TSimulatedCard::PossibleBitHWIRQ(int bit) { return bit >= 0 && bit < kInterruptBits; }

bool TSimulatedCard::GetBitHWIRQ(int bit) {
  std::lock_guard lock(Mutex);
  return !Faults.Dead && ValidBit(bit) && Bits[static_cast<std::size_t>(bit)].Interrupt;
}

void TSimulatedCard::SetBitHWIRQ(int bit, bool on) {
  std::lock_guard lock(Mutex);
  if (!Faults.Dead && PossibleBitHWIRQ(bit)) Bits[static_cast<std::size_t>(bit)].Interrupt = on;
}

// Gives 0 when the bit is or comes into the wanted state, and 1 when the wait ends in any other
// way.
int TSimulatedCard::WaitBit(int bit, bool on, int timeout_ms, int event_fd) {
  // One event per waiting thread, made once: a wait is on the path of every reaction.
  thread_local TEvent wake("SimulatedCardWait");
  {
    std::lock_guard lock(Mutex);
    // Checked and put on the list under one lock; a change between the two would otherwise be
    // missed.
    if (!Faults.Dead && ValidBit(bit) && StateLocked(bit) == on) return 0;
    Waiters.push_back({bit, on, &wake});
  }
  if (wake.WaitWith(Faults.WaitsIgnoreEvent ? -1 : event_fd, timeout_ms) == TEvent::TWake::Event) return 0;
  std::unique_lock lock(Mutex);
  // Nothing left to erase means that SetLevelLocked has already moved this waiter to Woken.
  const bool taken = std::erase_if(Waiters, [&](const TWaiter& w) { return w.Wake == &wake; }) == 0;
  lock.unlock();
  if (!taken) return 1;
  // A change took it off the list as the wait ended: the bit came, and its wake is on
  // its way; taken now, it does not end the next wait.
  wake.Wait(-1);
  return 0;
}

double TSimulatedCard::ReadCounter(int counter) {
  std::lock_guard lock(Mutex);
  const TCounter* found = Faults.Dead ? nullptr : CounterLocked(counter);
  if (!found) return 0;
  const double sign = found->Inverse ? -1 : 1;
  // With Base 100, PulsesAtBase 40, Pulses 60, a multiplier of 0.5 and Inverse set, this is 100 -
  // 20 * 0.5 = 90.
  return found->Base + (found->Pulses - found->PulsesAtBase) * found->Multiplier * sign;
}

double TSimulatedCard::ReadTotalCounter(int counter) {
  std::lock_guard lock(Mutex);
  const TCounter* found = Faults.Dead ? nullptr : CounterLocked(counter);
  // Neither Base nor the direction plays a part, so SetCounter leaves the total alone.
  return found ? found->TotalPulses * found->Multiplier : 0;
}

double TSimulatedCard::ReadSpeed(int counter) {
  std::lock_guard lock(Mutex);
  const TCounter* found = Faults.Dead ? nullptr : CounterLocked(counter);
  if (!found || !found->Enabled) return 0;
  return found->Rate * found->SpeedMultiplier * (found->Inverse ? -1 : 1);
}

// The change runs under the lock on a counter brought up to now, so it must not call a method that
// locks again.
template <class TChange>
void TSimulatedCard::ChangeCounter(int counter, TChange change) {
  std::lock_guard lock(Mutex);
  if (TCounter* found = Faults.Dead ? nullptr : CounterLocked(counter)) change(*found);
}

void TSimulatedCard::SetCounter(int counter, double value) {
  ChangeCounter(counter, [&](TCounter& found) {
    found.Base = value;
    // Pulses runs on; only the point it is measured from moves, so the next reading starts at the
    // value given.
    found.PulsesAtBase = found.Pulses;
  });
}

void TSimulatedCard::SetMultiplier(int counter, double multiplier) {
  ChangeCounter(counter, [&](TCounter& found) { found.Multiplier = multiplier; });
}

void TSimulatedCard::SetSpeedMultiplier(int counter, double multiplier) {
  ChangeCounter(counter, [&](TCounter& found) { found.SpeedMultiplier = multiplier; });
}

void TSimulatedCard::SetDirectionInverse(int counter, bool inverse) {
  ChangeCounter(counter, [&](TCounter& found) { found.Inverse = inverse; });
}

void TSimulatedCard::EnableCounter(int counter, bool enable) {
  ChangeCounter(counter, [&](TCounter& found) { found.Enabled = enable; });
}

void TSimulatedCard::SetSpeed(int counter, double speed) {
  // The inverse of ReadSpeed: a speed of 50 with a multiplier of 0.5 is a rate of 100. A
  // multiplier of 0 gives rate 0 instead of a division by it.
  ChangeCounter(counter,
                [&](TCounter& found) { found.Rate = found.SpeedMultiplier != 0 ? speed / found.SpeedMultiplier : 0; });
}

void TSimulatedCard::SetCounterSimulated(int counter, bool simulated) {
  ChangeCounter(counter, [&](TCounter& found) { found.Simulated = simulated; });
}

void TSimulatedCard::MovePulses(int counter, double pulses) {
  std::lock_guard lock(Mutex);
  TCounter* found = CounterLocked(counter);
  // Pulses sent to a disabled counter are dropped, not kept for later.
  if (!found || !found->Enabled) return;
  found->Pulses += pulses;
  found->TotalPulses += std::fabs(pulses);
}

void TSimulatedCard::SetPulseRate(int counter, double pulses_per_second) {
  std::lock_guard lock(Mutex);
  if (TCounter* found = CounterLocked(counter)) {
    found->Rate = pulses_per_second;
    // From now on Advance makes pulses from this rate.
    found->RateMeasured = false;
  }
}

void TSimulatedCard::SetMeasuredRate(int counter, double pulses_per_second) {
  std::lock_guard lock(Mutex);
  if (TCounter* found = CounterLocked(counter)) {
    found->Rate = pulses_per_second;
    // The rate now serves ReadSpeed alone; the pulses themselves have to come through MovePulses,
    // or they would be counted twice.
    found->RateMeasured = true;
  }
}

}  // namespace sheetline
