#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/platform/message_receiver.h"

namespace sheetline {

class TErrorLog;

// The messages the error log posts to its own thread: add the waiting entries to the
// list, write the waiting entries to the log file.
constexpr int kErrorListMessage = 0x0464;
constexpr int kErrorFileMessage = 0x0465;

// One kind of error or event; reports go to the error log's list and file as its
// switches say. The switches are changed by the options window while programs report.
class TCommError {
 public:
  TCommError(std::string code, std::string title, bool alarm, bool to_list, bool to_file)
      : Code(std::move(code)), Title(std::move(title)), Alarm(alarm), ToList(to_list), ToFile(to_file) {}

  // From any thread; does nothing once the error log is gone.
  void Report(const std::string& text);

  const std::string Code;
  const std::string Title;
  const bool Alarm;
  std::atomic<TErrorLog*> Window{nullptr};
  std::atomic<bool> ToList;
  std::atomic<bool> ToFile;
};

// The error log: every category files its entries here, from any thread, without
// waiting; the log's own thread (the window's, or a headless one) adds them to the
// list and appends them to the log file, each exactly once and in filing order.
class TErrorLog {
 public:
  // `log_file_name` is created empty when missing; when that fails the file stays off.
  explicit TErrorLog(std::string log_file_name);
  // Appends the entries still waiting for the file.
  ~TErrorLog();
  TErrorLog(const TErrorLog&) = delete;
  TErrorLog& operator=(const TErrorLog&) = delete;

  // False with the first category of that code when the code is taken.
  bool AddCategory(TCommError*& category, const std::string& code, const std::string& title, bool alarm, bool to_list,
                   bool to_file);
  TCommError* FindCategory(const std::string& code) const;
  std::vector<TCommError*> Categories() const;

  void AddEntry(TCommError& category, const std::string& text);
  void AddMark();

  // The log's thread: where the two messages go. What was filed before a receiver is
  // set waits for it.
  void SetReceiver(std::shared_ptr<TMessageReceiver> receiver);
  // On the log's thread, for each posted message.
  void HandleMessage(int message_number);

  // Window events, on the log's thread.
  void ShowList(bool show_errors_checked);
  void HideList();
  void ClearList();

  // Told of every entry the log takes, with its category's code, on the reporting
  // thread: it takes note and returns at once, and never reports itself. Once
  // RemoveWatcher returns, it is told no more.
  using TEntryWatcher = std::function<void(const std::string& code, const std::string& text)>;
  int AddWatcher(TEntryWatcher watcher);
  void RemoveWatcher(int id);

  std::string LastText() const;
  // The newest entry filed for the list, as the list shows it; "" before the first.
  std::string NewestListed() const;
  bool LogFailed() const { return FileOff.load(); }

  std::atomic<bool> ListEnabled{true};
  std::atomic<int> AlarmCount{0};
  // The alarm entries that make a round: at this many the count starts again.
  std::atomic<int> ErrorLimit{5};
  const std::string LogFileName;
  // Set before the first report; called on the reporting threads.
  std::function<std::string()> StampFunction;
  // On the log's thread: an entry for the list, as it is to be shown.
  std::function<void(const std::string& entry)> OnListLine;
  // On the registering thread (the start-up's): a category added after the options
  // window was made gets its row through this.
  std::function<void(TCommError& category)> OnCategoryAdded;

 private:
  struct TListEntry {
    std::string Text;
    bool Alarm;
  };
  void Post(int message_number);
  void WriteFileEntries();

  mutable std::mutex Mutex;  // guards everything below
  std::string Last;
  std::string NewestForList;
  std::deque<TListEntry> ListWaiting;
  std::deque<std::string> FileWaiting;
  std::shared_ptr<TMessageReceiver> Receiver;
  // Registration order. The categories themselves live as long as the process, since
  // reporters keep pointers to them: once the log is gone they report nowhere.
  std::vector<TCommError*> Rows;

  std::atomic<bool> FileOff{false};

  std::mutex WatchersMutex;  // guards the two below, held while one is told
  std::vector<std::pair<int, TEntryWatcher>> Watchers;
  int LastWatcher = 0;
};

// The process's error log: created by the first registration, gone after
// `CloseErrorLog` (then reports do nothing).
bool RegisterErrorCategory(TCommError*& category, const std::string& code, const std::string& title, bool alarm,
                           bool to_list, bool to_file);
TErrorLog* ErrorLog();
void CloseErrorLog();

// The categories the station reports through, registered in this order at start-up.
struct TStationErrorCategories {
  TCommError* Comment = nullptr;
  TCommError* NoError = nullptr;
  TCommError* Mark = nullptr;
  TCommError* ProgramDebug = nullptr;
  TCommError* CommunicationError = nullptr;
  TCommError* CommunicationDebug = nullptr;
  TCommError* ModbusError = nullptr;
  TCommError* ModbusDebug = nullptr;
  TCommError* Creasing = nullptr;
  TCommError* ProgramError = nullptr;
  TCommError* WindowError = nullptr;
  TCommError* Plant = nullptr;
  // What the trace's recording loses.
  TCommError* Trace = nullptr;
};
const TStationErrorCategories& RegisterStationErrorCategories();
// What tells of one of the station's categories: its entries in the error log, or lines
// on standard error for a tool that keeps no log.
std::function<void(const std::string&)> CategoryReporter(TCommError* TStationErrorCategories::*category,
                                                         bool error_log);

}  // namespace sheetline
