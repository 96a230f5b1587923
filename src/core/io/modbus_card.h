#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/io/modbus_map.h"
#include "core/io/simulated_card.h"
#include "core/platform/modbus_link.h"

namespace sheetline {

struct TModbusOptions {
  std::string Host;
  int Port = 502;
  // A serial line instead of a TCP server (Modbus RTU) when its device is given.
  TSerialLine Serial;
  // The unit of every place the map gives none.
  int Unit = 1;
  TModbusMap Map;
  std::chrono::milliseconds Poll{5};
  // The outputs as the station ends: all off, or kept as the programs left them.
  bool OutputsOffAtEnd = true;
  // Told of the link's loss and return ("ce") and of refused requests ("me").
  std::function<void(const std::string&)> LinkReport;
  std::function<void(const std::string&)> AnswerReport;
};

// A card whose bits and counters live on a Modbus/TCP server, or on the units of a
// serial bus (Modbus RTU), one request after the other (remote I/O). The card in
// memory is the station's image of the machine: steps read and wait on it as on the
// simulated card. A poll thread reads the mapped inputs and counters into it every
// poll period, waking waiting programs on a change, and writes the outputs the steps
// switched at once, all changes in one request per run of coils. A link that fails
// (lost, refused, or answering what was not asked) is made anew after a pause that
// grows with every failed cycle (100 ms doubling to 5 s) until a cycle is answered
// whole; only then is the link up ("is back"). On its return every output is written
// again, as the programs left it, before anything is read. Simulated bits and counters
// are the station's: never read from the server nor written to it.
class TModbusCard final : public TSimulatedCard {
 public:
  explicit TModbusCard(TModbusOptions options);
  // Writes the outputs' end state (see OutputsOffAtEnd) before the link closes.
  ~TModbusCard() override;

  void SetBit(int bit, bool on) override;
  bool OnLink() const override { return true; }
  // What the inputs show is the server's.
  bool LinkUp() const override { return Up.load(); }
  // A mapped bit is not while the link is down; the station's own (simulated or not
  // mapped) always are.
  bool BitTrusted(int bit) override;

 private:
  // A run of consecutive addresses in one table of one unit, and the bits it holds.
  struct TRun {
    int Unit = 0;
    int Address = 0;
    std::vector<int> Bits;
  };
  static std::vector<TRun> Runs(const TModbusMap& map, int unit, bool coils);
  // Where the link's loss and return are told as being.
  std::string LinkName() const;
  using TClock = std::chrono::steady_clock;
  enum class TOutputs { Changed, All, AllOff };
  void Poll();
  // One poll period's cycle; false when the link went.
  bool Cycle(bool rewrite_all);
  bool ReadInputs();
  bool ReadCounters();
  bool WriteOutputs(TOutputs which);
  bool Request(bool done, const std::string& error);
  // Until then, or till a step switched an output when `outputs_too`; false when the
  // station ends.
  bool Wait(TClock::time_point until, bool outputs_too);
  // True when a step switched an output meanwhile.
  bool WatchForReaction();

  const TModbusOptions Options;
  std::vector<TRun> InputRuns;
  std::vector<TRun> CoilRuns;
  std::unique_ptr<TModbusLink> Link;
  std::atomic<bool> Up{false};
  // The outputs' levels as the server last took them; written again when they differ.
  std::vector<int> Written;
  bool WatchdogOn = false;
  // The inputs' levels as last read, and whether the last read changed any.
  std::vector<int> InputsRead;
  bool InputsMoved = false;
  struct TCounterReading {
    bool Read = false;
    std::uint32_t Raw = 0;
    std::chrono::steady_clock::time_point At;
  };
  std::vector<TCounterReading> CounterReadings;
  // The refused requests told since the link came up, and why the link went.
  std::set<std::string> Refused;
  std::string LinkError;

  std::mutex WakeMutex;
  std::condition_variable Wake;
  // Read without the mutex while the poll thread watches for a reaction.
  std::atomic<bool> OutputsChanged{false};
  bool Stopping = false;
  std::thread Poller;
};

}  // namespace sheetline
