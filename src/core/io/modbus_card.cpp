/*
 * Keeps the card in memory and a Modbus server in step, with one poll thread doing the network
 * traffic while the station runs. SetBit changes the image and wakes that thread; Poll connects,
 * then repeats a cycle of output writes, input reads and counter reads. Link, Written and
 * CounterReadings have no lock: the destructor touches them only after it has joined the thread.
 * WakeMutex guards just the two flags that Wait looks at.
 */
#include "core/io/modbus_card.h"

#include <algorithm>

#include "core/platform/modbus_link.h"

namespace sheetline {
namespace {

using namespace std::chrono_literals;

constexpr auto kTimeout = 100ms;
constexpr auto kFirstPause = 100ms;
constexpr auto kLongestPause = 5000ms;

}  // namespace

// The mapped bits of one kind in runs of consecutive addresses: a request each.
std::vector<TModbusCard::TRun> TModbusCard::Runs(const TModbusMap& map, bool coils) {
  std::vector<int> bits;
  for (int bit = 0; bit < TModbusMap::kBits; ++bit) {
    const auto& place = map.Bits[static_cast<std::size_t>(bit)];
    if (place.Mapped && place.Coil == coils) bits.push_back(bit);
  }
  std::sort(bits.begin(), bits.end(), [&](int a, int b) {
    return map.Bits[static_cast<std::size_t>(a)].Address < map.Bits[static_cast<std::size_t>(b)].Address;
  });
  std::vector<TRun> runs;
  for (const int bit : bits) {
    const int address = map.Bits[static_cast<std::size_t>(bit)].Address;
    // With addresses 100, 101 and 105 the second bit joins the run at 100 (100 + 1 == 101) and the
    // third opens a new one (100 + 2 != 105). Two bits on the same address get separate runs.
    if (runs.empty() || runs.back().Address + static_cast<int>(runs.back().Bits.size()) != address)
      runs.push_back({address, {}});
    runs.back().Bits.push_back(bit);
  }
  return runs;
}

TModbusCard::TModbusCard(TModbusOptions options)
    : Options(std::move(options)),
      InputRuns(Runs(Options.Map, false)),
      CoilRuns(Runs(Options.Map, true)),
      Link(std::make_unique<TModbusLink>(Options.Host, Options.Port, Options.Unit, kTimeout)),
      Written(TModbusMap::kBits, -1),
      CounterReadings(TModbusMap::kCounters) {
  // Started last, when the members Poll uses have been built.
  Poller = std::thread([this] { Poll(); });
}

TModbusCard::~TModbusCard() {
  {
    const std::lock_guard lock(WakeMutex);
    Stopping = true;
  }
  Wake.notify_one();
  // From here on this thread alone uses the link, so the final write can't mix with a cycle.
  Poller.join();
  if (Link->Connected()) {
    // A bit given its own inversion as state comes to level 0: an inverted output is set to true,
    // a plain one to false.
    if (Options.OutputsOffAtEnd)
      for (int bit = 0; bit < TModbusMap::kBits; ++bit)
        if (Options.Map.Bits[static_cast<std::size_t>(bit)].Coil) TSimulatedCard::SetBit(bit, GetBitInverted(bit));
    WriteOutputs(true);
  }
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

void TModbusCard::Wait(std::chrono::milliseconds time) {
  std::unique_lock lock(WakeMutex);
  Wake.wait_for(lock, time, [this] { return Stopping || OutputsChanged; });
  // Cleared before the next cycle reads the outputs: a switch made during that cycle raises it
  // again and ends the next wait at once, so no change is left lying.
  OutputsChanged = false;
}

void TModbusCard::Poll() {
  const std::string link = "Modbus link to " + Options.Host + ":" + std::to_string(Options.Port);
  const auto tell = [this, &link](const std::string& what) {
    if (Options.LinkReport) Options.LinkReport(link + what);
  };
  // Failed attempts wait 100, 200, 400, 800, 1600, 3200 and then 5000 ms; an output switched
  // meanwhile cuts the wait short.
  auto pause = std::chrono::milliseconds(kFirstPause);
  bool down_told = false;
  bool rewrite = true;
  for (;;) {
    {
      const std::lock_guard lock(WakeMutex);
      if (Stopping) return;
    }
    if (!Link->Connected()) {
      std::string error;
      if (!Link->Connect(error)) {
        Up = false;
        if (!down_told) tell(" is down: " + error);
        down_told = true;
        Wait(pause);
        pause = std::min<std::chrono::milliseconds>(pause * 2, kLongestPause);
        continue;
      }
      if (down_told) tell(" is back");
      down_told = false;
      pause = kFirstPause;
      rewrite = true;
      Refused.clear();
    }
    if (!Cycle(rewrite)) {
      Up = false;
      if (!down_told) tell(" is lost: " + LinkError);
      down_told = true;
      continue;
    }
    Up = true;
    rewrite = false;
    Wait(Options.Poll);
  }
}

// Outputs first: on the link's return the machine gets the outputs as the programs
// left them before anything is read.
bool TModbusCard::Cycle(bool rewrite_all) { return WriteOutputs(rewrite_all) && ReadInputs() && ReadCounters(); }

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

bool TModbusCard::WriteOutputs(bool all) {
  std::string error;
  for (const TRun& run : CoilRuns) {
    std::vector<std::uint8_t> levels;
    bool changed = all;
    for (const int bit : run.Bits) {
      // A simulated output is the station's: the machine keeps what it was last given.
      const int written = Written[static_cast<std::size_t>(bit)];
      const int level = GetBitSimulated(bit) && written >= 0 ? written : (GetBit(bit) != GetBitInverted(bit)) ? 1 : 0;
      // One differing level sends the whole run. Written starts at -1, which no level equals, and
      // is updated only on success, so a refused run is sent again in the next cycle.
      changed = changed || level != written;
      levels.push_back(static_cast<std::uint8_t>(level));
    }
    if (!changed) continue;
    const bool done = Link->WriteCoils(run.Address, levels, error);
    if (!Request(done, error)) return false;
    if (done)
      for (std::size_t i = 0; i < run.Bits.size(); ++i) Written[static_cast<std::size_t>(run.Bits[i])] = levels[i];
  }
  if (Options.Map.WatchdogCoil) {
    WatchdogOn = !WatchdogOn;
    const bool done = Link->WriteCoils(*Options.Map.WatchdogCoil, {static_cast<std::uint8_t>(WatchdogOn)}, error);
    if (!Request(done, error)) return false;
  }
  return true;
}

bool TModbusCard::ReadInputs() {
  std::string error;
  std::vector<std::uint8_t> levels;
  for (const TRun& run : InputRuns) {
    const bool done = Link->ReadInputBits(run.Address, static_cast<int>(run.Bits.size()), levels, error);
    if (!Request(done, error)) return false;
    if (!done) continue;
    for (std::size_t i = 0; i < run.Bits.size(); ++i)
      if (!GetBitSimulated(run.Bits[i])) SetInput(run.Bits[i], levels[i] != 0);
  }
  return true;
}

bool TModbusCard::ReadCounters() {
  std::string error;
  std::vector<std::uint16_t> words;
  for (int counter = 1; counter <= TModbusMap::kCounters; ++counter) {
    const TModbusMap::TCounterPlace& place = Options.Map.Counters[static_cast<std::size_t>(counter - 1)];
    if (!place.Mapped) continue;
    const bool done = place.Holding ? Link->ReadHoldingRegisters(place.Address, 2, words, error)
                                    : Link->ReadInputRegisters(place.Address, 2, words, error);
    if (!Request(done, error)) return false;
    if (!done) continue;
    // Words 1 and 2 make 65538 with the high word first and 131073 with the low word first.
    const std::uint32_t raw =
        place.HighFirst ? (std::uint32_t{words[0]} << 16) | words[1] : (std::uint32_t{words[1]} << 16) | words[0];
    TCounterReading& last = CounterReadings[static_cast<std::size_t>(counter - 1)];
    const auto now = std::chrono::steady_clock::now();
    // The first reading only sets the starting point. Readings outlive a lost link, so pulses the
    // server counted meanwhile are added on its return. From 4294967294 to 3 is 5 pulses forward.
    if (last.Read) {
      // Through the 32-bit wrap as well: the difference is a signed count of pulses.
      const double pulses = static_cast<std::int32_t>(raw - last.Raw);
      const double seconds = std::chrono::duration<double>(now - last.At).count();
      MovePulses(counter, pulses);
      // The rate is for ReadSpeed alone: the pulses themselves are already in through MovePulses.
      if (seconds > 0) SetMeasuredRate(counter, pulses / seconds);
    }
    last = {true, raw, now};
  }
  return true;
}

}  // namespace sheetline
