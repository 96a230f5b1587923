// A library that is no card driver: it has only the first of the 28 functions.
#include <cstdint>

extern "C" void CreateDriver(std::int32_t, std::int32_t) {}
