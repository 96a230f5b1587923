#pragma once

#include "core/io/simulated_card.h"
#include "core/station/machine.h"

namespace sheetline::test {

// The machine that tests run steps and windows on without a station: one per test
// process, on a simulated card of its own.
inline TMachine& Machine() {
  static TMachine machine;
  return machine;
}
inline TSimulatedCard& Card() { return *Machine().Simulated(); }

}  // namespace sheetline::test
