#include "core/station/machine.h"

#include "core/io/simulated_card.h"
#include "core/station/command_table.h"

namespace sheetline {
namespace {

std::unique_ptr<TCardDriver> CardOrSimulated(std::unique_ptr<TCardDriver> card) {
  return card ? std::move(card) : std::make_unique<TSimulatedCard>();
}

}  // namespace

TMachine::TMachine(std::unique_ptr<TCardDriver> card)
    : CardInUse(CardOrSimulated(std::move(card))), CounterRows(*CardInUse), StepIo(*CardInUse, CounterRows) {
  OwnCard = dynamic_cast<TSimulatedCard*>(CardInUse.get());
  RegisterCommandTable(Registry, StepIo, Messages);
}

TMachine::~TMachine() = default;

}  // namespace sheetline
