/*
 * Tests how reports become lines in the list and in the log file, and how the operator's comment
 * list feeds the log. A report leaves its entry waiting and posts a message; the entry is written
 * when the receiver passes that message to HandleMessage. Most tests play the log's thread
 * themselves through TManualThread, often wired up by TLogFixture, and so decide when entries are
 * written. One test lets many threads report at once to a THeadlessErrorLog instead.
 */
#include "core/errorlog/error_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>

#include "core/errorlog/comment_list.h"
#include "core/errorlog/error_time_stamp.h"
#include "core/errorlog/headless_error_log.h"
#include "core/platform/file_io.h"
#include "support/scripted_dialogs.h"
#include "support/settings_workplace.h"

namespace sheetline {
namespace {

using test::FileText;
using test::TCollectedMessages;
using test::TTempFolder;

// The log's thread played by the test: posted messages wait until `Handle`.
class TManualThread final : public TMessageReceiver {
 public:
  // Posted has no lock, so with this receiver the reports must come from the same thread that
  // calls Handle.
  explicit TManualThread(TErrorLog& errors) : Errors(errors) {}
  void Receive(int message_number, std::uint16_t, std::int32_t) override { Posted.push_back(message_number); }
  void Handle() {
    std::vector<int> posted;
    // The queue is emptied before the loop, so a message posted while HandleMessage runs waits for
    // the next Handle and cannot disturb the iteration.
    posted.swap(Posted);
    for (const int message : posted) Errors.HandleMessage(message);
  }
  TErrorLog& Errors;
  std::vector<int> Posted;
};

struct TLogFixture {
  // Members are built in the order they are declared: Folder must exist before its path is asked
  // for, and Errors before the thread refers to it. At the end the order is reversed, so the log
  // is gone before its folder.
  TLogFixture() : Errors(Folder.Path("errorlog.txt")), Thread(std::make_shared<TManualThread>(Errors)) {
    Errors.StampFunction = [] { return std::string("240131 075902.07"); };
    // The lambda keeps the fixture's address, so a fixture must not be copied or moved.
    Errors.OnListLine = [this](const std::string& entry) { List.push_back(entry); };
    Errors.SetReceiver(Thread);
  }
  TCommError& Category(const std::string& code, bool alarm, bool to_list, bool to_file) {
    TCommError* category = nullptr;
    Errors.AddCategory(category, code, code + " title", alarm, to_list, to_file);
    return *category;
  }
  std::string File() const { return FileText(Errors.LogFileName); }

