/*
 * Tests a trace from the moment a record is made until it is read, searched or exported. A
 * recorder keeps records in a ring and numbers them from 0, and readers ask for them from a number
 * onward. A history built from such records answers questions about values and edges, and the
 * exporters turn them into CSV or a VCD dump. The later tests put a sampler, then a whole station,
 * in front of the recorder. Two kinds of signal run through it all: levels, which hold a value
 * until the next record, and events such as posts, which hold none.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "core/engine/model/all_steps.h"
#include "core/engine/runtime/step_program.h"
#include "core/engine/trace/trace_export.h"
#include "core/engine/trace/trace_history.h"
#include "core/io/simulated_card.h"
#include "core/platform/message_receiver.h"
#include "core/station/station.h"
#include "core/station/trace_names.h"
#include "core/station/trace_sampler.h"
#include "support/program_runner.h"
#include "support/settings_workplace.h"
#include "support/vcd_reader.h"

namespace sheetline {
namespace {

using test::Eventually;

// The value comes before aux here, the other way round than in the record itself, so that aux can
// be left out where it is 0.
TTraceRecord At(std::int64_t time_us, TTraceKind kind, int index, double value, std::uint16_t aux = 0) {
  return {time_us, {kind, index}, aux, value};
}

// Reading from 0 counts as coming late once the ring has wrapped, so the result then begins with
// start values and can hold more records than the ring.
std::vector<TTraceRecord> ReadAll(const TTraceRecorder& recorder) {
  std::vector<TTraceRecord> records;
  recorder.Read(0, records);
  return records;
}

// Names the signals for the exporters. Any bit but 2 gets a comma and quotes in its name, to
// exercise the quoting in CSV.
std::string NameOf(TTraceSignal signal) {
  switch (signal.Kind) {
    case TTraceKind::Bit:
      return signal.Index == 2 ? "2 Knife down" : "Bit, odd \"one\"";
    case TTraceKind::Post:
      return "Post CutDone";
    case TTraceKind::ProgramState:
      return "Program Cut";
    default:
      return "x?";
  }
}

TEST(TraceRecorder, KeepsTheLastRecordsInTheirOrder) {
  TTraceRecorder recorder(4);
  for (int i = 0; i < 6; ++i) recorder.Record(At(i, TTraceKind::Post, i, i * 1.5, static_cast<std::uint16_t>(i)));
  EXPECT_EQ(recorder.Written(), 6u);
  // Six records went into four places: numbers 0 and 1 are gone, and 2 is the oldest left.
  EXPECT_EQ(recorder.Oldest(), 2u);
  const std::vector<TTraceRecord> records = ReadAll(recorder);
  ASSERT_EQ(records.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(records[static_cast<std::size_t>(i)].Signal, (TTraceSignal{TTraceKind::Post, i + 2}));
    EXPECT_EQ(records[static_cast<std::size_t>(i)].Value, (i + 2) * 1.5);
    EXPECT_EQ(records[static_cast<std::size_t>(i)].Aux, i + 2);
  }
  std::vector<TTraceRecord> newest;
  // Read returns the number to go on from, here 6, one past the newest record.
  EXPECT_EQ(recorder.Read(5, newest), 6u);
  ASSERT_EQ(newest.size(), 1u);
  EXPECT_EQ(newest[0].TimeUs, 5);
  // Negative numbers survive the packing.
  recorder.Record(At(7, TTraceKind::Post, -3, -1, 65535));
  newest.clear();
  recorder.Read(6, newest);
  EXPECT_EQ(newest[0].Signal.Index, -3);
  EXPECT_EQ(newest[0].Aux, 65535);
}

// A ring that wrapped hands a reader that came too late each level signal's last record
// written over, at the time of the first record still there: the export of the whole
// ring then tells every signal's value from its start, as CSV and as a dump.
TEST(TraceRecorder, AWrappedRingStartsWithEachSignalsValue) {
  TTraceRecorder recorder(3);
  recorder.Record(At(10, TTraceKind::ProgramState, 0, kProgramPaused));
  recorder.Record(At(20, TTraceKind::Bit, 2, 1));
  recorder.Record(At(30, TTraceKind::Bit, 2, 0));
  // This post is written over as well, but as an event it has no value to carry on: no row with 5
  // appears below.
  recorder.Record(At(40, TTraceKind::Post, 1, 5, 2));
  for (int n = 0; n < 3; ++n) recorder.Record(At(50 + n, TTraceKind::Post, 1, n, 2));
  const std::vector<TTraceRecord> records = ReadAll(recorder);
  const auto csv = TraceCsv(records, NameOf);
  // Only the posts of 50 to 52 are still in the ring. The knife's last value, 0, and the program's
  // state, 2, were recorded at 30 and 10 but are told at 50. A post's row shows aux, then value.
  EXPECT_EQ(csv,
            "time,signal,value\n"
            "0.000050,2 Knife down,0\n"
            "0.000050,Program Cut,2\n"
            "0.000050,Post CutDone,2;0\n"
            "0.000051,Post CutDone,2;1\n"
            "0.000052,Post CutDone,2;2\n");
  test::TVcd vcd;
  std::string error;
  ASSERT_TRUE(test::ReadVcd(TraceVcd(records, NameOf), vcd, error)) << error;
  ASSERT_EQ(vcd.Variables.at("Program_Cut").Changes.size(), 1u);
  EXPECT_EQ(vcd.Variables.at("Program_Cut").Changes[0].Time, 50);
  // The paused state, 2, in binary digits.
  EXPECT_EQ(vcd.Variables.at("Program_Cut").Changes[0].Value, "10");
  // A reader that kept up gets no start values.
  std::vector<TTraceRecord> newest;
  recorder.Read(recorder.Oldest(), newest);
  EXPECT_EQ(newest.size(), 3u);
}

// A ring takes memory as it is written, not at its size.
TEST(TraceRecorder, TakesMemoryAsItIsWritten) {
  // Resident memory in kB: stol skips the blanks after "VmRSS:" and stops at the unit. It is 0
  // where the file has no such line.
  const auto resident_kb = [] {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
      if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
    return 0L;
  };
  const long before = resident_kb();
  TTraceRecorder recorder(TTraceRecorder::kMaxCapacity);
  for (int n = 0; n < 1000; ++n) recorder.Record(TTraceKind::Bit, n % 48, n & 1);
  // A ring of this size filled would take 3.2 GB.
  EXPECT_LT(resident_kb() - before, 64 * 1024);
  EXPECT_EQ(ReadAll(recorder).size(), 1000u);
}

// Writers on several threads fill a small ring over and over while a reader copies it:
// the reader never gets a record half of one writer's and half of another's, each
// writer's records come in the order it made them, and the start values a lagging
// reader gets first (Aux 0) are whole records too.
TEST(TraceRecorder, AReaderNeverGetsATornRecord) {
  // Much smaller than the 80000 records to come, so that the writers overtake the reader and start
  // values are needed.
  TTraceRecorder recorder(256);
  constexpr int kWriters = 4;
  constexpr int kEach = 20000;
  std::atomic<int> done{0};
  std::vector<std::thread> writers;
  for (int w = 1; w <= kWriters; ++w)
    writers.emplace_back([&, w] {
      // Each field tells the writer and the round, so fields of two records can't pass as one.
      // Writer 2 in round 150 makes index 40050, value 2000150 and aux 2; the reader gets 40050 /
      // 20000 = 2 and 2000150 - 2000000 = 150, and both 150 % 100 and 40050 % 20000 are 50.
      for (int n = 0; n < kEach; ++n)
        recorder.Record(At(n, TTraceKind::Counter, w * kEach + n % 100, w * 1e6 + n, static_cast<std::uint16_t>(w)));
      ++done;
    });
  std::uint64_t next = 0;
  // Starts at -1 so that round 0 counts as newer. Writers are numbered from 1, so place 0 stays
  // unused.
  std::vector<int> last(kWriters + 1, -1);
  std::size_t seen = 0;
  // A writer counts itself done after its last record, so once all are done Written() no longer
  // grows and the second condition drains what is left. Testing them in this order matters.
  while (done < kWriters || next < recorder.Written()) {
    std::vector<TTraceRecord> records;
    next = recorder.Read(next, records);
    for (const TTraceRecord& record : records) {
      const int writer = record.Signal.Index / kEach;
      ASSERT_GE(writer, 1);
      ASSERT_LE(writer, kWriters);
      // Taken from the value and not from the time, because a start value carries the time of
      // another record.
      const int n = static_cast<int>(record.Value - writer * 1e6);
      EXPECT_EQ(n % 100, record.Signal.Index % kEach);
      // A start value can repeat a record read in an earlier round, so neither its time nor its
      // order can be checked.
      if (record.Aux == 0) continue;
      EXPECT_EQ(record.Aux, writer);
      EXPECT_EQ(record.TimeUs, n);
      // Greater, not next: a reader that lags misses the rounds written over in between.
      EXPECT_GT(n, last[static_cast<std::size_t>(writer)]);
      last[static_cast<std::size_t>(writer)] = n;
    }
    seen += records.size();
  }
  for (std::thread& writer : writers) writer.join();
  EXPECT_GT(seen, 0u);
  // Counts the records written over too.
  EXPECT_EQ(recorder.Written(), std::uint64_t{kWriters} * kEach);
}

TEST(TraceHistory, TellsValuesSpansAndEdges) {
  const TTraceSignal knife{TTraceKind::Bit, 2};
  const TTraceSignal post{TTraceKind::Post, 1};
  const TTraceSignal count{TTraceKind::Counter, 1};
  TTraceHistory history;
  // Signals may come mixed in time, as the post of 250 after the bit of 400. Within one signal
  // time never goes back: the counter's 6, stamped 140, is placed at 150 and is the value from
  // then on.
  history.Add({At(100, TTraceKind::Bit, 2, 0), At(200, TTraceKind::Bit, 2, 1), At(300, TTraceKind::Bit, 2, 0),
               At(400, TTraceKind::Bit, 2, 1), At(250, TTraceKind::Post, 1, 7, 3), At(150, TTraceKind::Counter, 1, 5),
               // Stamped before the record ahead of it: taken as made at its time.
               At(140, TTraceKind::Counter, 1, 6)});
  EXPECT_EQ(history.Size(), 7u);
  EXPECT_EQ(history.FirstUs(), 100);
  EXPECT_EQ(history.LastUs(), 400);
  EXPECT_EQ(history.ValueAt(knife, 99), std::nullopt);
  EXPECT_EQ(history.ValueAt(knife, 200), 1);
  EXPECT_EQ(history.ValueAt(knife, 299), 1);
  EXPECT_EQ(history.ValueAt(count, 150), 6);
  // A view of 210..320 draws from the change before it to the one after it.
  EXPECT_EQ(history.Span(knife, 210, 320), (std::pair<std::size_t, std::size_t>{1, 4}));
  EXPECT_EQ(history.FindEdge(knife, true, 0), 200);
  EXPECT_EQ(history.FindEdge(knife, false, 0), 300);
  // The search begins after the given time, so the edge at 200 itself is not found again, and
  // passing the last result on steps through the edges.
  EXPECT_EQ(history.FindEdge(knife, true, 200), 400);
  EXPECT_EQ(history.FindEdge(knife, true, 400), std::nullopt);
  // A post has no off state before it, yet its single record is found as an edge.
  EXPECT_EQ(history.FindEdge(post, true, 0), 250);

  // The stretch 220..320 as a file holds it: the values at its start, then its changes.
  const std::vector<TTraceRecord> stretch = history.Records({knife, post, count}, 220, 320);
  // The knife's 1 from 200 and the counter's 6 from 150 are moved to 220, then come the post of
  // 250 and the knife's change at 300. The post gets no start value.
  ASSERT_EQ(stretch.size(), 4u);
  EXPECT_EQ(stretch[0].TimeUs, 220);
  EXPECT_EQ(stretch[1].TimeUs, 220);
  EXPECT_EQ(stretch[2].Signal, post);
  EXPECT_EQ(stretch[2].Aux, 3);
  EXPECT_EQ(stretch[3].TimeUs, 300);

  // Trimmed to its newest three changes, the knife still knows it was off at the cut.
  history.Trim(3);
  EXPECT_LE(history.Size(), 4u);
  EXPECT_EQ(history.ValueAt(knife, 350), 0);
  EXPECT_EQ(history.ValueAt(knife, 400), 1);
  // Nothing stands in for a trimmed event, while a level keeps its value.
  EXPECT_EQ(history.FindEdge(post, true, 0), std::nullopt);
}


TEST(TraceExport, CsvHasOneRowPerChangeInTimeOrder) {
  // Given out of time order on purpose; the two records at 3000000 come out in the order given.
  // Times are microseconds, written as seconds with six decimals.
  const std::vector<TTraceRecord> records = {At(2000001, TTraceKind::Bit, 2, 1), At(15, TTraceKind::Bit, 3, 0),
                                             At(3000000, TTraceKind::Post, 1, -5, 4),
                                             At(3000000, TTraceKind::Parameter, 0, 0.1)};
  EXPECT_EQ(TraceCsv(records, NameOf),
            "time,signal,value\n"
            "0.000015,\"Bit, odd \"\"one\"\"\",0\n"
            "2.000001,2 Knife down,1\n"
            "3.000000,Post CutDone,4;-5\n"
            "3.000000,x?,0.1\n");
}

TEST(TraceExport, VcdReadsBackByItsGrammar) {
  // The record of 40 stands before the one of 35, so the exporter has to sort: a dump's times may
  // only go up.
  const std::vector<TTraceRecord> records = {
      At(10, TTraceKind::Bit, 2, 0),  At(10, TTraceKind::ProgramState, 0, kProgramRunning),
      At(20, TTraceKind::Bit, 2, 1),  At(20, TTraceKind::Parameter, 0, 2.5),
      At(30, TTraceKind::Post, 1, 0), At(40, TTraceKind::ProgramState, 0, kProgramStopped),
      At(35, TTraceKind::Bit, 3, 1),
  };
  test::TVcd vcd;
  std::string error;
  ASSERT_TRUE(test::ReadVcd(TraceVcd(records, NameOf), vcd, error)) << error;
  EXPECT_EQ(vcd.Timescale, "1us");
  const auto changes = [&vcd](const std::string& name) {
    std::vector<std::pair<std::int64_t, std::string>> out;
    for (const test::TVcdChange& change : vcd.Variables.at(name).Changes) out.push_back({change.Time, change.Value});
    return out;
  };
  using TChanges = std::vector<std::pair<std::int64_t, std::string>>;
  // Blanks in a name become underscores, since blanks separate the words of a VCD declaration.
  EXPECT_EQ(vcd.Variables.at("2_Knife_down").Type, "wire");
  EXPECT_EQ(changes("2_Knife_down"), (TChanges{{10, "0"}, {20, "1"}}));
  EXPECT_EQ(changes("Bit,_odd_\"one\""), (TChanges{{35, "1"}}));
  EXPECT_EQ(vcd.Variables.at("Program_Cut").Size, 2);
  // Running is 1 and stopped is 3, in a variable two bits wide; the leading zero of 01 is left
  // out.
  EXPECT_EQ(changes("Program_Cut"), (TChanges{{10, "1"}, {40, "11"}}));
  EXPECT_EQ(vcd.Variables.at("Post_CutDone").Type, "event");
  // An event only tells that it happened: the post's value was 0, and the dump still says 1.
  EXPECT_EQ(changes("Post_CutDone"), (TChanges{{30, "1"}}));
  EXPECT_EQ(changes("x?"), (TChanges{{20, "2.5"}}));
}

TEST(TraceNames, KeysStayTheSameAndBadOnesAreRefused) {
  TTraceRecorder recorder(8);
  // Programs, parameters and components are numbered by the recorder, name by name; bits, posts,
  // counters and measures have numbers of their own.
  const TTraceSignal chosen[] = {{TTraceKind::Bit, 47},
                                 {TTraceKind::Post, 3},
                                 {TTraceKind::ProgramState, recorder.NameIndex("Cut")},
                                 {TTraceKind::ProgramStart, recorder.NameIndex("Cut")},
                                 {TTraceKind::Counter, 1},
                                 {TTraceKind::Measure, 20},
                                 {TTraceKind::Parameter, recorder.NameIndex("x?")},
                                 {TTraceKind::Component, recorder.NameIndex("Creasing.Depth")}};
  for (const TTraceSignal& signal : chosen) {
    const std::string key = TraceSignalKey(signal, recorder);
    EXPECT_EQ(TraceSignalOfKey(key, recorder), signal) << key;
  }
  // The key holds the name and not the recorder's number for it.
  EXPECT_EQ(TraceSignalKey(chosen[2], recorder), "program:Cut");
  // Just past the range (bit 47 is accepted above), below it, no number, an empty name, an unknown
  // kind and no colon.
  for (const char* bad : {"bit:48", "bit:-1", "bit:x", "counter:4", "param:", "nothing:1", "bit"})
    EXPECT_EQ(TraceSignalOfKey(bad, recorder), std::nullopt) << bad;
}

// A sampler records what changed since its last round only, and tells once of a ring
// that wrapped.
TEST(TraceSampler, RecordsChangesOnlyAndTellsOfAWrap) {
  TSimulatedCard card;
  TCounters counters(card);
  TTraceRecorder recorder(60);
  std::vector<std::string> told;
  {
    // With an hour between rounds the sampler's thread makes its first round only; the later ones
    // are the calls to Sample below.
    TTraceSampler sampler({recorder, card, counters, nullptr, /*PollBits=*/true, std::chrono::hours(1),
                           [&told](const std::string& text) { told.push_back(text); }});
    // The thread's first round: 4 rows, 21 measures, 48 polled bits.
    ASSERT_TRUE(Eventually([&] { return recorder.Written() == 73; }));
    card.SetInput(5, true);
    card.SetCounter(counters.CounterNumber(2), 12.5);
    sampler.Sample();
    const std::vector<TTraceRecord> records = ReadAll(recorder);
    EXPECT_EQ(recorder.Written(), 75u);
    // The counter comes before the bit although the input was set first: the order is that of the
    // sampler's round, not of the changes.
    EXPECT_EQ(records[records.size() - 2].Signal, (TTraceSignal{TTraceKind::Counter, 2}));
    EXPECT_EQ(records[records.size() - 2].Value, 12.5);
    EXPECT_EQ(records.back().Signal, (TTraceSignal{TTraceKind::Bit, 5}));
    // Nothing changed since the last round, so nothing is written.
    sampler.Sample();
    EXPECT_EQ(recorder.Written(), 75u);
  }
  // The first round's 73 records already overran the 60 places, and the rounds after it told
  // nothing more.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "Trace: the ring of 60 records is full; the oldest records are dropped from now on");
}

