// The simulated card as a driver library (libv3mdrv_sim.so), so that the loader is
// tried on a real library.

#include "core/io/simulated_card.h"
#include "core/io/v3m_driver_api.h"

namespace sheetline {
namespace {

// The driver's functions take no context: the library is one card.
TSimulatedCard& SimulatedCard() {
  // The first call builds the card, and threads that arrive meanwhile wait until it is finished,
  // so nothing has to create it beforehand. Every entry below that touches a card therefore works
  // on the same bits and counters.
  static TSimulatedCard card;
  return card;
}

// The entries are matched to their slots by position and must keep the order of
// V3M_DRIVER_FUNCTIONS. Neighbours with the same signature, such as the two waits, could be
// swapped without a compile error.
const TDriverFunctions& Functions() {
  using I = std::int32_t;
  // Any non-zero flag counts as true, so V3M_TRUE (-1) and 1 both switch a bit on; a bool goes
  // back as 1 or 0. The third entry resets the card whatever its arguments are.
  static const TDriverFunctions functions{
      [](I, I) {},
      [](I) {},
      [](I, I, I) { SimulatedCard().Reset(); },
      [](I gate) -> I { return SimulatedCard().GetGate(gate); },
      [](I bit) -> I { return SimulatedCard().GetBit(bit) ? 1 : 0; },
      [](I bit, I on) { SimulatedCard().SetBit(bit, on != 0); },
      [](I bit, I on) { SimulatedCard().SetBitInverted(bit, on != 0); },
      [](I bit) -> I { return SimulatedCard().GetBitInverted(bit) ? 1 : 0; },
      [](I bit, I on) { SimulatedCard().SetBitSimulated(bit, on != 0); },
      [](I bit) -> I { return SimulatedCard().GetBitSimulated(bit) ? 1 : 0; },
      [](I gate, I bits) { SimulatedCard().SetGateSimulatedBits(gate, bits); },
      [](I bit, I code) { SimulatedCard().SetBitFilter(bit, code); },
      [](I bit) -> I { return SimulatedCard().GetBitFilter(bit); },
      [](I bit) -> I { return SimulatedCard().PossibleBitHWIRQ(bit) ? 1 : 0; },
      [](I bit, I on) { SimulatedCard().SetBitHWIRQ(bit, on != 0); },
      [](I bit) -> I { return SimulatedCard().GetBitHWIRQ(bit) ? 1 : 0; },
      [](I bit, I timeout, I event) -> I { return SimulatedCard().WaitBit(bit, true, timeout, event); },
      [](I bit, I timeout, I event) -> I { return SimulatedCard().WaitBit(bit, false, timeout, event); },
      [](I counter) { return SimulatedCard().ReadCounter(counter); },
      [](I counter) { return SimulatedCard().ReadTotalCounter(counter); },
      [](I counter) { return SimulatedCard().ReadSpeed(counter); },
      [](I counter, double value) { SimulatedCard().SetCounter(counter, value); },
      [](I counter, double value) { SimulatedCard().SetMultiplier(counter, value); },
      [](I counter, double value) { SimulatedCard().SetSpeedMultiplier(counter, value); },
      [](I counter, I on) { SimulatedCard().SetDirectionInverse(counter, on != 0); },
      [](I counter, I on) { SimulatedCard().EnableCounter(counter, on != 0); },
      [](I counter, double speed) { SimulatedCard().SetSpeed(counter, speed); },
      [](I counter, I on) { SimulatedCard().SetCounterSimulated(counter, on != 0); },
  };
  return functions;
}

}  // namespace
}  // namespace sheetline

extern "C" {

// For GetBit this makes int32_t GetBit(int32_t bit) { return sheetline::Functions().GetBit (bit);
// }. The same body serves the void functions, because C++ lets them return a void expression.
#define V3M_FORWARD(name, result, parameters, arguments) \
  result name parameters { return sheetline::Functions().name arguments; }
V3M_DRIVER_FUNCTIONS(V3M_FORWARD)
#undef V3M_FORWARD
}
