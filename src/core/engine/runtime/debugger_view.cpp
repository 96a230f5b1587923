/*
 * Keeps one process-wide, unowned pointer to the debugger factory, null until set, atomic for use
 * across threads.
 */
#include "core/engine/runtime/debugger_view.h"

#include <atomic>

namespace sheetline {
namespace {

std::atomic<TDebuggerFactory*> debugger_factory{nullptr};

}  // namespace

TDebuggerFactory* DebuggerFactory() { return debugger_factory.load(); }
void SetDebuggerFactory(TDebuggerFactory* factory) { debugger_factory.store(factory); }

}  // namespace sheetline
