#include "core/io/modbus_card.h"

#include <algorithm>

namespace sheetline {
namespace {

using namespace std::chrono_literals;

constexpr auto kTimeout = 100ms;
constexpr auto kFirstPause = 100ms;
constexpr auto kLongestPause = 5000ms;
// How long the poll thread looks for the output a program switches on an input's change
// before it sleeps.
constexpr auto kReactionWatch = 100us;

// The unit a place is on: the map's, else the card's own.
int UnitOf(int place_unit, int card_unit) { return place_unit ? place_unit : card_unit; }

}  // namespace

// The mapped bits of one kind in runs of consecutive addresses of one unit: a request
// each, unit after unit.
std::vector<TModbusCard::TRun> TModbusCard::Runs(const TModbusMap& map, int unit, bool coils) {
  std::vector<int> bits;
  for (int bit = 0; bit < TModbusMap::kBits; ++bit) {
    const auto& place = map.Bits[static_cast<std::size_t>(bit)];
    if (place.Mapped && place.Coil == coils) bits.push_back(bit);
  }
  const auto where = [&](int bit) {
    const auto& place = map.Bits[static_cast<std::size_t>(bit)];
    return std::pair(UnitOf(place.Unit, unit), place.Address);
  };
  std::sort(bits.begin(), bits.end(), [&](int a, int b) { return where(a) < where(b); });
  std::vector<TRun> runs;
  for (const int bit : bits) {
    const auto [bit_unit, address] = where(bit);
    if (runs.empty() || runs.back().Unit != bit_unit ||
        runs.back().Address + static_cast<int>(runs.back().Bits.size()) != address)
      runs.push_back({bit_unit, address, {}});
    runs.back().Bits.push_back(bit);
  }
  return runs;
}

std::string TModbusCard::LinkName() const {
  if (!Options.Serial.Device.empty()) return "Modbus link on " + Options.Serial.Device;
  return "Modbus link to " + Options.Host + ":" + std::to_string(Options.Port);
}

TModbusCard::TModbusCard(TModbusOptions options)
    : Options(std::move(options)),
      InputRuns(Runs(Options.Map, Options.Unit, false)),
      CoilRuns(Runs(Options.Map, Options.Unit, true)),
      Link(Options.Serial.Device.empty()
               ? std::make_unique<TModbusLink>(Options.Host, Options.Port, Options.Unit, kTimeout)
               : std::make_unique<TModbusLink>(Options.Serial, Options.Unit, kTimeout)),
      Written(TModbusMap::kBits, -1),
      InputsRead(TModbusMap::kBits, -1),
      CounterReadings(TModbusMap::kCounters) {
  Poller = std::thread([this] { Poll(); });
}

// Every end of the station comes here: the machine is left with its outputs off, or as
// the programs left them, even when the link was down just then (one try at it).
TModbusCard::~TModbusCard() {
  {
    const std::lock_guard lock(WakeMutex);
    Stopping = true;
  }
  Wake.notify_one();
  Poller.join();
  std::string error;
  if (Link->Connected() || Link->Connect(error))
    WriteOutputs(Options.OutputsOffAtEnd ? TOutputs::AllOff : TOutputs::All);
  Link->Close();
}

void TModbusCard::SetBit(int bit, bool on) {
  // The image changes before the flag is raised, so the poll thread, once it sees the flag, finds
  // the new level.
  TSimulatedCard::SetBit(bit, on);
  if (bit < 0 || bit >= TModbusMap::kBits || !Options.Map.Bits[static_cast<std::size_t>(bit)].Coil) return;
  {
    const std::lock_guard lock(WakeMutex);
    OutputsChanged = true;
  }
  Wake.notify_one();
}

bool TModbusCard::BitTrusted(int bit) {
  if (bit < 0 || bit >= TModbusMap::kBits || !Options.Map.Bits[static_cast<std::size_t>(bit)].Mapped) return true;
  return Up.load() || GetBitSimulated(bit);
}

// False when the station ends.
bool TModbusCard::Wait(TClock::time_point until, bool outputs_too) {
  std::unique_lock lock(WakeMutex);
  Wake.wait_until(lock, until, [&] { return Stopping || (outputs_too && OutputsChanged); });
  if (outputs_too) OutputsChanged = false;
  return !Stopping;
}

// The inputs and counters are read once every poll period, on a clock of their own:
// an output that a step switches is written at once, alone, and moves no read. A
// failed connect or cycle closes the link and waits before the next connect, longer
// each time until a cycle is answered whole; a step's output waits for that too (it
// is written as soon as the link stands again).
void TModbusCard::Poll() {
  const std::string link = LinkName();
  auto pause = std::chrono::milliseconds(kFirstPause);
  bool down_told = false;
  bool rewrite = true;
  TClock::time_point next_read = TClock::now();
  for (;;) {
    std::string failure;
    if (!Link->Connected()) {
      rewrite = true;
      if (!Link->Connect(failure)) failure = " is down: " + failure;
    }
    if (failure.empty()) {
      const bool reading = TClock::now() >= next_read;
      if (reading ? Cycle(rewrite) : WriteOutputs(TOutputs::Changed)) {
        if (reading) next_read = std::max(next_read + Options.Poll, TClock::now());
        rewrite = false;
        pause = kFirstPause;
        if (!Up) {
          Up = true;
          if (down_told && Options.LinkReport) Options.LinkReport(link + " is back");
          down_told = false;
        }
        if (!Wait(next_read, true)) return;
        continue;
      }
      failure = " is lost: " + LinkError;
    }
    Up = false;
    Link->Close();
    if (!down_told) {
      if (Options.LinkReport) Options.LinkReport(link + failure);
      // Told again once the link is back.
      Refused.clear();
    }
    down_told = true;
    if (!Wait(TClock::now() + pause, false)) return;
    pause = std::min<std::chrono::milliseconds>(pause * 2, kLongestPause);
    next_read = TClock::now();
  }
}

// A program waiting for an input that changed switches its output some microseconds
// later: looked for here, it is written at once, as a plain client would write it,
// instead of after this thread's own wake-up (as long again) and the counters' read.
bool TModbusCard::WatchForReaction() {
  for (const auto until = TClock::now() + kReactionWatch; TClock::now() < until; std::this_thread::yield())
    if (OutputsChanged.exchange(false)) return true;
  return false;
}

// Outputs first: on the link's return the machine gets the outputs as the programs
// left them before anything is read. The watchdog moves once a poll period.
bool TModbusCard::Cycle(bool rewrite_all) {
  if (!WriteOutputs(rewrite_all ? TOutputs::All : TOutputs::Changed)) return false;
  if (Options.Map.WatchdogCoil) {
    WatchdogOn = !WatchdogOn;
    std::string error;
    Link->UseUnit(UnitOf(Options.Map.WatchdogUnit, Options.Unit));
    const bool done = Link->WriteCoils(*Options.Map.WatchdogCoil, {static_cast<std::uint8_t>(WatchdogOn)}, error);
    if (!Request(done, error)) return false;
  }
  if (!ReadInputs()) return false;
  if (InputsMoved && WatchForReaction() && !WriteOutputs(TOutputs::Changed)) return false;
  return ReadCounters();
}

// True means the cycle may go on, not that the request succeeded: callers look at `done` again
// before they use an answer.
bool TModbusCard::Request(bool done, const std::string& error) {
  if (done) return true;
  if (Link->NetworkFailed()) {
    LinkError = error;
    return false;
  }
  // A refused request is told once while the link stands; nothing is taken from it.
  if (Refused.insert(error).second && Options.AnswerReport) Options.AnswerReport(error);
  return true;
}

bool TModbusCard::WriteOutputs(TOutputs which) {
  std::string error;
  for (const TRun& run : CoilRuns) {
    std::vector<std::uint8_t> levels;
    bool changed = which != TOutputs::Changed;
    for (const int bit : run.Bits) {
      // A simulated output is the station's: the machine keeps what it was last given.
      const int written = Written[static_cast<std::size_t>(bit)];
      const int level = which == TOutputs::AllOff                 ? 0
                        : GetBitSimulated(bit) && written >= 0   ? written
                        : (GetBit(bit) != GetBitInverted(bit)) ? 1
                                                                 : 0;
      changed = changed || level != written;
      levels.push_back(static_cast<std::uint8_t>(level));
    }
    if (!changed) continue;
    Link->UseUnit(run.Unit);
    const bool done = Link->WriteCoils(run.Address, levels, error);
    if (!Request(done, error)) return false;
    if (done)
      for (std::size_t i = 0; i < run.Bits.size(); ++i) Written[static_cast<std::size_t>(run.Bits[i])] = levels[i];
  }
  return true;
}

bool TModbusCard::ReadInputs() {
  std::string error;
  std::vector<std::uint8_t> levels;
  InputsMoved = false;
  for (const TRun& run : InputRuns) {
    Link->UseUnit(run.Unit);
    const bool done = Link->ReadInputBits(run.Address, static_cast<int>(run.Bits.size()), levels, error);
    if (!Request(done, error)) return false;
    if (!done) continue;
    for (std::size_t i = 0; i < run.Bits.size(); ++i) {
      int& read = InputsRead[static_cast<std::size_t>(run.Bits[i])];
      InputsMoved = InputsMoved || read != levels[i];
      read = levels[i];
      if (!GetBitSimulated(run.Bits[i])) SetInput(run.Bits[i], levels[i] != 0);
    }
  }
  return true;
}

bool TModbusCard::ReadCounters() {
  std::string error;
  std::vector<std::uint16_t> words;
  for (int counter = 1; counter <= TModbusMap::kCounters; ++counter) {
    const TModbusMap::TCounterPlace& place = Options.Map.Counters[static_cast<std::size_t>(counter - 1)];
    if (!place.Mapped) continue;
    Link->UseUnit(UnitOf(place.Unit, Options.Unit));
    const bool done = place.Holding ? Link->ReadHoldingRegisters(place.Address, 2, words, error)
                                    : Link->ReadInputRegisters(place.Address, 2, words, error);
    if (!Request(done, error)) return false;
    if (!done) continue;
    const std::uint32_t raw =
        place.HighFirst ? (std::uint32_t{words[0]} << 16) | words[1] : (std::uint32_t{words[1]} << 16) | words[0];
    TCounterReading& last = CounterReadings[static_cast<std::size_t>(counter - 1)];
    const auto now = std::chrono::steady_clock::now();
    if (last.Read) {
      // Through the 32-bit wrap as well: the difference is a signed count of pulses.
      const double pulses = static_cast<std::int32_t>(raw - last.Raw);
      const double seconds = std::chrono::duration<double>(now - last.At).count();
      MovePulses(counter, pulses);
      if (seconds > 0) SetMeasuredRate(counter, pulses / seconds);
    }
    last = {true, raw, now};
  }
  return true;
}

}  // namespace sheetline
