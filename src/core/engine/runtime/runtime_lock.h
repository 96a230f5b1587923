#pragma once

#include <mutex>

namespace sheetline {

// Serialises the creation and starting of program threads, so concurrent starts of
// one program (from the GUI and from another program's "Start") make one thread.
std::mutex& RuntimeLock();

}  // namespace sheetline
