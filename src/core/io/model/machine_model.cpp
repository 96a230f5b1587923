/*
 * Plays a machine's rules against a card on a thread of its own. The card reports each change
 * through BitChanged, which queues it; Run empties the queue and merges the changes with the
 * rules' deadlines in order of time, Take working out what a change leads to and Fire carrying out
 * what is due. What Fire drives comes back through the same queue, so one rule's effect can be
 * another's cause. In this cycle a Due of TTime::max() means that nothing is pending.
 */
#include "core/io/model/machine_model.h"

#include <algorithm>
#include <cmath>

#include "core/platform/real_time.h"

namespace sheetline {
namespace {

// The model whose thread is making a change now: a change of a driven bit that no
// model makes is someone forcing it.
thread_local const void* model_driving = nullptr;

double MsBetween(TStationClock::TTime from, TStationClock::TTime to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The cast drops the part below one clock tick, so a deadline can fall a fraction of a tick early.
TStationClock::TTime After(TStationClock::TTime from, double ms) {
  return from + std::chrono::duration_cast<TStationClock::TTime::duration>(std::chrono::duration<double, std::milli>(ms));
}

}  // namespace

TMachineModel::TMachineModel(TModelCard& card, std::vector<TModelRule> rules, std::string file_name, TStationClock& clock,
                             TEdgeObserver edges, int priority)
    : Card(card), Clock(clock), File(std::move(file_name)), Edges(std::move(edges)), Priority(priority) {
  // The tables are filled before the card can call, because BitChanged reads DrivenBits without a
  // lock. A reader is noted by the index its rule is about to get in Runs.
  for (TModelRule& rule : rules) {
    for (int bit : rule.Driven()) DrivenBits[static_cast<std::size_t>(bit)] = true;
    for (int bit : rule.Read()) Readers[static_cast<std::size_t>(bit)].push_back(Runs.size());
    Runs.push_back({std::move(rule)});
  }
  // Listening begins before Start reads the bits, so a change in between is queued instead of
  // lost. The thread comes last, when the state is complete.
  Card.Listen(this);
  Start();
  Thread = std::thread([this] { Run(); });
}

TMachineModel::~TMachineModel() {
  // The listener goes first, so that the card stops queueing changes. Stopping is set under the
  // queue's lock, or the thread could miss it between its test and its wait.
  Card.Listen(nullptr);
  {
    const std::lock_guard lock(QueueMutex);
    Stopping = true;
  }
  Wake.notify_all();
  // Joined before StateMutex is taken, since the thread needs that lock to end its round; once it
  // is gone, nothing can start a counter again after the zeros below.
  Thread.join();
  const std::lock_guard state(StateMutex);
  for (TRun& run : Runs)
    if (run.Rule.Kind == TRuleKind::RateCounter) Card.SetRate(run.Rule.Counter, 0);
}

// The axes at home, the counters as their bits have them, the sources' first rounds.
void TMachineModel::Start() {
  const std::lock_guard state(StateMutex);
  const TTime now = Clock.Now();
  // Intended starts from the card's state too, so releasing a bit that no rule has driven yet puts
  // it back as it was found here.
  for (int bit = 0; bit < TModelCard::kBits; ++bit)
    Known[static_cast<std::size_t>(bit)] = Intended[static_cast<std::size_t>(bit)] = Card.State(bit);
  for (TRun& run : Runs) {
    const TModelRule& rule = run.Rule;
    if (rule.Kind == TRuleKind::Axis) {
      run.Since = now;
      if (rule.Home >= 0) DriveBit(rule.Home, true);
      if (rule.Far >= 0) DriveBit(rule.Far, false);
    }
    Resume(run, now, After(now, rule.AtMs));
  }
}

// Serves switching off as well as on, so On has to be set before the call. A reaction loses its
// deadline either way and then waits for the next change of its cause, even if the cause holds
// already.
void TMachineModel::Resume(TRun& run, TTime now, TTime round) {
  switch (run.Rule.Kind) {
    case TRuleKind::Axis:
      MoveAxis(run, now);
      break;
    case TRuleKind::RateCounter:
      StartCounter(run);
      break;
    case TRuleKind::Source:
      run.RoundStart = round;
      run.Due = run.On ? round : TTime::max();
      run.DueLevel = true;
      break;
    default:
      run.Due = TTime::max();
      break;
  }
}

// Runs on the thread that changed the bit, possibly inside DriveBit with StateMutex held, so it
// may take the queue's lock but not the state's. Reading the clock under the lock keeps the queue
// in order of time.
void TMachineModel::BitChanged(int bit, bool state) {
  const bool outside = model_driving != this && Drives(bit);
  {
    const std::lock_guard lock(QueueMutex);
    Changes.push_back({bit, state, outside, Clock.Now()});
  }
  Wake.notify_one();
}

// Needs StateMutex held. The wish is noted even for a forced bit, as Release drives the bit to it.
// Known is left alone: it follows when the card's report is taken from the queue.
void TMachineModel::DriveBit(int bit, bool on) {
  const std::size_t index = static_cast<std::size_t>(bit);
  Intended[index] = on;
  if (ForcedBits[index]) return;
  // The mark is per thread, so it tells the model's own change from another's only if the card
  // calls the listener inside Drive, on this thread.
  model_driving = this;
  Card.Drive(bit, on);
  model_driving = nullptr;
}

void TMachineModel::StartCounter(TRun& run) {
  const bool running = run.On && Known[static_cast<std::size_t>(run.Rule.Cause)] == run.Rule.CauseOn;
  Card.SetRate(run.Rule.Counter, running ? run.Rule.Rate : 0);
}

// Where the axis is at `at`, and where its drives send it from there.
void TMachineModel::MoveAxis(TRun& run, TTime at) {
  const TModelRule& rule = run.Rule;
  // First the way covered so far, in the old direction. With a travel of 2000 ms, a single drive
  // on at 0 and off at 500 gives place 500; the axis turns back with 500 ms left and is due home
  // at 1000.
  run.Place = std::clamp(run.Place + run.Direction * MsBetween(run.Since, at), 0.0, rule.TravelMs);
  run.Since = at;
  const bool drive = Known[static_cast<std::size_t>(rule.Drive)];
  int direction = drive ? 1 : -1;
  // With two drives, both on or both off stop the axis. With one, off means the way home.
  if (rule.Back >= 0 && drive == Known[static_cast<std::size_t>(rule.Back)]) direction = 0;
  if (!run.On) direction = 0;
  const double left = direction > 0 ? rule.TravelMs - run.Place : direction < 0 ? run.Place : 0;
  // An axis already at the end it is sent to stays there and gets no deadline.
  if (left <= 0) direction = 0;
  // A reversal midway is left out: the axis left its end earlier, and that switch is off already.
  if (direction != 0 && run.Direction == 0) {
    // Leaving an end: its switch goes off at once.
    if (run.Place <= 0 && rule.Home >= 0) DriveBit(rule.Home, false);
    if (run.Place >= rule.TravelMs && rule.Far >= 0) DriveBit(rule.Far, false);
  }
  run.Direction = direction;
  run.Due = direction == 0 ? TTime::max() : After(at, left);
}

void TMachineModel::Take(const TChange& change) {
  const std::size_t index = static_cast<std::size_t>(change.Bit);
  // Stored before the readers run, since MoveAxis and StartCounter look at Known. It is kept up
  // for switched-off rules too, which need it when they resume.
  Known[index] = change.State;
  if (change.Outside) ForcedBits[index] = true;
  for (std::size_t reader : Readers[index]) {
    TRun& run = Runs[reader];
    const TModelRule& rule = run.Rule;
    if (!run.On) continue;
    switch (rule.Kind) {
      case TRuleKind::Reaction:
        // A cause that goes away in time cancels the effect. One reported again while the effect
        // is pending does not push the deadline back.
        if (change.State != rule.CauseOn) {
          run.Due = TTime::max();
        } else if (run.Due == TTime::max()) {
          // A draw of the jitter; the same on every run of the model.
          JitterState = JitterState * 1103515245u + 12345u;
          // Sixteen bits of the draw scaled to 0 up to JitterMs. The first draw gives 50814, so a
          // jitter of 10 ms adds about 7.75 ms.
          const double jitter = rule.JitterMs * ((JitterState >> 8) & 0xFFFF) / 65535.0;
          // Counted from the time of the change, so a thread that woke late does not lengthen the
          // delay.
          run.Due = After(change.At, rule.DelayMs + jitter);
          run.DueLevel = rule.EffectOn;
        }
        break;
      case TRuleKind::Axis:
        MoveAxis(run, change.At);
        break;
      case TRuleKind::RateCounter:
        StartCounter(run);
        break;
      case TRuleKind::EdgeCounter:
        if (change.State == rule.CauseOn) Card.MovePulses(rule.Counter, 1);
        break;
      case TRuleKind::Source:
        break;
    }
  }
}

void TMachineModel::Fire(TRun& run, TTime now) {
  const TModelRule& rule = run.Rule;
  const TTime due = run.Due;
  // Cleared before the cases below, which may set the next deadline.
  run.Due = TTime::max();
  int bit = rule.Effect;
  bool level = run.DueLevel;
  switch (rule.Kind) {
    case TRuleKind::Axis: {
      // At the end it went to, exactly: the deadline's rounding to the clock's ticks
      // leaves it a hair short.
      const bool far = run.Direction > 0;
      run.Place = far ? rule.TravelMs : 0;
      run.Since = due;
      // With Since at the deadline and no direction, MoveAxis adds no way and decides afresh from
      // the end reached.
      run.Direction = 0;
      MoveAxis(run, due);
      bit = far ? rule.Far : rule.Home;
      level = true;
      break;
    }
    case TRuleKind::Source:
      // On for 200 ms every 1000 ms gives on at 0, off at 200, on at 1000. A negative ForMs leaves
      // the bit on and ends the rounds; without a period there is one pulse.
      if (level && rule.ForMs >= 0) {
        run.Due = After(due, rule.ForMs);
        run.DueLevel = false;
      } else if (!level && rule.EveryMs > 0) {
        // Rounds keep to the period from the first, however late one was served.
        // The rounds missed are skipped in one step, however many.
        const TTime::duration period = After(TTime{}, rule.EveryMs) - TTime{};
        run.RoundStart += period;
        // With a period of 1000, a round start of 1000 and a time of 3500, this adds 3 periods:
        // the next round is at 4000, the first after now.
        if (run.RoundStart <= now) run.RoundStart += period * ((now - run.RoundStart) / period + 1);
        run.Due = run.RoundStart;
        run.DueLevel = true;
      }
      break;
    default:
      break;
  }
  // Negative stands for no bit, as for an axis without a switch at this end.
  if (bit < 0) return;
  DriveBit(bit, level);
  // The observer runs with StateMutex held, so it must not call Rules, SwitchRule, Forced or
  // Release, which would wait for that lock.
  if (Edges && !ForcedBits[static_cast<std::size_t>(bit)]) Edges(bit, level, due, Clock.Now());
}

TMachineModel::TTime TMachineModel::NextDue() const {
  TTime next = TTime::max();
  for (const TRun& run : Runs) next = std::min(next, run.Due);
  return next;
}

void TMachineModel::Run() {
  Clock.WakeOnTime();
  // The station tried the priority already; refused here, the rules run as they are.
  if (std::string error; Priority > 0) SetThreadRealTime(Priority, error);
  std::unique_lock queue(QueueMutex);
  while (!Stopping) {
    // Queue and flags are taken and cleared together under the lock; what arrives during the round
    // sets them again and is seen before the wait.
    std::vector<TChange> changes;
    changes.swap(Changes);
    const bool settling = SettleAsked;
    SettleAsked = false;
    Woken = false;
    queue.unlock();
    TTime next;
    {
      const std::lock_guard state(StateMutex);
      // Changes and deadlines in the order of their times: a cause that reverts after
      // its effect was due comes too late to cancel it, however late the thread woke.
      std::size_t change = 0;
      // A stop asked for is heard between any two edges, however many are due.
      while (!Stopping) {
        // Read anew at each step, so a deadline that passes during the round is still served in
        // it.
        const TTime now = Clock.Now();
        const auto due = std::min_element(Runs.begin(), Runs.end(),
                                          [](const TRun& a, const TRun& b) { return a.Due < b.Due; });
        // At equal times the change goes first. For an effect due at 50, a cause gone at 50
        // cancels it, while one gone at 60 comes after it has fired.
        const bool fire = due != Runs.end() && due->Due <= now &&
                          (change == changes.size() || due->Due < changes[change].At);
        if (fire)
          Fire(*due, now);
        else if (change < changes.size())
          Take(changes[change++]);
        else
          break;
      }
      next = NextDue();
    }
    queue.lock();
    // Effects fired in this round have queued changes of their own, so a settling round counts
    // only if the queue stayed empty; otherwise the request stands for another round.
    if (settling && Changes.empty()) {
      ++SettledRounds;
      Settled.notify_all();
    } else if (settling) {
      SettleAsked = true;
    }
    // Tested under the lock the wait gives up, so no wake falls in between. With nothing due,
    // `next` is TTime::max() and only a wake ends the wait.
    if (Changes.empty() && !Woken && !SettleAsked && !Stopping) Clock.WaitUntil(Wake, queue, next);
  }
}

// Blocks until the model's thread ends a round, so it must not be called on that thread or with
// StateMutex held.
void TMachineModel::Settle() {
  std::unique_lock queue(QueueMutex);
  const std::uint64_t goal = SettledRounds + 1;
  SettleAsked = true;
  Wake.notify_one();
  Settled.wait(queue, [&] { return SettledRounds >= goal || Stopping; });
}

std::vector<TRuleView> TMachineModel::Rules() const {
  const std::lock_guard state(StateMutex);
  const TTime now = Clock.Now();
  std::vector<TRuleView> views;
  for (const TRun& run : Runs) {
    const TModelRule& rule = run.Rule;
    TRuleView view{rule.Name, rule.Kind, rule.Line, run.On};
    if (!run.On) {
      view.Status = TRuleStatus::SwitchedOff;
    } else if (rule.Kind == TRuleKind::Axis) {
      // The place is worked out for this moment without storing it; the axis itself moves on in
      // MoveAxis.
      const double place = std::clamp(run.Place + run.Direction * MsBetween(run.Since, now), 0.0, rule.TravelMs);
      view.Place = place / rule.TravelMs;
      view.Status = run.Direction != 0   ? TRuleStatus::Travelling
                    : place <= 0         ? TRuleStatus::AtHome
                    : place >= rule.TravelMs ? TRuleStatus::AtFar
                                         : TRuleStatus::Stopped;
    } else if (rule.Kind == TRuleKind::RateCounter) {
      view.Status = Known[static_cast<std::size_t>(rule.Cause)] == rule.CauseOn ? TRuleStatus::Running
                                                                                 : TRuleStatus::Idle;
    } else if (rule.Kind == TRuleKind::Source) {
      view.Status = run.Due != TTime::max() ? TRuleStatus::Running : TRuleStatus::Idle;
    } else {
      // An edge counter gets no deadline, so it shows as Idle while switched on.
      view.Status = run.Due != TTime::max() ? TRuleStatus::Pending : TRuleStatus::Idle;
    }
    views.push_back(view);
  }
  return views;
}

bool TMachineModel::SwitchRule(const std::string& name, bool on) {
  {
    const std::lock_guard state(StateMutex);
    const auto found = std::find_if(Runs.begin(), Runs.end(), [&](const TRun& run) { return run.Rule.Name == name; });
    if (found == Runs.end()) return false;
    TRun& run = *found;
    if (run.On == on) return true;
    run.On = on;
    // A source switched on again begins a round now.
    const TTime now = Clock.Now();
    Resume(run, now, now);
  }
  {
    const std::lock_guard lock(QueueMutex);
    // Switching queues no change, yet it can bring a deadline forward. The flag keeps a thread
    // busy with a round from sleeping until the old one.
    Woken = true;
  }
  Wake.notify_one();
  return true;
}

bool TMachineModel::Forced(int bit) const {
  const std::lock_guard state(StateMutex);
  return ValidBit(bit) && ForcedBits[static_cast<std::size_t>(bit)];
}

void TMachineModel::Release(int bit) {
  // An outside change still in the queue would force the bit again after its release, so the queue
  // is emptied first, before the lock the thread needs is taken.
  Settle();
  const std::lock_guard state(StateMutex);
  for (int n = 0; n < TModelCard::kBits; ++n) {
    const std::size_t index = static_cast<std::size_t>(n);
    if ((bit >= 0 && n != bit) || !ForcedBits[index]) continue;
    // Cleared before DriveBit, which leaves a forced bit alone.
    ForcedBits[index] = false;
    DriveBit(n, Intended[index]);
  }
}

}  // namespace sheetline
