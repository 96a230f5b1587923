#include "core/engine/model/program_faults.h"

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

}  // namespace sheetline
