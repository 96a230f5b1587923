#pragma once

#include <string_view>

#include "core/engine/model/cached_lookup.h"

namespace sheetline {

class TAllSteps;
class TStepBasic;

// The step of the first line, in file order, whose Id holds "?" and is exactly the name.
TStepBasic* FindParameter(const TAllSteps& steps, std::string_view name);

// FindParameter as the calculation steps repeat it on every arrival.
class TParameterLookup {
 public:
  TStepBasic* Find(const TAllSteps& steps, std::string_view name) const;

 private:
  TCachedLookup Lookup;
};

}  // namespace sheetline