// Takes a post and ignores it; the test looks for the posts in the trace instead.
struct TDropReceiver : TMessageReceiver {
  void Receive(int, std::uint16_t, std::int32_t) override {}
};

// A recording station: the card's bits as they change, the posts, the programs' starts
// (not a program's repeating itself) and states, and the sampled parameters, each named
// as the station names them.
TEST(TraceStation, RecordsBitsPostsProgramsAndParameters) {
  const test::TSettingsWorkplace place;
  TStation station({.ErrorLog = false,
                    .NamesFile = place.Folder.Write("ionames.txt", "0 Start\r\n1 Sheet in\r\n2 Knife down\r\n"),
                    .PosNamesFile = "",
                    .Trace = true});
  ASSERT_NE(station.Recorder(), nullptr);
  station.Bits();
  // Cut waits for the sheet, switches the knife on, raises n? to 1, posts 2 and 9 and pauses.
  // Again repeats itself until r? is 50, then pauses.
  station.Programs()->LoadFromText(
      "Program: Cut start Begin, 1\n"
      "Label: Begin\n"
      "  CondAInpOn: Sheet in\n"
      "  DoAOutOn: Knife down\n"
      "  Calc: p n? + 1\n"
      "  Post: 1 CutDone;2;9\n"
      "  Pause:\n"
      "  Double: n?=0\n"
      "Program: Again start Top, 1\n"
      "Label: Top\n"
      "  Calc: p r? + 1\n"
      "  ParamCond: p r? >= 50\n"
      "  IfTrueGoto: Done\n"
      "  Repeat:\n"
      "Label: Done\n"
      "  Pause:\n"
      "  Double: r?=0\n");
  station.Machine().Posts().TakePostMsg(1, 0x464, "CutDone", std::make_shared<TDropReceiver>());
  TStepProgram& cut = *station.Programs()->FindProgram("Cut");
  cut.StartAndRun();
  station.Programs()->FindProgram("Again")->StartAndRun();
  // Lets Cut past its first condition.
  station.Machine().Simulated()->SetInput(1, true);
  TTraceRecorder& recorder = *station.Recorder();
  const TTraceNames names(recorder, station.Bits(), station.Machine().Posts());
  // Asking for a known name gives the number that the station's records carry.
  const int cut_name = recorder.NameIndex("Cut");
  const TTraceSignal paused{TTraceKind::ProgramState, cut_name};
  TTraceHistory history;
  // Each try reads the whole ring into an emptied history; otherwise the same records would be
  // added again. The parameters are sampled, so their last values may arrive after the paused
  // state, and all three are waited for.
  ASSERT_TRUE(Eventually([&] {
    history.Clear();
    history.Add(ReadAll(recorder));
    return history.ValueAt(paused, history.LastUs()) == kProgramPaused &&
           history.ValueAt({TTraceKind::Parameter, recorder.NameIndex("n?")}, history.LastUs()) == 1 &&
           history.ValueAt({TTraceKind::Parameter, recorder.NameIndex("r?")}, history.LastUs()) == 50;
  }));
  // A program that repeats itself was started once.
  EXPECT_EQ(history.Changes({TTraceKind::ProgramStart, recorder.NameIndex("Again")})->size(), 1u);
  const TTraceSignal knife{TTraceKind::Bit, 2};
  EXPECT_EQ(names.Name(knife), "2 Knife down");
  // A bit that the names file doesn't name is called by its number.
  EXPECT_EQ(names.Name({TTraceKind::Bit, 9}), "Bit 9");
  EXPECT_EQ(names.Name(paused), "Program Cut");
  EXPECT_EQ(names.Name({TTraceKind::Post, 1}), "Post CutDone");
  EXPECT_EQ(names.Name({TTraceKind::Counter, 0}), "Timer");
  const auto* knife_changes = history.Changes(knife);
  ASSERT_NE(knife_changes, nullptr);
  ASSERT_EQ(knife_changes->size(), 2u);
  EXPECT_EQ(knife_changes->back().Value, 1);
  const auto sheet_in = history.FindEdge({TTraceKind::Bit, 1}, true, 0);
  ASSERT_TRUE(sheet_in);
  // The sheet has to come before the knife, but both may fall in the same microsecond.
  EXPECT_LE(*sheet_in, knife_changes->back().TimeUs);
  const auto* posts = history.Changes({TTraceKind::Post, 1});
  ASSERT_NE(posts, nullptr);
  // The step's "2;9" arrives as aux 2 and value 9.
  EXPECT_EQ(posts->front().Value, 9);
  EXPECT_EQ(posts->front().Aux, 2);
  // From -1, since the search leaves out the given time and a start at 0 would be missed.
  EXPECT_TRUE(history.FindEdge({TTraceKind::ProgramStart, cut_name}, true, -1));
  const auto* states = history.Changes(paused);
  ASSERT_NE(states, nullptr);
  // The first state in the trace is running: no state from before the start is recorded.
  EXPECT_EQ(states->front().Value, kProgramRunning);
}

}  // namespace
}  // namespace sheetline
