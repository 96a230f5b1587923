#pragma once

#include <cstdint>

#include "core/io/v3m_driver_api.h"

namespace sheetline {

// The driver's functions as pointers: the simulated card's, or those resolved from a
// driver library.
struct TDriverFunctions {
#define V3M_POINTER(name, result, parameters, arguments) result(*name) parameters;
  V3M_DRIVER_FUNCTIONS(V3M_POINTER)
#undef V3M_POINTER
};

}  // namespace sheetline
