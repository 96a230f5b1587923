/*
 * Keeps a table that maps ids to window messages and lets a program step post through it. Changes
 * to the table take the exclusive lock, readers share it, and an entry holds its window weakly, so
 * it does not keep the window alive. The step stores just an id and two parameters; the message
 * number, window and name are looked up when needed.
 */
#include "core/engine/steps/post_msgs.h"

#include <cmath>
#include <mutex>

#include "core/engine/steps/dialog_service.h"
#include "core/engine/steps/number_notes.h"
#include "core/platform/services.h"
#include "core/util/number_text.h"
#include "core/util/text_fields.h"

namespace sheetline {
namespace {

// A number of the parameter text, truncated and wrapped into its field's width as the
// card's registers would.
template <class TInteger>
TInteger WrappedNumber(std::string_view text) {
  const double value = std::trunc(ParseSettingsNumber(text, 0));
  // Going through the 64-bit integers first makes the narrowing wrap: "70000" read into 16 bits
  // gives 70000 - 65536 = 4464, and "-1" gives 65535. The bound stays just below the int64 limit,
  // beyond which the cast from double would be undefined; larger and non-finite values become 0.
  const TInteger taken = !std::isfinite(value) || std::fabs(value) > 9.2e18
                             ? 0
                             : static_cast<TInteger>(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
  double written = 0;
  if (!text.empty() && !(ReadPlainNumber(text, written) && written == taken))
    TNumberNotes::Note(text, std::to_string(taken));
  return taken;
}

}  // namespace

// The caller must hold Mutex, shared or exclusive, and may use the index only while holding it.
// With duplicate ids the first entry wins.
int TPostMsgs::IndexLocked(int id) const {
  for (std::size_t i = 0; i < Messages.size(); ++i)
    if (Messages[i].Id == id) return static_cast<int>(i);
  return -1;
}

void TPostMsgs::RegisterPostMsg(int id, int message_number, const std::string& name,
                                const std::shared_ptr<TMessageReceiver>& window) {
  if (UpdatePostMsg(id, message_number, name, window)) return;
  std::unique_lock lock(Mutex);
  Messages.push_back({id, message_number, name.substr(0, kLongestName), window});
}

bool TPostMsgs::UpdatePostMsg(int id, int message_number, const std::string& name,
                              const std::shared_ptr<TMessageReceiver>& window) {
  std::unique_lock lock(Mutex);
  const int index = IndexLocked(id);
  if (index < 0) return false;
  TPostMsg& entry = Messages[static_cast<std::size_t>(index)];
  if (message_number > 0) entry.MsgNumber = message_number;
  if (!name.empty()) entry.Name = name.substr(0, kLongestName);
  if (window) entry.Handle = window;
  return true;
}

void TPostMsgs::TakePostMsg(int id, int message_number, const std::string& name,
                            const std::shared_ptr<TMessageReceiver>& window) {
  if (!UpdatePostMsg(id, message_number, name, window)) RegisterPostMsg(id, message_number, name, window);
}

int TPostMsgs::IndexOfPostMsg(int id) const {
  std::shared_lock lock(Mutex);
  return IndexLocked(id);
}

std::string TPostMsgs::PostMsgName(int id) const {
  std::shared_lock lock(Mutex);
  const int index = IndexLocked(id);
  return index < 0 ? std::string() : Messages[static_cast<std::size_t>(index)].Name;
}

std::vector<TPostMsg> TPostMsgs::Entries() const {
  std::shared_lock lock(Mutex);
  return Messages;
}

bool TPostMsgs::Post(int id, std::uint16_t w, std::int32_t l) const {
  if (TTraceRecorder* recorder = Recorder.load(std::memory_order_relaxed)) recorder->Record(TTraceKind::Post, id, l, w);
  std::shared_ptr<TMessageReceiver> window;
  int message_number = 0;
  {
    std::shared_lock lock(Mutex);
    const int index = IndexLocked(id);
    if (index < 0) return false;
    // The locked pointer keeps the window alive through Receive, which runs after the mutex is
    // released so that a receiver may itself use the table without deadlocking.
    window = Messages[static_cast<std::size_t>(index)].Handle.lock();
    message_number = Messages[static_cast<std::size_t>(index)].MsgNumber;
  }
  if (!window) return false;
  window->Receive(message_number, w, l);
  return true;
}

bool TStepPost::Edit() {
  int id = MsgId;
  std::uint16_t w = W;
  std::int32_t l = L;
  if (!Dialogs().AskPost(Posts.Entries(), id, w, l)) return false;
  MsgId = id;
  W = w;
  L = l;
  return true;
}

int TStepPost::Execute(TStepValue&) {
  // The result is dropped: the program goes on to the next line even when no window took the
  // message.
  Posts.Post(MsgId, W, L);
  return NextIndex();
}

std::string TStepPost::GetParams() const {
  return std::to_string(MsgId) + " " + Posts.PostMsgName(MsgId) + ";" + std::to_string(W) + ";" + std::to_string(L);
}

void TStepPost::SetParams(const std::string& text) {
  std::string first, second, third;
  SplitThreeTrimmed(text, ";", first, second, third);
  std::string words = first;
  // From "1 CutDone" only the 1 is kept; the name is skipped here, and GetParams takes the current
  // one from the table.
  MsgId = NextInt(words, " ", 0);
  W = WrappedNumber<std::uint16_t>(second);
  L = WrappedNumber<std::int32_t>(third);
}

}  // namespace sheetline
