#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

#include "core/engine/steps/step_double.h"
#include "core/engine/trace/trace_recorder.h"
#include "core/platform/message_receiver.h"

namespace sheetline {

// One named message a window takes: programs store its Id, the window its number.
struct TPostMsg {
  int Id = 0;
  int MsgNumber = 0;
  std::string Name;
  // A window that is gone is skipped.
  std::weak_ptr<TMessageReceiver> Handle;
};

// A station's table of named messages, filled by the windows as they are created
// and read by program threads.
class TPostMsgs {
 public:
  static constexpr std::size_t kLongestName = 30;

  void RegisterPostMsg(int id, int message_number, const std::string& name,
                       const std::shared_ptr<TMessageReceiver>& window);
  // Changes what is given (a number above 0, a name that is not empty, a window) of
  // the first entry with that id; false when there is none.
  bool UpdatePostMsg(int id, int message_number, const std::string& name,
                     const std::shared_ptr<TMessageReceiver>& window);
  // A window takes the entry over, registered anew when there is none.
  void TakePostMsg(int id, int message_number, const std::string& name,
                   const std::shared_ptr<TMessageReceiver>& window);
  int IndexOfPostMsg(int id) const;
  std::string PostMsgName(int id) const;
  std::vector<TPostMsg> Entries() const;
  // Posts the entry's message to its window without waiting; false when there is no
  // such entry or its window is gone.
  bool Post(int id, std::uint16_t w, std::int32_t l) const;
  // Every post is recorded there from now on, whether a window takes it or not.
  void SetRecorder(TTraceRecorder* recorder) { Recorder = recorder; }

 private:
  int IndexLocked(int id) const;

  mutable std::shared_mutex Mutex;
  std::vector<TPostMsg> Messages;
  std::atomic<TTraceRecorder*> Recorder{nullptr};
};

// "1 CutDone;0;0": the entry's Id and, for the reader of the file, its name; then the
// word and the long parameter.
class TStepPost : public TStepDouble {
 public:
  explicit TStepPost(TPostMsgs& posts) : Posts(posts) {}
  std::unique_ptr<TStepBasic> MakeFresh() const override { return std::make_unique<TStepPost>(Posts); }
  bool Edit() override;
  int Execute(TStepValue& context) override;
  void Prepare(TStepValue&) override {}
  std::string GetParams() const override;
  void SetParams(const std::string& text) override;

  int MsgId = 0;
  std::uint16_t W = 0;
  std::int32_t L = 0;

 private:
  TPostMsgs& Posts;
};

}  // namespace sheetline