  TTempFolder Folder;
  TErrorLog Errors;
  std::shared_ptr<TManualThread> Thread;
  std::vector<std::string> List;
};

TEST(ErrorLog, EntriesGoToListAndFileAsOneLineEach) {
  TLogFixture log;
  TCommError& creasing = log.Category("cr", false, true, true);
  creasing.Report("Creasing done: 12");
  creasing.Report("Creasing done: 12");  // the same text twice in a row is filed once
  // Control characters are written as visible escapes, which keeps the entry on one line of the
  // file.
  creasing.Report("tab\there\r\nand lines");
  // Filed again because another text came between. Only a repetition of the last text is dropped,
  // so the four reports give three lines.
  creasing.Report("Creasing done: 12");
  EXPECT_EQ(log.File(), "");  // nothing is written before the log's thread runs
  log.Thread->Handle();
  const std::string stamp = "240131 075902.07\tcr\t";
  EXPECT_EQ(log.File(), stamp + "Creasing done: 12\r\n" + stamp + "tab\\there\\r\\nand lines\r\n" + stamp +
                            "Creasing done: 12\r\n");
  EXPECT_EQ(log.List, (std::vector<std::string>{stamp + "Creasing done: 12", stamp + "tab\\there\\r\\nand lines",
                                                stamp + "Creasing done: 12"}));
  EXPECT_EQ(log.Errors.LastText(), "Creasing done: 12");
  // The same text from another category is still the same text.
  log.Category("co", false, false, true).Report("Creasing done: 12");
  log.Thread->Handle();
  EXPECT_EQ(log.List.size(), 3u);
}

TEST(ErrorLog, ListFollowsTheWindowAndCountsAlarms) {
  TLogFixture log;
  TCommError& listed = log.Category("ce", true, true, false);
  listed.Report("collected before the window was ever shown");
  log.Errors.ShowList(true);
  log.Errors.HideList();
  listed.Report("hidden");
  log.Thread->Handle();
  // Both entries are handled after the window was hidden, yet the one reported before its first
  // showing is listed; only the one reported while it was hidden is left out.
  EXPECT_EQ(log.List.size(), 1u);
  EXPECT_EQ(log.File(), "");

  log.Errors.ShowList(true);
  log.Errors.ErrorLimit = 5;
  for (int i = 1; i <= 4; ++i) listed.Report("alarm " + std::to_string(i));
  log.Thread->Handle();
  // The entry listed earlier came from an alarm category too, but is not in this count.
  EXPECT_EQ(log.Errors.AlarmCount, 4);
  listed.Report("alarm 5");
  log.Thread->Handle();
  // The fifth alarm reaches ErrorLimit, and the count starts again from 0.
  EXPECT_EQ(log.Errors.AlarmCount, 0);
  log.Errors.ClearList();
  EXPECT_EQ(log.Errors.LastText(), "");
}

TEST(ErrorLog, CategoriesAreFoundByCode) {
  TLogFixture log;
  TCommError* first = nullptr;
  TCommError* again = nullptr;
  EXPECT_TRUE(log.Errors.AddCategory(first, "cr", "Creasing", false, true, true));
  // A known code makes no second category: the call returns false and still sets the pointer, to
  // the category registered first.
  EXPECT_FALSE(log.Errors.AddCategory(again, "cr", "Other", true, false, false));
  EXPECT_EQ(again, first);
  EXPECT_EQ(log.Errors.FindCategory("cr"), first);
  EXPECT_EQ(log.Errors.FindCategory("xx"), nullptr);
  // Marks go through "ma", which files nothing until the operator switches it on.
  TCommError& mark = log.Category("ma", false, false, false);
  log.Errors.AddMark();
  mark.ToFile = true;
  log.Errors.AddMark();
  log.Thread->Handle();
  EXPECT_EQ(log.File(), "240131 075902.07\tma\tMark: ----------------------------\r\n");
}

TEST(ErrorLog, StationCategoriesInTheirOrder) {
  TTempFolder folder;
  const std::string old = std::filesystem::current_path();
  // The station's log file is made in the current folder, so the test moves there before
  // registering. The old folder is put back at the end because the setting belongs to the whole
  // process.
  std::filesystem::current_path(folder.Root);
  const TStationErrorCategories& station = RegisterStationErrorCategories();
  std::vector<std::string> codes;
  for (TCommError* category : ErrorLog()->Categories()) codes.push_back(category->Code);
  EXPECT_EQ(codes, (std::vector<std::string>{"co", "ne", "ma", "pd", "ce", "cd", "me", "md", "cr", "pe", "wi", "pl", "tr"}));
  // A lost link, what the operator writes and marks, and lost trace records are seen.
  for (TCommError* seen : {station.CommunicationError, station.ModbusError, station.Comment, station.Mark, station.Trace})
    EXPECT_TRUE(seen->ToList && seen->ToFile) << seen->Code;
  EXPECT_EQ(ErrorLog()->LogFileName, folder.Path("errorlog.txt"));
  EXPECT_TRUE(station.Creasing->ToList && station.Creasing->ToFile && !station.Creasing->Alarm);
  EXPECT_TRUE(station.ModbusDebug->Alarm);
  station.Creasing->Report("waits for the file");
  CloseErrorLog();
  // Entries still waiting are written at the end; a report after that goes nowhere.
  EXPECT_EQ(FileText(folder.Path("errorlog.txt")).find("\tcr\twaits for the file\r\n"), 16u);
  // The category can still be called once the log is closed, though ErrorLog() is null by then.
  station.Creasing->Report("after the end");
  EXPECT_EQ(ErrorLog(), nullptr);
  std::filesystem::current_path(old);
}

TEST(ErrorLog, FileFailuresTurnTheFileOff) {
  TCollectedMessages messages;
  TTempFolder folder;
  {
    // With its folder missing the log fails as it is constructed, and without a message: the list
    // checked below holds only the later failure.
    TErrorLog nowhere(folder.Path("missing/errorlog.txt"));
    EXPECT_TRUE(nowhere.LogFailed());
  }
  std::filesystem::create_directories(folder.Path("gone"));
  TErrorLog errors(folder.Path("gone/errorlog.txt"));
  auto thread = std::make_shared<TManualThread>(errors);
  errors.SetReceiver(thread);
  TCommError* category = nullptr;
  errors.AddCategory(category, "cr", "Creasing", false, false, true);
  // The folder was there when the log was constructed, so it is the first write that fails.
  std::filesystem::remove_all(folder.Path("gone"));
  category->Report("one");
  thread->Handle();
  category->Report("two");
  thread->Handle();
  EXPECT_TRUE(errors.LogFailed());
  // Two reports were handled but one message came, so a failed log does not complain again for
  // each entry.
  EXPECT_EQ(messages.Messages,
            std::vector<std::string>{"Can't write log file " + folder.Path("gone/errorlog.txt") + "!"});
  EXPECT_TRUE(thread->Posted.empty());
}

TEST(ErrorLog, ManyThreadsFileEveryEntryOnceInOrder) {
  TTempFolder folder;
  constexpr int kThreads = 8;
  constexpr int kEntries = 10000;
  {
    TErrorLog errors(folder.Path("errorlog.txt"));
    std::atomic<int> listed{0};
    errors.OnListLine = [&](const std::string&) { ++listed; };
    auto consumer = std::make_shared<THeadlessErrorLog>(errors);
    errors.SetReceiver(consumer);
    TCommError* category = nullptr;
    errors.AddCategory(category, "cr", "Creasing", true, true, true);
    std::vector<std::thread> reporters;
    for (int t = 0; t < kThreads; ++t)
      reporters.emplace_back([category, t] {
        for (int i = 0; i < kEntries; ++i)
          category->Report("thread " + std::to_string(t) + " entry " + std::to_string(i));
      });
    for (std::thread& reporter : reporters) reporter.join();
    // The order counts: the reporters have ended, so nothing more is posted; then the log lets go
    // of the consumer, and only then is it destroyed. Checking the number of lines earlier could
    // miss entries still waiting.
    errors.SetReceiver(nullptr);
    consumer.reset();  // handles everything posted
    EXPECT_EQ(listed, kThreads * kEntries);
  }
  const std::string text = FileText(folder.Path("errorlog.txt"));
  // Holds the entry number expected next from each thread. Lines of different threads may mix, but
  // "thread 3 entry 1" must come after "thread 3 entry 0", which raises next[3] from 0 to 1.
  std::vector<int> next(kThreads, 0);
  std::size_t start = 0;
  int lines = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << "a torn last line";
    const std::string line = text.substr(start, end - start);
    start = end + 2;
    ++lines;
    int thread = -1, entry = -1;
    // The 4 skips the tabs and the code in "\tcr\t". The assertion must come before the next one,
    // which uses the thread number as an index.
    ASSERT_EQ(std::sscanf(line.substr(line.find("\tcr\t") + 4).c_str(), "thread %d entry %d", &thread, &entry), 2)
        << line;
    ASSERT_EQ(entry, next[static_cast<std::size_t>(thread)]++) << line;
  }
  EXPECT_EQ(lines, kThreads * kEntries);
}

TEST(ErrorLog, TimeStampShowsHundredths) {
  const char* old_zone = std::getenv("TZ");
  // Copied, because setting TZ may change the text that the pointer from getenv refers to.
  const std::string saved = old_zone ? old_zone : "";
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  // 2024-01-31 07:59:02.079 UTC
  const auto when = std::chrono::system_clock::time_point(std::chrono::milliseconds(1706687942079LL));
  // The 79 milliseconds are cut to .07, not rounded to .08.
  EXPECT_EQ(ErrorTimeStampOf(when), "240131 075902.07");
  EXPECT_EQ(ErrorTimeStampOf(when - std::chrono::milliseconds(79)), "240131 075902.00");
  // A TZ that was not set must be unset again, as an empty one is not the same thing.
  if (old_zone)
    ::setenv("TZ", saved.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

TEST(CommentList, NewCommentsGoOnTopOnce) {
  TTempFolder folder;
  TLogFixture log;
  TCommError& comment = log.Category("co", false, false, true);
  const std::string file = folder.Write("Comments.txt", "Knife changed\r\nOil\r\n");
  TCommentList comments;
  comments.Load(file);
  EXPECT_EQ(comments.Comments, (std::vector<std::string>{"Knife changed", "Oil"}));
  EXPECT_FALSE(comments.FileComment("", comment));
  EXPECT_TRUE(comments.FileComment("OIL", comment));  // known in other letter case: filed, not added
  // The log gets the comment as typed, "OIL", while the list keeps its own "Oil".
  EXPECT_EQ(FileText(file), "Knife changed\r\nOil\r\n");
  EXPECT_TRUE(comments.FileComment("New belt", comment));
  // The list file is written at once, unlike the log, which waits for Handle.
  EXPECT_EQ(FileText(file), "New belt\r\nKnife changed\r\nOil\r\n");
  log.Thread->Handle();
  EXPECT_EQ(log.File(), "240131 075902.07\tco\tOIL\r\n240131 075902.07\tco\tNew belt\r\n");
  // Delete returns the index to select next: of three, removing 2 selects 1; of two, removing 0
  // selects 0; removing the last one left gives -1.
  EXPECT_EQ(comments.Delete(2), 1);  // the last one gone: the new last is selected
  EXPECT_EQ(comments.Delete(0), 0);
  EXPECT_EQ(comments.Delete(0), -1);
  comments.Load(folder.Path("missing.txt"));
  EXPECT_TRUE(comments.Comments.empty());
  // A missing file counts as an empty list, and the first comment creates it.
  EXPECT_TRUE(comments.FileComment("First", comment));
  EXPECT_EQ(FileText(folder.Path("missing.txt")), "First\r\n");
}

// A list file that could not be read is never written over: a comment is filed in the
// log all the same, and that the list file keeps it not is told once.
TEST(CommentList, AFileThatCouldNotBeReadIsKept) {
  TTempFolder folder;
  TLogFixture log;
  test::TCollectedMessages messages;
  TCommError& comment = log.Category("co", false, false, true);
  const std::string file = folder.Write("Comments.txt", "");
  // Grows the file to one byte more than may be read, without having to write that much, so Load
  // must refuse it.
  ASSERT_EQ(::truncate(file.c_str(), kLargestReadFile + 1), 0);
  TCommentList comments;
  comments.Load(file);
  EXPECT_TRUE(comments.FileComment("Knife changed", comment));
  EXPECT_TRUE(comments.FileComment("Oil", comment));
  // The unchanged size shows that neither comment was written over the file.
  EXPECT_EQ(std::filesystem::file_size(file), kLargestReadFile + 1);
  EXPECT_EQ(messages.Messages.size(), 1u);
  log.Thread->Handle();
  EXPECT_NE(log.File().find("\tco\tOil\r\n"), std::string::npos);
}

}  // namespace
}  // namespace sheetline
