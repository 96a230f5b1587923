/*
 * Parses the text of a map into a TModbusMap, one entry a line, and refuses it at the first line
 * that does not read. ReadModbusMap cuts notes, looks for control characters and splits the rest
 * into words; ReadLine then takes the unit off the end and checks the entry by its first word. The
 * entries of one text share a TPlaces, which remembers each server address taken and by which
 * line, so that a later clash can name both. Every check hands back its reason as text, empty when
 * the line is good, and the line number is put before it at the end.
 */
#include "core/io/modbus_map.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "core/io/modbus_requests.h"
#include "core/util/number_text.h"
#include "core/util/text_fields.h"
#include "core/util/text_lines.h"

namespace sheetline {
namespace {

// Addresses are 16 bits, from 0.
constexpr int kLastAddress = 65535;

// The words are views into the line, so they hold only as long as the text behind it. Runs of
// spaces and tabs count as one gap, and a blank line gives no words.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t begin = line.find_first_not_of(" \t", at);
    if (begin == std::string_view::npos) break;
    const std::size_t end = line.find_first_of(" \t", begin);
    words.push_back(line.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
    at = end == std::string_view::npos ? line.size() : end;
  }
  return words;
}

// A whole number within low..high, decimal digits only.
bool Number(std::string_view text, int low, int high, int& value) {
  // At most nine digits, so that the value fits an int before the range is looked at. Signs and
  // blanks are refused here, while leading zeros pass within the nine.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
  return ReadWholeNumber(text, value) && value >= low && value <= high;
}

// Which place of the server carries what, and from which line: a place carries one
// thing (a coil written for two bits, or for a bit and the watchdog, is switched by
// both, and which one wins changes from run to run).
class TPlaces {
 public:
  // The reason when a place of `first`..`last` is taken already.
  // A place without a unit is on the card's own, which may be any: it is taken on
  // every unit.
  std::string Take(int unit, TModbusTable table, int first, int last, const std::string& what, int line) {
    for (int address = first; address <= last; ++address) {
      // Maps are small: a look at every place taken is quick.
      const auto owner = std::find_if(Owners.begin(), Owners.end(), [&](const auto& taken) {
        // The lookup goes through all owners instead of by key, because unit 0 has to match every
        // unit: "coil 5" without a unit clashes with "coil 5 unit 3" in either order, whereas
        // units 2 and 3 may both use coil 5.
        const auto& [taken_unit, taken_table, taken_address] = taken.first;
        return taken_table == table && taken_address == address && (taken_unit == unit || !taken_unit || !unit);
      });
      // The unit named is the new entry's, left out when it gave none; the line is the earlier
      // entry's.
      if (owner != Owners.end())
        return std::string(ModbusTableName(table)) + " " + std::to_string(address) +
               (unit ? " of unit " + std::to_string(unit) : std::string()) + " is " + owner->second.first +
               "'s already (line " + std::to_string(owner->second.second) + ")";
      // The unit is stored as written, 0 for none, since the card's own is not known while the map
      // is read.
      Owners.emplace(std::tuple{unit, table, address}, std::pair{what, line});
    }
    return {};
  }

