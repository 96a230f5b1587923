#include "core/engine/steps/available_steps.h"

#include "core/engine/steps/step_dummy.h"
#include "core/util/text_fields.h"

namespace sheetline {

void TAvailableSteps::RegisterStep(const TCommandInfo& command, std::unique_ptr<TStepBasic> prototype) {
  prototype->Command = &command;
  KeywordTexts.emplace_back(Trim(prototype->GetKeyword()));
  Prototypes.push_back(std::move(prototype));
  PlaceKeywords();
}

// Made again at each of the few registrations; kept at most half full, so that a look
// finds a free slot soon.
void TAvailableSteps::PlaceKeywords() {
  std::size_t size = 64;
  while (size < 2 * KeywordTexts.size()) size *= 2;
  Slots.assign(size, -1);
  for (int index = 0; index < Count(); ++index) {
    const std::string& keyword = KeywordTexts[static_cast<std::size_t>(index)];
    // A keyword registered twice stays the first one's.
    if (IndexOfKeyword(keyword) >= 0) continue;
    std::size_t slot = KeywordHash(keyword) & (size - 1);
    while (Slots[slot] >= 0) slot = (slot + 1) & (size - 1);
    Slots[slot] = index;
  }
}

int TAvailableSteps::IndexOfKeyword(std::string_view keyword) const {
  if (Slots.empty()) return -1;
  const std::string_view key = Trim(keyword);
  const std::size_t mask = Slots.size() - 1;
  for (std::size_t slot = KeywordHash(key) & mask; Slots[slot] >= 0; slot = (slot + 1) & mask) {
    const int index = Slots[slot];
    if (SameTextIgnoringCase(KeywordTexts[static_cast<std::size_t>(index)], key)) return index;
  }
  return -1;
}

// FNV-1a over the capitals: keywords are a few letters each.
std::size_t TAvailableSteps::KeywordHash(std::string_view keyword) {
  std::size_t hash = 14695981039346656037u;
  for (const char c : keyword) {
    hash ^= static_cast<unsigned char>(UpperChar(c));
    hash *= 1099511628211u;
  }
  return hash;
}

const TStepBasic* TAvailableSteps::At(int index) const {
  return (index < 0 || index >= Count()) ? nullptr : Prototypes[static_cast<std::size_t>(index)].get();
}

std::vector<std::string> TAvailableSteps::Keywords() const {
  std::vector<std::string> keywords;
  for (const auto& prototype : Prototypes) keywords.push_back(prototype->GetKeyword());
  return keywords;
}

const TStepBasic& EndMarkerPrototype() {
  static const TStepDummy prototype;
  return prototype;
}

}  // namespace sheetline
