/*
 * Entries pass from the reporting threads to the log's own thread through two queues under one
 * mutex, one for the list and one for the file. A report that finds its queue empty posts a
 * message to the receiver, and HandleMessage then empties that queue in one go. Watchers are told
 * directly on the reporting thread. The process's own log, made at the first registration, and the
 * station's categories are built on top of this.
 */
#include "core/errorlog/error_log.h"

#include <iostream>

#include "core/errorlog/error_time_stamp.h"
#include "core/platform/file_io.h"
#include "core/platform/program_identity.h"
#include "core/platform/services.h"

namespace sheetline {
namespace {

// An entry is one line of the log file: the characters that would cut it or shift its
// fields are written escaped.
std::string OneLine(const std::string& text) {
  std::string line;
  line.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '\t':
        line += "\\t";
        break;
      case '\r':
        line += "\\r";
        break;
      case '\n':
        line += "\\n";
        break;
      default:
        line += c;
    }
  }
  return line;
}

// Owns the categories apart from the log, so a reporter's pointer outlives the log it was
// registered with. The deque holds pointers, so a reference handed out stays good as more are
// added.
TCommError& KeepCategory(std::unique_ptr<TCommError> category) {
  static std::mutex mutex;
  static std::deque<std::unique_ptr<TCommError>> categories;
  const std::lock_guard lock(mutex);
  return *categories.emplace_back(std::move(category));
}

std::mutex log_mutex;
std::unique_ptr<TErrorLog> error_log;
std::atomic<TErrorLog*> error_log_pointer{nullptr};

}  // namespace

void TCommError::Report(const std::string& text) {
  TErrorLog* window = Window.load();
  if (window && (ToList || ToFile)) window->AddEntry(*this, text);
}

TErrorLog::TErrorLog(std::string log_file_name) : LogFileName(std::move(log_file_name)), StampFunction(ErrorTimeStamp) {
  // Appending no lines creates the file, or finds out at once that it can't be written.
  FileOff = !AppendLinesToFile(LogFileName, {}, "");
}

TErrorLog::~TErrorLog() {
  // Detached first, so that later reports find no window; then the lines waiting for the file are
  // written. Entries waiting for the list are dropped.
  for (TCommError* category : Categories()) category->Window = nullptr;
  WriteFileEntries();
}

bool TErrorLog::AddCategory(TCommError*& category, const std::string& code, const std::string& title, bool alarm,
                            bool to_list, bool to_file) {
  // A taken code keeps its first title and switches; those given here are ignored.
  if (TCommError* taken = FindCategory(code)) {
    category = taken;
    return false;
  }
  category = &KeepCategory(std::make_unique<TCommError>(code, title, alarm, to_list, to_file));
  category->Window = this;
  {
    const std::lock_guard lock(Mutex);
    Rows.push_back(category);
  }
  // Mutex is free here, so the callback may read the log; but RegisterErrorCategory still holds
  // log_mutex, so the callback must not register another category.
  if (OnCategoryAdded) OnCategoryAdded(*category);
  return true;
}

TCommError* TErrorLog::FindCategory(const std::string& code) const {
  const std::lock_guard lock(Mutex);
  for (TCommError* category : Rows)
    if (category->Code == code) return category;
  return nullptr;
}

std::vector<TCommError*> TErrorLog::Categories() const {
  const std::lock_guard lock(Mutex);
  return Rows;
}

void TErrorLog::AddEntry(TCommError& category, const std::string& text) {
  const bool to_list = ListEnabled && category.ToList;
  const bool to_file = !FileOff && category.ToFile;
  // Tests the category's own switch, not to_file: with the file off, such an entry still becomes
  // Last and reaches the watchers.
  if (!to_list && !category.ToFile) return;
  bool post_list = false, post_file = false;
  {
    const std::lock_guard lock(Mutex);
    // Only the text is compared, not the category: A, A, B, A files A, B, A, even when the two
    // first come from different categories.
    if (text == Last) return;
    Last = text;
    // Stamp, code and text are parted by tabs, and only the text is escaped. Stamping under the
    // lock keeps the stamps in filing order, so StampFunction must not call back into the log.
    const std::string entry = StampFunction() + '\t' + category.Code + '\t' + OneLine(text);
    // One message wakes the log's thread, which takes everything waiting.
    if (to_list) {
      NewestForList = entry;
      post_list = ListWaiting.empty();
      ListWaiting.push_back({entry, category.Alarm});
    }
    if (to_file) {
      post_file = FileWaiting.empty();
      FileWaiting.push_back(entry);
    }
  }
  // Posted once the lock is let go, since Post takes Mutex itself.
  if (post_list) Post(kErrorListMessage);
  if (post_file) Post(kErrorFileMessage);
  // Held through the calls, so that RemoveWatcher waits for a watcher being told. A watcher must
  // therefore not add or remove one from inside its call.
  const std::lock_guard watchers(WatchersMutex);
  for (const auto& [id, watcher] : Watchers) watcher(category.Code, text);
}

int TErrorLog::AddWatcher(TEntryWatcher watcher) {
  const std::lock_guard lock(WatchersMutex);
  Watchers.emplace_back(++LastWatcher, std::move(watcher));
  return LastWatcher;
}

void TErrorLog::RemoveWatcher(int id) {
  const std::lock_guard lock(WatchersMutex);
  std::erase_if(Watchers, [id](const auto& watcher) { return watcher.first == id; });
}

// Two marks with nothing filed between them make one entry, as their text is the same.
void TErrorLog::AddMark() {
  if (TCommError* mark = FindCategory("ma")) AddEntry(*mark, "Mark: ----------------------------");
}

