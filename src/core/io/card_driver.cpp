/*
 * Keeps one card for the process, built over the simulated card's functions on the first call that
 * needs it.
 */
#include "core/io/card_driver.h"

#include "core/io/simulated_card.h"

namespace sheetline {
namespace {

TCardDriver& Current() {
  static TCardDriver driver(SimulatedCardFunctions());
  return driver;
}

}  // namespace

TCardDriver& CardDriver() { return Current(); }

void SetCardDriver(const TDriverFunctions& functions) { Current() = TCardDriver(functions); }

}  // namespace sheetline