 private:
  // From unit, table and address to what took the place and on which line.
  std::map<std::tuple<int, TModbusTable, int>, std::pair<std::string, int>> Owners;
};

// The unit a line ends in, taken off its words; 0 when it names none.
std::string TakeUnit(std::vector<std::string_view>& words, int& unit) {
  unit = 0;
  // Three words at least, so that one is left after the two are taken off: ReadLine looks at
  // words[0] without asking.
  if (words.size() < 3 || words[words.size() - 2] != "unit") return {};
  // Unit 0 is refused, which keeps 0 free to mean that the line names none.
  if (!Number(words.back(), 1, 247, unit)) return "a unit is 1-247";
  words.resize(words.size() - 2);
  return {};
}

// One line's entry into the map; the reason when it does not read.
std::string ReadLine(std::vector<std::string_view> words, int line, TPlaces& places, TModbusMap& map) {
  // The words come by value because TakeUnit shortens them; each count of words below is therefore
  // without the unit.
  int unit = 0;
  if (std::string reason = TakeUnit(words, unit); !reason.empty()) return reason;
  const std::string_view kind = words[0];
  if (kind == "bit") {
    if (words.size() != 4) return "a bit line is: bit FIRST[-LAST] input|coil ADDRESS [unit N]";
    const std::string_view range = words[1];
    const std::size_t dash = range.find('-');
    int first = 0, last = 0, address = 0;
    // Without a dash, substr takes the whole word and both ends are the same bit. "8-11" gives 8
    // and 11; "-5" and "8-" leave an empty end, which Number refuses.
    if (!Number(range.substr(0, dash), 0, TModbusMap::kBits - 1, first) ||
        !Number(dash == std::string_view::npos ? range : range.substr(dash + 1), 0, TModbusMap::kBits - 1, last) ||
        last < first)
      return "\"" + std::string(range) + "\" is no bit range within 0-47";
    if (words[2] != "input" && words[2] != "coil") return "a bit is an \"input\" or a \"coil\"";
    // The bound is on the first address, so that the last bit's still fits: for "0-47" it may be
    // 65488 at most, which puts bit 47 on 65535.
    if (!Number(words[3], 0, kLastAddress - (last - first), address)) return "the address is not within 0-65535";
    const bool coil = words[2] == "coil";
    for (int bit = first; bit <= last; ++bit) {
      TModbusMap::TBitPlace& place = map.Bits[static_cast<std::size_t>(bit)];
      // A bit has one place, so a second line for it is refused even when the address differs.
      // TPlaces looks the other way round, for two things on one place.
      if (place.Mapped) return "bit " + std::to_string(bit) + " is mapped twice";
      // "bit 8-11 coil 100" puts bit 10 on coil 102.
      place = {true, coil, address + bit - first, unit};
      const std::string taken = places.Take(unit, coil ? TModbusTable::Coils : TModbusTable::DiscreteInputs,
                                            place.Address, place.Address, "bit " + std::to_string(bit), line);
      if (!taken.empty()) return taken;
    }
    return {};
  }
  if (kind == "counter") {
    if (words.size() != 5)
      return "a counter line is: counter N input|holding ADDRESS high-first|low-first [unit N]";
    int counter = 0, address = 0;
    if (!Number(words[1], 1, TModbusMap::kCounters, counter)) return "a counter is 1-8";
    if (words[2] != "input" && words[2] != "holding") return "a counter is in \"input\" or \"holding\" registers";
    // A counter fills two registers, so the last address it may start at is one below the end.
    if (!Number(words[3], 0, kLastAddress - 1, address)) return "the address is not within 0-65534";
    if (words[4] != "high-first" && words[4] != "low-first") return "the word order is \"high-first\" or \"low-first\"";
    TModbusMap::TCounterPlace& place = map.Counters[static_cast<std::size_t>(counter - 1)];
    if (place.Mapped) return "counter " + std::to_string(counter) + " is mapped twice";
    place = {true, words[2] == "holding", address, words[4] == "high-first", unit};
    // Both registers are taken: a counter at 100 holds 100 and 101, and another one at 101 in the
    // same table and unit is refused.
    return places.Take(unit, place.Holding ? TModbusTable::HoldingRegisters : TModbusTable::InputRegisters, address, address + 1,
                       "counter " + std::to_string(counter), line);
  }
  if (kind == "watchdog") {
    int address = 0;
    if (words.size() != 3 || words[1] != "coil") return "a watchdog line is: watchdog coil ADDRESS [unit N]";
    if (!Number(words[2], 0, kLastAddress, address)) return "the address is not within 0-65535";
    if (map.WatchdogCoil) return "the watchdog is mapped twice";
    map.WatchdogCoil = address;
    map.WatchdogUnit = unit;
    // The watchdog shares the coils' table with the bits, which is how one put on a bit's coil is
    // found.
    return places.Take(unit, TModbusTable::Coils, address, address, "the watchdog", line);
  }
  return "\"" + std::string(kind) + "\" is none of bit, counter, watchdog";
}

}  // namespace

bool ReadModbusMap(std::string_view text, TModbusMap& map, std::string& error) {
  // Whatever the caller's map held is dropped first. After a refusal it keeps the entries read up
  // to then, so it is to be used only when the result is true.
  map = {};
  TPlaces places;
  // Left in, the mark would stick to the first word, and a first line "bit ..." would be refused
  // as an unknown kind.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::string refusal;
  ForEachTextLine(text, [&](int number, std::string_view line) {
    // The walk over the lines goes on after a refusal, so the later ones are passed over here and
    // the first reason stands.
    if (!refusal.empty()) return;
    // The note goes before the check for control characters, so these are refused only outside
    // notes.
    line = line.substr(0, line.find('#'));
    std::string reason;
    // The cast keeps bytes above 0x7f from counting as negative, and so as control characters,
    // where char is signed.
    const auto control = std::find_if(line.begin(), line.end(), [](char c) {
      return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f;
    });
    if (control != line.end()) {
      reason = "a control character (byte " + std::to_string(static_cast<unsigned char>(*control)) + ")";
    } else if (const std::vector<std::string_view> words = Words(line); !words.empty()) {
      reason = ReadLine(words, number, places, map);
    }
    if (!reason.empty()) refusal = "line " + std::to_string(number) + ": " + reason;
  });
  if (refusal.empty()) return true;
  error = refusal;
  return false;
}

}  // namespace sheetline