void TErrorLog::SetReceiver(std::shared_ptr<TMessageReceiver> receiver) {
  bool list_waiting = false, file_waiting = false;
  {
    const std::lock_guard lock(Mutex);
    Receiver = std::move(receiver);
    list_waiting = !ListWaiting.empty();
    file_waiting = !FileWaiting.empty();
  }
  // Without a receiver the first entry's message went nowhere, and later entries post none while
  // the queue isn't empty; unless posted here, the waiting entries would never be taken.
  if (list_waiting) Post(kErrorListMessage);
  if (file_waiting) Post(kErrorFileMessage);
}

// The copy keeps the receiver alive through the call even if SetReceiver replaces it meanwhile,
// and Receive runs unlocked, so it may call the log.
void TErrorLog::Post(int message_number) {
  std::shared_ptr<TMessageReceiver> receiver;
  {
    const std::lock_guard lock(Mutex);
    receiver = Receiver;
  }
  if (receiver) receiver->Receive(message_number, 0, 0);
}

void TErrorLog::HandleMessage(int message_number) {
  if (message_number == kErrorFileMessage) {
    WriteFileEntries();
    return;
  }
  if (message_number != kErrorListMessage) return;
  std::deque<TListEntry> entries;
  {
    const std::lock_guard lock(Mutex);
    // Swapped out under the lock and handled without it, so reporters don't wait for OnListLine. A
    // message that finds the queue empty does nothing.
    entries.swap(ListWaiting);
  }
  for (const TListEntry& entry : entries) {
    if (OnListLine) OnListLine(entry.Text);
    // With ErrorLimit 5, alarm entries count 1, 2, 3, 4, and the fifth sets the count back to 0.
    if (entry.Alarm && ++AlarmCount >= ErrorLimit) AlarmCount = 0;
  }
}

void TErrorLog::WriteFileEntries() {
  std::deque<std::string> lines;
  {
    const std::lock_guard lock(Mutex);
    lines.swap(FileWaiting);
  }
  // The queue is emptied even when the file is off, so leftover lines are dropped rather than
  // kept.
  if (lines.empty() || FileOff) return;
  if (AppendLinesToFile(LogFileName, lines, "\r\n")) return;
  // Nothing turns the file on again, so the user is told once; this batch is not tried again.
  FileOff = true;
  UserMessages().ShowMessage("Can't write log file " + LogFileName + "!");
}

void TErrorLog::ShowList(bool show_errors_checked) {
  ListEnabled = show_errors_checked;
  AlarmCount = 0;
}

// Stops new entries only; those already waiting still reach OnListLine.
void TErrorLog::HideList() {
  ListEnabled = false;
  AlarmCount = 0;
}

void TErrorLog::ClearList() {
  AlarmCount = 0;
  const std::lock_guard lock(Mutex);
  // With Last forgotten, the same text can be filed again right after a clear.
  Last.clear();
  NewestForList.clear();
}

std::string TErrorLog::LastText() const {
  const std::lock_guard lock(Mutex);
  return Last;
}

std::string TErrorLog::NewestListed() const {
  const std::lock_guard lock(Mutex);
  return NewestForList;
}

bool RegisterErrorCategory(TCommError*& category, const std::string& code, const std::string& title, bool alarm,
                           bool to_list, bool to_file) {
  const std::lock_guard lock(log_mutex);
  if (!error_log) {
    error_log = std::make_unique<TErrorLog>(WorkingDir() + "/errorlog.txt");
    error_log_pointer = error_log.get();
  }
  return error_log->AddCategory(category, code, title, alarm, to_list, to_file);
}

TErrorLog* ErrorLog() { return error_log_pointer.load(); }

void CloseErrorLog() {
  const std::lock_guard lock(log_mutex);
  // Cleared before the log is destroyed, so ErrorLog() gives null rather than a log being taken
  // down.
  error_log_pointer = nullptr;
  error_log.reset();
}

// Calling it again while the log lives changes nothing: each code is taken and gives back the same
// category.
const TStationErrorCategories& RegisterStationErrorCategories() {
  static TStationErrorCategories categories;
  // What the operator writes and marks is shown, and a link's faults are shown and
  // filed: a lost link must reach somebody.
  RegisterErrorCategory(categories.Comment, "co", "Comment", false, true, true);
  RegisterErrorCategory(categories.NoError, "ne", "No error", false, false, false);
  RegisterErrorCategory(categories.Mark, "ma", "Mark", false, true, true);
  RegisterErrorCategory(categories.ProgramDebug, "pd", "Program debug", false, false, false);
  RegisterErrorCategory(categories.CommunicationError, "ce", "Communication error", true, true, true);
  RegisterErrorCategory(categories.CommunicationDebug, "cd", "Communication debug", false, false, false);
  RegisterErrorCategory(categories.ModbusError, "me", "Modbus error", true, true, true);
  RegisterErrorCategory(categories.ModbusDebug, "md", "Modbus debug", true, false, false);
  RegisterErrorCategory(categories.Creasing, "cr", "Creasing", false, true, true);
  RegisterErrorCategory(categories.ProgramError, "pe", "Program error", false, true, true);
  RegisterErrorCategory(categories.WindowError, "wi", "Window error", false, true, true);
  // What the plant asked and what became of it, and the broker's loss and return.
  RegisterErrorCategory(categories.Plant, "pl", "Plant", false, true, true);
  RegisterErrorCategory(categories.Trace, "tr", "Trace", false, true, true);
  return categories;
}

std::function<void(const std::string&)> CategoryReporter(TCommError* TStationErrorCategories::*category,
                                                         bool error_log) {
  if (!error_log) return [](const std::string& text) { std::cerr << text << '\n'; };
  // Registering first makes sure the chosen member is set before it is read.
  TCommError* told = RegisterStationErrorCategories().*category;
  return [told](const std::string& text) { told->Report(text); };
}

}  // namespace sheetline
