#include "core/station/machine.h"

#include "core/io/simulated_card.h"
#include "core/station/command_table.h"

namespace sheetline {
namespace {

// The card given, or a simulated card of the machine's own.
std::unique_ptr<TCardDriver> CardOrSimulated(std::unique_ptr<TCardDriver> card, TSimulatedCard*& own) {
  if (card) return card;
  auto simulated = std::make_unique<TSimulatedCard>();
  own = simulated.get();
  return simulated;
}

}  // namespace

TMachine::TMachine(std::unique_ptr<TCardDriver> card)
    : CardInUse(CardOrSimulated(std::move(card), OwnCard)), CounterRows(*CardInUse), StepIo(*CardInUse, CounterRows) {
  RegisterCommandTable(Registry, StepIo, Messages);
}

TMachine::~TMachine() = default;

}  // namespace sheetline
