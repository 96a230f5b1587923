#pragma once

#include <memory>

#include "core/engine/steps/available_steps.h"
#include "core/engine/steps/post_msgs.h"
#include "core/io/card_driver.h"
#include "core/io/counters.h"
#include "core/io/io_steps.h"

namespace sheetline {

class TSimulatedCard;

// What one station's programs run on, each part its own: the card, the counters and
// measures on it, the bits' names as the steps find them, the named messages, and the
// command registry bound to them.
class TMachine {
 public:
  // The card a driver library or a Modbus server gives; none for a simulated card of
  // the machine's own.
  explicit TMachine(std::unique_ptr<TCardDriver> card = nullptr);
  TMachine(const TMachine&) = delete;
  TMachine& operator=(const TMachine&) = delete;
  ~TMachine();

  TCardDriver& Card() { return *CardInUse; }
  // The machine's own simulated card; none when a driver library runs.
  TSimulatedCard* Simulated() const { return OwnCard; }
  TCounters& Counters() { return CounterRows; }
  TStationIo& Io() { return StepIo; }
  TPostMsgs& Posts() { return Messages; }
  const TAvailableSteps& Commands() const { return Registry; }

 private:
  TSimulatedCard* OwnCard = nullptr;
  std::unique_ptr<TCardDriver> CardInUse;
  TCounters CounterRows;
  TStationIo StepIo;
  TPostMsgs Messages;
  TAvailableSteps Registry;
};

}  // namespace sheetline
