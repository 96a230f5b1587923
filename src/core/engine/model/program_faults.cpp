/*
 * Sends fault texts to the error log, to the operator, or to both. A program fault becomes a
 * message only when there is no log; a file fault is shown in either case, with its line breaks
 * intact.
 */
#include "core/engine/model/program_faults.h"

#include <algorithm>

#include "core/errorlog/error_log.h"
#include "core/platform/services.h"

namespace sheetline {

void ReportProgramFault(const std::string& text) {
  if (const TErrorLog* log = ErrorLog()) {
    if (TCommError* category = log->FindCategory("pe")) category->Report(text);
    return;
  }
  UserMessages().ShowMessage(text);
}

void ReportFileFault(const std::string& text) {
  if (const TErrorLog* log = ErrorLog()) {
    // One entry, one line of the log's file.
    std::string entry = text;
    std::replace(entry.begin(), entry.end(), '\n', ' ');
    if (TCommError* category = log->FindCategory("pe")) category->Report(entry);
  }
  UserMessages().ShowMessage(text);
}

}  // namespace sheetline
