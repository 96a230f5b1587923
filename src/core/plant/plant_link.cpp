/*
 * Keeps a station's values published at an MQTT broker, as Sparkplug or as JSON topics, and takes
 * Sparkplug commands back. One thread runs the connection, the model and the publishing;
 * BitChanged and ErrorEntry only queue under EventsMutex and wake it. A connection registers its
 * death message as the will, then sends a birth with all values, and after that the changes,
 * spaced by the interval. A lost connection is tried again after growing pauses. Nothing is sent
 * before Start, and the destructor waits for the thread to take its leave.
 */
#include "core/plant/plant_link.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/plant/plant_commands.h"
#include "core/util/number_text.h"

namespace sheetline {
namespace {

using namespace std::chrono_literals;

// After a steady link the pauses run 100, 200, 400, 800, 1600 and 3200 ms, then stay at 5000 ms,
// as 6400 is cut to this limit.
constexpr auto kLongestBackoff = 5000ms;
constexpr auto kConnectTimeout = 5000ms;
// What a clean end waits at most for the death to reach the socket.
constexpr auto kLeaveTimeout = 300ms;
// Bit changes a cycle keeps one by one; beyond, only the states are sent.
constexpr std::size_t kMostBitEvents = 65536;
// What one command may be and carry: a host sets a few values at a time, and what is
// beyond is refused before it costs the station memory or floods the error log.
constexpr std::size_t kMostCommandBytes = 64 * 1024;
constexpr std::size_t kMostCommandMetrics = 100;
// How long a connection stands before its loss counts as a new one: only then is the
// pause before the next try short again, and a loss and return told again.
constexpr auto kSteadyLink = 5000ms;
constexpr int kSparkplugQos = 0;
constexpr int kDeathQos = 1;

std::uint64_t NowMs() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[(c >> 4) & 0xF];
      out += kHex[c & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// {"value":1,"ts":1700000000000}; a bit is 1 or 0, a number that is none is null.
std::string JsonPayload(const TPlantValue& value, std::uint64_t ts) {
  std::string text = "null";
  if (const bool* on = std::get_if<bool>(&value)) text = *on ? "1" : "0";
  else if (const std::int64_t* whole = std::get_if<std::int64_t>(&value)) text = std::to_string(*whole);
  else if (const double* real = std::get_if<double>(&value)) text = std::isfinite(*real) ? FormatSettingsNumber(-1, *real) : "null";
  else if (const std::string* words = std::get_if<std::string>(&value)) text = JsonString(*words);
  return "{\"value\":" + text + ",\"ts\":" + std::to_string(ts) + "}";
}

TSparkplugMetric ToSparkplug(const TPlantMetric& metric) {
  return {metric.Name(), static_cast<std::uint32_t>(metric.Type()), metric.Timestamp, metric.Value};
}

TSparkplugMetric SeqMetric(std::uint64_t bd_seq, std::uint64_t now_ms) {
  const TPlantMetric metric{TPlantKind::BirthDeathSeq, "", static_cast<std::int64_t>(bd_seq), now_ms};
  return ToSparkplug(metric);
}

}  // namespace

// Watching the card starts here, before Start, so changes can queue up until the thread takes
// them. If the card can't be watched, the bits are read at each look instead. LookPeriod is at
// least 10 ms, so an interval of 0 doesn't make the thread look without pause.
TPlantLink::TPlantLink(TPlantSettings settings, TParts parts)
    : Settings(std::move(settings)),
      Parts(std::move(parts)),
      Watched(Parts.Card.WatchBits(this)),
      Interval(Settings.IntervalMs),
      LookPeriod(std::max(Settings.IntervalMs, 10)),
      Link({Settings.Host, Settings.Port, Settings.Group + "/" + Settings.EdgeNode, Settings.KeepAliveS,
            Settings.Username, Settings.Password, Settings.CaFile, Settings.CertFile, Settings.KeyFile}),
      Model({Parts.Card, Parts.BitNames, Parts.Programs, Parts.AlarmCount, Parts.MachineModel}) {
  Parts.Status.Set(TPlantState::Connecting, "connecting to " + Settings.Broker());
}

void TPlantLink::Start() { Thread = std::thread([this] { Run(); }); }

TPlantLink::~TPlantLink() {
  if (Watched) Parts.Card.WatchBits(nullptr);
  // Set before the wake-up, so that the woken thread finds it true when it tests the loop again.
  // The join then lasts until the death is sent or its wait has run out.
  Stopping = true;
  Wake.Set();
  if (Thread.joinable()) Thread.join();
  Parts.Status.Set(TPlantState::Off, "");
}

std::string TPlantLink::SparkplugTopic(const char* type) const {
  return "spBv1.0/" + Settings.Group + "/" + type + "/" + Settings.EdgeNode;
}

std::string TPlantLink::JsonTopic(const std::string& below) const {
  return "sheetline/" + Settings.EdgeNode + "/" + below;
}

// The time is taken here, so a change sent at the end of an interval still carries the moment it
// happened. Changes past the limit are dropped, and the flag makes TakeEvents send the states
// instead.
void TPlantLink::BitChanged(int bit, bool state) {
  {
    const std::lock_guard lock(EventsMutex);
    if (BitEvents.size() < kMostBitEvents)
      BitEvents.push_back({bit, state, NowMs()});
    else
      Overflowed = true;
  }
  WakeForChange();
}

void TPlantLink::WakeForChange() {
  // The exchange lets one caller per arming set the event, and the load before it spares the
  // others the write. Relaxed order is enough because the caller has just held EventsMutex: either
  // EventsWaiting sees its entry, or the lock it took after that look also shows it the armed
  // flag.
  if (WakeOnChange.load(std::memory_order_relaxed) && WakeOnChange.exchange(false)) Wake.Set();
}

void TPlantLink::ErrorEntry(const std::string& code, const std::string& text) {
  {
    const std::lock_guard lock(EventsMutex);
    Entries.emplace_back(code + ": " + text, NowMs());
  }
  WakeForChange();
}

void TPlantLink::Run() {
  while (!Stopping) {
    const TClock::time_point now = TClock::now();
    if (!Link.Open() && now >= NextTry) BeginConnect();
    if (Link.Open() && !Link.Up() && now - ConnectBegan > kConnectTimeout) {
      Link.Disconnect();
      Failed("no answer within " + std::to_string(kConnectTimeout.count()) + " ms");
    }
    TMqttLink::TRound round = Link.Service(Wake.Handle(), RoundTimeout(now));
    // Reset before the queues are emptied, so that a wake-up during the work below stays set for
    // the next round.
    Wake.Reset();
    if (round.Event == TMqttLink::TEvent::Up) CameUp();
    if (round.Event == TMqttLink::TEvent::Refused || round.Event == TMqttLink::TEvent::Lost) Failed(round.Reason);
    for (const TMqttMessage& message : round.Received) TakeCommand(message);
    if (!Link.Up()) {
      // Offline changes go into the model without being sent. The next birth carries their result,
      // and the queues don't grow while the broker is away.
      TakeEvents(nullptr);
      continue;
    }
    const TClock::time_point after = TClock::now();
    if (after - LastData < Interval) continue;
    std::vector<TPlantMetric> changed;
    TakeEvents(&changed);
    if (after >= NextLook) {
      NextLook = after + LookPeriod;
      if (Model.Look(NowMs(), !Watched, changed)) {
        PublishBirth();
        // The list is dropped without loss: its changes are already in the model that the birth
        // has just sent.
        continue;
      }
    }
    if (!changed.empty()) {
      PublishData(changed);
      LastData = after;
    }
  }
  PublishDeathAndLeave();
}

// Until the next try, the next look or the end of the interval, whichever is first.
// Past the interval a change wakes the thread at once: it is armed first and the queue
// looked at after, so that a change between the two is never left waiting. Within the
// interval the changes wait for its end, so that a program switching fast pays no
// wake-up per switch.
int TPlantLink::RoundTimeout(TClock::time_point now) {
  TClock::time_point until = now + LookPeriod;
  // Disarmed first, then armed only past the interval. With an interval of 50 ms and data sent 20
  // ms ago, the wait is at most 30 ms and changes don't cut it short.
  WakeOnChange = false;
  if (!Link.Open()) until = std::min(until, NextTry);
  if (Link.Up()) {
    until = std::min(until, NextLook);
    if (now < LastData + Interval) {
      until = std::min(until, LastData + Interval);
    } else {
      WakeOnChange = true;
      if (EventsWaiting()) until = now;
    }
  }
  // Rounded up to whole milliseconds: 0.2 ms left gives 1, where truncation would give 0 and the
  // thread would spin until the time came. A moment already past gives 0.
  return static_cast<int>(std::max<std::int64_t>(
      0, std::chrono::duration_cast<std::chrono::milliseconds>(until - now + std::chrono::microseconds(999)).count()));
}

bool TPlantLink::EventsWaiting() {
  const std::lock_guard lock(EventsMutex);
  return !BitEvents.empty() || !Entries.empty() || Overflowed;
}

void TPlantLink::BeginConnect() {
  ConnectBegan = TClock::now();
  // Counted before the will is built, as the will and the birth that follows must carry the same
  // number. It runs from 0 to 255 and then starts at 0 again.
  BirthDeathSeq = (BirthDeathSeq + 1) % 256;
  TMqttWill will;
  if (Settings.Format == TPlantFormat::Sparkplug) {
    will = {SparkplugTopic("NDEATH"), DeathPayload(), kDeathQos, false};
  } else {
    will = {JsonTopic("online"), "{\"value\":0}", kDeathQos, true};
  }
  std::string error;
  if (!Link.Connect(will, error)) Failed(error);
}

std::string TPlantLink::DeathPayload() const {
  TSparkplugPayload death;
  death.Timestamp = NowMs();
  death.Metrics.push_back(SeqMetric(BirthDeathSeq, death.Timestamp));
  return WriteSparkplugPayload(death);
}

// Refused, lost, timed-out and failed connects all end here. WasUp is cleared on the first call
// after a connection, so the failed tries that follow keep doubling the pause and go unreported.
void TPlantLink::Failed(const std::string& reason) {
  // A link that fell soon after it came up is a flapping one: it backs off further, and
  // its losses are not told one by one.
  if (std::exchange(WasUp, false) && TClock::now() - UpSince >= kSteadyLink) {
    Backoff = 100ms;
    FailureTold = BackTold = false;
  }
  const std::string failure =
      "the broker " + Settings.Broker() + (EverUp ? " is lost: " : " can't be reached: ") + reason;
  if (!FailureTold) Parts.Report("Plant: " + failure + (EverUp ? "" : "; the station tries again"));
  FailureTold = true;
  NextTry = TClock::now() + Backoff;
  Parts.Status.Set(TPlantState::Lost, failure + "; tried again in " + std::to_string(Backoff.count()) + " ms");
  Backoff = std::min(Backoff * 2, std::chrono::milliseconds(kLongestBackoff));
}

void TPlantLink::CameUp() {
  const std::string broker = "the broker " + Settings.Broker();
  if (!EverUp) {
    Parts.Report("Plant: connected to " + broker + " as edge node " + Settings.Group + "/" + Settings.EdgeNode);
    // The first connection clears the flag, so a station that started without its broker still
    // reports the first real loss.
    FailureTold = false;
  } else if (FailureTold && !BackTold) {
    Parts.Report("Plant: " + broker + " is back");
    // Stays set until a link has stood for kSteadyLink, so a flapping broker is reported back only
    // once.
    BackTold = true;
  }
  EverUp = WasUp = true;
  UpSince = TClock::now();
  Parts.Status.Set(TPlantState::Up, "connected to " + Settings.Broker() + " as " + Settings.Group + "/" +
                                        Settings.EdgeNode);
  // Commands are taken from before the birth, so that none sent in answer to it is missed.
  if (Settings.Format == TPlantFormat::Sparkplug) Link.Subscribe(SparkplugTopic("NCMD"), 1);
  // Waiting changes are folded into the model first; the birth then carries them, and they aren't
  // sent again as data.
  TakeEvents(nullptr);
  PublishBirth();
}

void TPlantLink::TakeEvents(std::vector<TPlantMetric>* into) {
  std::vector<TBitEvent> bits;
  std::vector<std::pair<std::string, std::uint64_t>> entries;
  bool overflowed = false;
  {
    const std::lock_guard lock(EventsMutex);
    bits.swap(BitEvents);
    entries.swap(Entries);
    overflowed = std::exchange(Overflowed, false);
  }
  for (const TBitEvent& event : bits) {
    TPlantMetric metric = Model.SetBit(event.Bit, event.State, event.WhenMs);
    if (into) into->push_back(std::move(metric));
  }
  for (auto& [text, when] : entries) {
    TPlantMetric metric = Model.SetEntry(std::move(text), when);
    if (into) into->push_back(std::move(metric));
  }
  if (!overflowed) return;
  // The states as they are now, at the least.
  std::vector<TPlantMetric> states;
  // Read after the queued changes are applied, so the card's present states come last and override
  // them.
  Model.Look(NowMs(), true, states);
  if (into) into->insert(into->end(), states.begin(), states.end());
  if (!OverflowTold) {
    OverflowTold = true;
    Parts.Report("Plant: more than " + std::to_string(kMostBitEvents) +
                 " bit changes came in one cycle; only the bits' states were sent for them");
  }
}

void TPlantLink::PublishBirth() {
  std::vector<TPlantMetric> ignored;
  Model.Look(NowMs(), !Watched, ignored);
  NextLook = TClock::now() + LookPeriod;
  LastData = TClock::now();
  const std::vector<TPlantMetric> all = Model.All();
  if (Settings.Format == TPlantFormat::Json) {
    Link.Publish(JsonTopic("online"), JsonPayload(true, NowMs()), kDeathQos, true);
    for (const TPlantMetric& metric : all)
      Link.Publish(JsonTopic(metric.JsonTopic()), JsonPayload(metric.Value, metric.Timestamp), kSparkplugQos, true);
    return;
  }
  TSparkplugPayload birth;
  birth.Timestamp = NowMs();
  birth.HasSeq = true;
  // A birth restarts the count at 0 and PublishData increments before use, so the first data
  // message carries 1. A host can tell a lost message by a gap.
  birth.Seq = Seq = 0;
  birth.Metrics.push_back(SeqMetric(BirthDeathSeq, birth.Timestamp));
  birth.Metrics.push_back(ToSparkplug({TPlantKind::Rebirth, "", false, birth.Timestamp}));
  for (const TPlantMetric& metric : all) birth.Metrics.push_back(ToSparkplug(metric));
  Link.Publish(SparkplugTopic("NBIRTH"), WriteSparkplugPayload(birth), kSparkplugQos, false);
}

void TPlantLink::PublishData(const std::vector<TPlantMetric>& metrics) {
  if (Settings.Format == TPlantFormat::Json) {
    for (const TPlantMetric& metric : metrics)
      Link.Publish(JsonTopic(metric.JsonTopic()), JsonPayload(metric.Value, metric.Timestamp), kSparkplugQos, true);
    return;
  }
  TSparkplugPayload data;
  data.Timestamp = NowMs();
  data.HasSeq = true;
  data.Seq = ++Seq;
  for (const TPlantMetric& metric : metrics) data.Metrics.push_back(ToSparkplug(metric));
  Link.Publish(SparkplugTopic("NDATA"), WriteSparkplugPayload(data), kSparkplugQos, false);
}

void TPlantLink::TakeCommand(const TMqttMessage& message) {
  const std::string& sender = message.SenderId;
  const std::string from = "Plant command from " + PlantSenderText(sender) + ": refused, ";
  if (message.Payload.size() > kMostCommandBytes) {
    Parts.Report(from + "its " + std::to_string(message.Payload.size()) + " bytes are more than the " +
                 std::to_string(kMostCommandBytes) + " a command may have");
    return;
  }
  TSparkplugPayload command;
  std::string error;
  if (!ReadSparkplugPayload(message.Payload, command, error)) {
    Parts.Report(from + error);
    return;
  }
  if (command.Metrics.empty()) {
    Parts.Report(from + "it names no metric (" + std::to_string(message.Payload.size()) + " bytes)");
    return;
  }
  bool rebirth = false;
  const std::size_t taken = std::min(command.Metrics.size(), kMostCommandMetrics);
  for (std::size_t i = 0; i < taken; ++i) {
    const TPlantCommandOutcome outcome =
        ApplyPlantCommand(command.Metrics[i], sender, Settings.Commands, Parts.Programs.get());
    Parts.Report(outcome.Text);
    // Only noted here, so that two requests in one command give one birth, sent after the other
    // metrics are carried out.
    rebirth = rebirth || outcome.Rebirth;
  }
  if (command.Metrics.size() > taken)
    Parts.Report(from + "its " + std::to_string(command.Metrics.size() - taken) + " metrics after the first " +
                 std::to_string(kMostCommandMetrics) + " (a command carries " + std::to_string(kMostCommandMetrics) +
                 " at most)");
  if (rebirth && Link.Up()) PublishBirth();
}

void TPlantLink::PublishDeathAndLeave() {
  if (!Link.Up()) {
    Link.Disconnect();
    return;
  }
  // A clean disconnect makes the broker discard the will, so the death has to be published as a
  // message of its own.
  if (Settings.Format == TPlantFormat::Sparkplug)
    Link.Publish(SparkplugTopic("NDEATH"), DeathPayload(), kDeathQos, false);
  else
    Link.Publish(JsonTopic("online"), JsonPayload(false, NowMs()), kDeathQos, true);
  // The link is serviced in rounds of 20 ms until nothing waits to be written, the link falls or
  // 300 ms are over. Commands received meanwhile are dropped, as the rounds' results aren't read.
  const TClock::time_point until = TClock::now() + kLeaveTimeout;
  while (Link.Up() && Link.WantsWrite() && TClock::now() < until) Link.Service(-1, 20);
  Link.Disconnect();
}

}  // namespace sheetline
