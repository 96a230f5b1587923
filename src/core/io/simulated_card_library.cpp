// The simulated card as a driver library (libv3mdrv_sim.so), so that the loader is
// tried on a real library.

#include "core/io/simulated_card.h"
#include "core/io/v3m_driver_api.h"

using sheetline::SimulatedCardFunctions;

extern "C" {

#define V3M_FORWARD(name, result, parameters, arguments) \
  result name parameters { return SimulatedCardFunctions().name arguments; }
V3M_DRIVER_FUNCTIONS(V3M_FORWARD)
#undef V3M_FORWARD
}
