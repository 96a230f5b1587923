#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/io/card_driver.h"
#include "core/plant/plant_metrics.h"
#include "core/plant/plant_settings.h"
#include "core/plant/plant_status.h"
#include "core/platform/event.h"
#include "core/platform/mqtt_link.h"

namespace sheetline {

// The station as an edge node of the plant's MQTT broker, on a thread of its own:
// a birth with every metric when the connection comes up (and when a host asks, or
// when a parameter or program comes or goes), then the changes, at most one message
// per interval, each bit's every change in order; the death as the connection's will
// and at a clean end. A program thread never waits for it: a bit's change is noted
// in a queue, and wakes the thread only when it is past its interval. A lost broker is told once and tried again after
// 100 ms, 200 ms, ... up to 5 s; the pause is short again, and a loss told again,
// only once a connection has stood 5 s.
class TPlantLink final : public TBitWatcher {
 public:
  struct TParts {
    TCardDriver& Card;
    // The bits' number and name, as the metrics name them.
    std::vector<std::string> BitNames;
    std::shared_ptr<TAllSteps> Programs;
    std::function<int()> AlarmCount;
    // The error log's "pl": the link's loss and return, every command taken or refused.
    std::function<void(const std::string&)> Report;
    TPlantStatus& Status;
    // The machine model that runs, or none.
    const TMachineModel* MachineModel = nullptr;
  };

  TPlantLink(TPlantSettings settings, TParts parts);
  // Joins the plant, on the link's own thread: whatever is to hear from the link from its
  // first moment (the error log's watcher) is set up before.
  void Start();
  // Publishes the death and leaves the broker, waiting for it a few hundred
  // milliseconds at most.
  ~TPlantLink() override;
  TPlantLink(const TPlantLink&) = delete;
  TPlantLink& operator=(const TPlantLink&) = delete;

  void BitChanged(int bit, bool state) override;
  // An entry the error log took, as a metric event; from any thread.
  void ErrorEntry(const std::string& code, const std::string& text);

  // Topics, for the subscribers' sake: "spBv1.0/GROUP/NBIRTH/EDGE".
  std::string SparkplugTopic(const char* type) const;

 private:
  using TClock = std::chrono::steady_clock;
  struct TBitEvent {
    int Bit;
    bool State;
    std::uint64_t WhenMs;
  };

  void Run();
  void BeginConnect();
  void Failed(const std::string& reason);
  void CameUp();
  // Takes what the queues hold into the model; `into` gets the metrics to send.
  void TakeEvents(std::vector<TPlantMetric>* into);
  void PublishBirth();
  void PublishData(const std::vector<TPlantMetric>& metrics);
  void PublishDeathAndLeave();
  void TakeCommand(const TMqttMessage& message);
  std::string DeathPayload() const;
  std::string JsonTopic(const std::string& below) const;
  int RoundTimeout(TClock::time_point now);
  bool EventsWaiting();
  void WakeForChange();

  const TPlantSettings Settings;
  TParts Parts;
  // Ready before the card may tell a change.
  std::mutex EventsMutex;  // guards the two queues and Overflowed
  std::vector<TBitEvent> BitEvents;
  std::vector<std::pair<std::string, std::uint64_t>> Entries;
  bool Overflowed = false;
  // Set by the link's thread when the next change is to wake it.
  std::atomic<bool> WakeOnChange{false};
  std::atomic<bool> Stopping{false};
  TEvent Wake{"PlantLinkWake"};
  // Watched before the model reads the bits, so that no change falls between.
  const bool Watched;
  const std::chrono::milliseconds Interval;
  const std::chrono::milliseconds LookPeriod;
  TMqttLink Link;
  TPlantModel Model;

  // The link's thread's own.
  // 255, so that the first connection's is 0.
  std::uint64_t BirthDeathSeq = 255;
  std::uint8_t Seq = 0;
  bool EverUp = false;
  bool FailureTold = false;
  bool BackTold = false;
  bool WasUp = false;
  TClock::time_point UpSince{};
  bool OverflowTold = false;
  std::chrono::milliseconds Backoff{100};
  TClock::time_point NextTry{};
  TClock::time_point ConnectBegan{};
  TClock::time_point LastData{};
  TClock::time_point NextLook{};
  std::thread Thread;
};

}  // namespace sheetline
