#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/engine/trace/trace_recorder.h"

namespace sheetline {

// A signal's name as a file of the trace gives it.
using TTraceNaming = std::function<std::string(TTraceSignal)>;

// One row per record, "time,signal,value": the time in seconds with its microseconds,
// a post's value as "WORD;LONG".
std::string TraceCsv(const std::vector<TTraceRecord>& records, const TTraceNaming& name);
// A value change dump (IEEE 1364) at a time scale of one microsecond: bits as wires,
// program states as 2-bit registers, posts and starts as events, numbers as reals.
// Records are written in time order.
std::string TraceVcd(const std::vector<TTraceRecord>& records, const TTraceNaming& name);
// The records as CSV or VCD, by the file's extension (".csv", ".vcd"); false with the
// reason when the extension is neither or the file can't be written.
bool WriteTraceFile(const std::string& file_name, const std::vector<TTraceRecord>& records, const TTraceNaming& name,
                    std::string& error);
// Whether a file name ends in an extension a trace can be written as.
bool IsTraceFileName(const std::string& file_name);

}  // namespace sheetline
