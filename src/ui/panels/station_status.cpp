/*
 * Gathers the state of programs, card, links, Modbus server and error log into the fields of the
 * status line. Fields() asks the live objects afresh at each call and keeps nothing, and a part
 * that is not there gives no field, a zero or an empty text. A changing value stands apart from
 * its text, which marks the place with %1. CountPrograms and Release share the test
 * HeldAtBreakpoint, so both mean the same programs by it.
 */
#include "ui/panels/station_status.h"

#include <algorithm>
#include <cctype>

#include "core/engine/model/all_steps.h"
#include "core/engine/runtime/step_program.h"
#include "core/errorlog/error_log.h"
#include "core/io/card_driver.h"
#include "core/io/io_bits.h"
#include "core/station/modbus_server.h"

namespace sheetline {
namespace {

// The lines of the status line stay short: the main window is small.
constexpr std::size_t kNamesALine = 4;
// Counted in bytes, so a character of several bytes takes up several.
constexpr std::size_t kEntryLineLength = 64;

// With four names a line, five names A to E give "A, B, C, D," and then "E" on a second line.
std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i % kNamesALine == 0 ? ",\n" : ", ") + names[i];
  return text;
}

// Broken into lines at blanks, none longer than a line holds unless a word is.
std::string Wrapped(const std::string& text) {
  std::string lines, line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // The 1 is the blank before the word: a line of 3 takes a word of 60, making 64, but a word of
    // 61 starts a new line. A longer word on an empty line is kept whole.
    if (!line.empty() && line.size() + 1 + word.size() > kEntryLineLength) {
      lines += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    // After the last word this passes the end of the text, which ends the loop.
    start = end + 1;
  }
  return lines + line;
}

// A program parked on a line with a breakpoint was held there by it.
bool HeldAtBreakpoint(const TAllSteps& steps, const TProgramSnapshot& snapshot) {
  return snapshot.Holding && !snapshot.Running && steps.BreakpointAt(snapshot.CurrentIndex);
}

// The link decides before the ownership: a card on a link reads "remote I/O" whether it is the
// station's own or not.
TStatusField CardField(const TCardDriver& card, bool own_card) {
  if (own_card && !card.OnLink()) return {"StatusCard", "Card: simulated", {}, false, 1};
  if (card.OnLink()) return {"StatusCard", "Card: remote I/O", {}, false, 1};
  return {"StatusCard", "Card: driver library", {}, false, 1};
}

TStatusField SimulationField(TCardDriver& card, bool own_card) {
  int simulated = 0;
  for (int bit = 0; bit < TIoBits::kBits; ++bit) simulated += card.GetBitSimulated(bit) ? 1 : 0;
  // On a real card a simulated bit is one the machine neither gives nor takes.
  const bool real_card = !own_card || card.OnLink();
  if (simulated == 0) return {"StatusSimulation", "Simulation off", {}, false, 1};
  if (simulated == TIoBits::kBits) return {"StatusSimulation", "Simulation on: every bit", {}, real_card, 1};
  // Ties the 48 written in the text to the constant: another number of bits stops the build until
  // the text is changed as well.
  static_assert(TIoBits::kBits == 48, "the text names the card's bits");
  return {"StatusSimulation", "Simulation on: %1 of 48 bits", std::to_string(simulated), real_card, 1};
}

// The log's entry as the list shows it: its time, its category and its text.
std::string EntryText(std::string entry) {
  // Wrapped breaks only at blanks, so the tabs between the parts must become blanks first.
  std::replace(entry.begin(), entry.end(), '\t', ' ');
  return Wrapped(entry);
}

}  // namespace

// A program is counted once at most, and the order of the tests matters: while the station is
// halted every program is held, even one that never started. One that neither runs nor has an
// unfinished thread is not counted.
TStationStatus::TCount TStationStatus::CountPrograms() const {
  TCount count;
  TAllSteps* steps = Parts.Programs;
  if (!steps) return count;
  const bool halted = steps->IsHalted();
  steps->ForEachProgram([&](TStepProgram& program) {
    // One snapshot serves all the tests, so they judge the same moment.
    const TProgramSnapshot snapshot = program.Snapshot(/*with_stacks=*/false);
    if (halted || HeldAtBreakpoint(*steps, snapshot))
      count.Held.push_back(program.Id);
    else if (snapshot.Running)
      ++count.Running;
    else if (snapshot.HasThread && !snapshot.Finished)
      ++count.Paused;
  });
  return count;
}

std::vector<std::string> TStationStatus::Held() const { return CountPrograms().Held; }

std::vector<TStatusField> TStationStatus::Fields() const {
  std::vector<TStatusField> fields;
  const TCount count = CountPrograms();
  fields.push_back({"StatusRunning", "Running: %1", std::to_string(count.Running), false});
  fields.push_back({"StatusPaused", "Paused: %1", std::to_string(count.Paused), false});
  // The field is added even when empty, so it is there whether or not a program is held.
  if (count.Held.empty())
    fields.push_back({"StatusHeld", "", {}, false});
  else
    fields.push_back({"StatusHeld", "Held: %1", Joined(count.Held), true});
  if (Parts.Card) {
    fields.push_back(CardField(*Parts.Card, Parts.OwnCard));
    fields.push_back(SimulationField(*Parts.Card, Parts.OwnCard));
  }
  for (const TLinkWatch& link : Parts.Links) {
    // A link with no function to ask counts as down.
    const bool up = link.Up && link.Up();
    // Only letters and digits go into the name: "Link 1" gives "StatusLinkLink1". The cast is
    // needed because isalnum is undefined for negative values.
    std::string name = "StatusLink";
    for (const char c : link.Name)
      if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    fields.push_back({name, up ? "%1: link up" : "%1: link down", link.Name, !up, 1});
  }
  if (Server) {
    const TModbusServer::TStatus served = Server->Status();
    std::string clients = std::to_string(served.Clients.size());
    // Two clients a and b read "2 (a, b)"; with none it is just "0".
    if (!served.Clients.empty()) clients += " (" + Joined(served.Clients) + ")";
    fields.push_back({"StatusServer", "Modbus server on %1", served.Address, false, 2});
    fields.push_back({"StatusServerClients", "Modbus clients: %1", clients, false, 2});
  }
  const std::string newest = Parts.Log ? Parts.Log->NewestListed() : std::string();
  if (newest.empty())
    fields.push_back({"StatusNewestEntry", "", {}, false, 3});
  else
    fields.push_back({"StatusNewestEntry", "Newest entry: %1", EntryText(newest), false, 3});
  return fields;
}

// Lifts the halt first, then continues the programs parked at a breakpoint. Programs paused for
// another reason are not continued here.
void TStationStatus::Release() {
  TAllSteps* steps = Parts.Programs;
  if (!steps) return;
  if (steps->IsHalted()) steps->SetHalted(false);
  steps->ForEachProgram([&](TStepProgram& program) {
    if (HeldAtBreakpoint(*steps, program.Snapshot(/*with_stacks=*/false))) program.Continue();
  });
}

}  // namespace sheetline
