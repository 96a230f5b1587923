#pragma once

#include <cstdint>

namespace sheetline {

// The 28 functions of a card driver, as pointers: the simulated card's, or those
// resolved from a driver library.
struct TDriverFunctions {
  void (*CreateDriver)(std::int32_t, std::int32_t);
  void (*EnableIO)(std::int32_t);
  void (*LoadV3mIoCardChips)(std::int32_t, std::int32_t, std::int32_t);
  std::int32_t (*GetGate)(std::int32_t);
  std::int32_t (*GetBit)(std::int32_t);
  void (*SetBit)(std::int32_t, std::int32_t);
  void (*SetBitInverted)(std::int32_t, std::int32_t);
  std::int32_t (*GetBitInverted)(std::int32_t);
  void (*SetBitSimulated)(std::int32_t, std::int32_t);
  std::int32_t (*GetBitSimulated)(std::int32_t);
  void (*SetGateSimulatedBits)(std::int32_t, std::int32_t);
  void (*SetBitInputDFilter)(std::int32_t, std::int32_t);
  std::int32_t (*GetBitInputDFilter)(std::int32_t);
  std::int32_t (*PossibleBitHWIRQ)(std::int32_t);
  void (*SetBitHWIRQ)(std::int32_t, std::int32_t);
  std::int32_t (*GetBitHWIRQ)(std::int32_t);
  std::int32_t (*WaitBitConditionOn)(std::int32_t, std::int32_t, std::int32_t);
  std::int32_t (*WaitBitConditionOff)(std::int32_t, std::int32_t, std::int32_t);
  double (*ReadCounter)(std::int32_t);
  double (*ReadTotalCounter)(std::int32_t);
  double (*ReadCntSpeed)(std::int32_t);
  void (*SetCounter)(std::int32_t, double);
  void (*SetCounterMultiplier)(std::int32_t, double);
  void (*SetCntSpeedMultiplier)(std::int32_t, double);
  void (*SetCounterDirectionInverse)(std::int32_t, std::int32_t);
  void (*EnableCounter)(std::int32_t, std::int32_t);
  void (*SetCntSpeed)(std::int32_t, double);
  void (*SetCounterSimulated)(std::int32_t, std::int32_t);
};

// The functions' names, in the order of the fields above.
inline constexpr const char* kDriverFunctionNames[] = {
    "CreateDriver",
    "EnableIO",
    "LoadV3mIoCardChips",
    "GetGate",
    "GetBit",
    "SetBit",
    "SetBitInverted",
    "GetBitInverted",
    "SetBitSimulated",
    "GetBitSimulated",
    "SetGateSimulatedBits",
    "SetBitInputDFilter",
    "GetBitInputDFilter",
    "PossibleBitHWIRQ",
    "SetBitHWIRQ",
    "GetBitHWIRQ",
    "WaitBitConditionOn",
    "WaitBitConditionOff",
    "ReadCounter",
    "ReadTotalCounter",
    "ReadCntSpeed",
    "SetCounter",
    "SetCounterMultiplier",
    "SetCntSpeedMultiplier",
    "SetCounterDirectionInverse",
    "EnableCounter",
    "SetCntSpeed",
    "SetCounterSimulated",
};
static_assert(sizeof(kDriverFunctionNames) / sizeof(kDriverFunctionNames[0]) * sizeof(void (*)()) ==
                  sizeof(TDriverFunctions),
              "one name per function");

}  // namespace sheetline
