#pragma once

#include <memory>
#include <string>

#include "core/station/program_document.h"
#include "support/test_machine.h"

namespace sheetline::test {

// A program document on the test machine's commands with `file` read into it, as a
// station opens its file before the editor shows it; its programs wait to be started.
inline std::unique_ptr<TProgramDocument> OpenedDocument(const std::string& file) {
  auto document = std::make_unique<TProgramDocument>(std::make_shared<TAllSteps>(Machine().Commands()));
  document->Load(file);
  return document;
}

}  // namespace sheetline::test
