/*
 * Reads the text of a server map into entries, and builds two maps without text: the standard one
 * and the machine's side of a card's map. For text, ReadModbusServerMap goes line by line: it cuts
 * off the note, splits the rest into words, has ReadServedLine append the line's entries, and then
 * claims their addresses in a table shared by all lines. The helpers answer with the reason for a
 * refusal; an empty string means success. The first refusal ends the reading.
 */
#include "core/io/modbus_server_map.h"

#include <algorithm>
#include <map>
#include <utility>

#include "core/util/number_text.h"
#include "core/util/text_lines.h"

namespace sheetline {
namespace {

using TEntry = TModbusServerMap::TEntry;

// The messages below spell these limits out as 0-47 and 1-8 and have to change with them.
constexpr int kServedBits = 48;
constexpr int kServedCounters = 8;

// Takes plain digits, with no sign or blank. Nine digits at most keep the number within an int
// before its range is checked.
bool ServedNumber(std::string_view text, int low, int high, int& value) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
  return ReadWholeNumber(text, value) && value >= low && value <= high;
}

// The table and address of words[at] and words[at + 1]; the reason when they do not read.
std::string ServedPlace(const std::vector<std::string_view>& words, std::size_t at, bool bits, int size,
                        TEntry& entry) {
  // Both words have to exist: the callers count the words of the line first.
  const std::string_view kind = words[at];
  if (bits && kind == "input")
    entry.Table = TModbusTable::DiscreteInputs;
  else if (bits && kind == "coil")
    entry.Table = TModbusTable::Coils;
  else if (!bits && kind == "input")
    entry.Table = TModbusTable::InputRegisters;
  else if (!bits && kind == "holding")
    entry.Table = TModbusTable::HoldingRegisters;
  else
    return bits ? "a bit is an \"input\" or a \"coil\"" : "a number is in \"input\" or \"holding\" registers";
  // The last address taken may be 65535: an entry of size 2 can start at 65534 at the latest, a
  // range of 48 bits at 65488.
  if (!ServedNumber(words[at + 1], 0, 65536 - size, entry.Address))
    return "the address is not within 0-" + std::to_string(65536 - size);
  return {};
}

// What may follow a place: the word order and "writable", each at most once.
std::string ServedOptions(const std::vector<std::string_view>& words, std::size_t at, bool word_order, TEntry& entry) {
  // HighFirst starts out true, so it can't show whether an order was given; with this flag a
  // second order word falls through to the refusal.
  bool ordered = false;
  for (; at < words.size(); ++at) {
    if (word_order && !ordered && (words[at] == "high-first" || words[at] == "low-first")) {
      entry.HighFirst = words[at] == "high-first";
      ordered = true;
    } else if (words[at] == "writable" && !entry.Writable) {
      // Looks at the table ServedPlace chose, so the place has to be read before the options.
      if (entry.Table != TModbusTable::Coils && entry.Table != TModbusTable::HoldingRegisters)
        return "only coils and holding registers can be writable";
      entry.Writable = true;
    } else {
      return "\"" + std::string(words[at]) + "\" is not understood here";
    }
  }
  return {};
}

// Appends the entries of one line, which must have at least one word. They are added after the
// line's last check, so a refusal here leaves `entries` as it was.
std::string ReadServedLine(const std::vector<std::string_view>& words, int line, std::vector<TEntry>& entries) {
  TEntry entry;
  entry.Line = line;
  const std::string_view kind = words[0];
  if (kind == "bit") {
    if (words.size() < 4) return "a bit line is: bit FIRST[-LAST] input|coil ADDRESS [writable]";
    const std::string_view range = words[1];
    const std::size_t dash = range.find('-');
    int first = 0, last = 0;
    // Without a dash both ends read the same word: "5" is 5 to 5. "3-" leaves an empty end and
    // "3-5-7" the end "5-7", and both are refused.
    if (!ServedNumber(range.substr(0, dash), 0, kServedBits - 1, first) ||
        !ServedNumber(dash == std::string_view::npos ? range : range.substr(dash + 1), 0, kServedBits - 1, last) ||
        last < first)
      return "\"" + std::string(range) + "\" is no bit range within 0-47";
    entry.Kind = TModbusServerMap::TKind::Bit;
    if (std::string reason = ServedPlace(words, 2, true, last - first + 1, entry); !reason.empty()) return reason;
    if (std::string reason = ServedOptions(words, 4, false, entry); !reason.empty()) return reason;
    // Numbers and addresses rise together: "bit 8-10 coil 100" puts bits 8, 9 and 10 at coils 100,
    // 101 and 102.
    for (int bit = first; bit <= last; ++bit) {
      entry.Number = bit;
      entries.push_back(entry);
      ++entry.Address;
    }
    return {};
  }
  if (kind == "counter") {
    // Exactly five words: the order has to be given, and no "writable" can follow.
    if (words.size() != 5) return "a counter line is: counter N input|holding ADDRESS high-first|low-first";
    entry.Kind = TModbusServerMap::TKind::Counter;
    if (!ServedNumber(words[1], 1, kServedCounters, entry.Number)) return "a counter is 1-8";
    if (std::string reason = ServedPlace(words, 2, false, 2, entry); !reason.empty()) return reason;
    if (words[4] != "high-first" && words[4] != "low-first") return "the word order is \"high-first\" or \"low-first\"";
    entry.HighFirst = words[4] == "high-first";
    entries.push_back(entry);
    return {};
  }
  if (kind == "param") {
    if (words.size() < 5)
      return "a param line is: param ID input|holding ADDRESS float|scaled=FACTOR [high-first|low-first] [writable]";
    entry.Kind = TModbusServerMap::TKind::Parameter;
    entry.Parameter = std::string(words[1]);
    if (entry.Parameter.find('?') == std::string::npos)
      return "\"" + entry.Parameter + "\" is no parameter (an id with \"?\")";
    if (std::string reason = ServedPlace(words, 2, false, 2, entry); !reason.empty()) return reason;
    const std::string_view form = words[4];
    if (form.substr(0, 7) == "scaled=") {
      entry.Float = false;
      // The negated comparison refuses a NaN as well as zero and negative factors.
      if (!ReadPlainNumber(form.substr(7), entry.Factor) || !(entry.Factor > 0))
        return "the factor of \"" + std::string(form) + "\" is no number above 0";
    } else if (form != "float") {
      return "a parameter is served as \"float\" or \"scaled=FACTOR\"";
    }
    if (std::string reason = ServedOptions(words, 5, true, entry); !reason.empty()) return reason;
    entries.push_back(entry);
    return {};
  }
  return "\"" + std::string(kind) + "\" is none of bit, counter, param";
}

// The words are views into the line's text and are valid only as long as it is.
std::vector<std::string_view> ServedWords(std::string_view line) {
  std::vector<std::string_view> words;
  for (std::size_t at = 0;;) {
    const std::size_t begin = line.find_first_not_of(" \t", at);
    if (begin == std::string_view::npos) return words;
    // After the last word find_first_of may give npos; the minimum turns that into the end of the
    // line.
    const std::size_t end = std::min(line.find_first_of(" \t", begin), line.size());
    words.push_back(line.substr(begin, end - begin));
    at = end;
  }
}

}  // namespace

TModbusServerMap DefaultModbusServerMap() {
  TModbusServerMap map;
  TEntry entry;
  // The entry's own fields count the loop; its defaults already make it a read-only bit among the
  // discrete inputs.
  for (entry.Number = 0; entry.Number < kServedBits; ++entry.Number, ++entry.Address) map.Entries.push_back(entry);
  entry.Kind = TModbusServerMap::TKind::Counter;
  entry.Table = TModbusTable::InputRegisters;
  for (entry.Number = 1, entry.Address = 0; entry.Number <= kServedCounters; ++entry.Number, entry.Address += 2)
    map.Entries.push_back(entry);
  return map;
}

TModbusServerMap MachineSideOf(const TModbusMap& card_map) {
  TModbusServerMap map;
  // The reference holds until the next entry is added, as the vector may then move its entries;
  // the uses below set their one field at once.
  const auto add = [&map](TModbusServerMap::TKind kind, TModbusTable table, int address, int number) -> TEntry& {
    TEntry& entry = map.Entries.emplace_back();
    entry.Kind = kind;
    entry.Table = table;
    entry.Address = address;
    entry.Number = number;
    return entry;
  };
  for (int bit = 0; bit < TModbusMap::kBits; ++bit) {
    const TModbusMap::TBitPlace& place = card_map.Bits[static_cast<std::size_t>(bit)];
    if (place.Mapped)
      add(TModbusServerMap::TKind::Bit, place.Coil ? TModbusTable::Coils : TModbusTable::DiscreteInputs, place.Address,
          bit)
          .Writable = place.Coil;
  }
  for (int counter = 1; counter <= TModbusMap::kCounters; ++counter) {
    // Counters are numbered from 1 but stored from 0.
    const TModbusMap::TCounterPlace& place = card_map.Counters[static_cast<std::size_t>(counter - 1)];
    if (place.Mapped)
      add(TModbusServerMap::TKind::Counter,
          place.Holding ? TModbusTable::HoldingRegisters : TModbusTable::InputRegisters, place.Address, counter)
          .HighFirst = place.HighFirst;
  }
  // Tests whether a coil is given, not its address, so coil 0 counts.
  if (card_map.WatchdogCoil)
    add(TModbusServerMap::TKind::Watchdog, TModbusTable::Coils, *card_map.WatchdogCoil, 0).Writable = true;
  return map;
}

bool ReadModbusServerMap(std::string_view text, TModbusServerMap& map, std::string& error) {
  // After a refusal the map still holds entries read up to then, so it is complete only when the
  // answer is true.
  map = {};
  // Which line uses each address of each table: an address serves one thing.
  std::map<std::pair<TModbusTable, int>, int> used;
  bool read = true;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  ForEachTextLine(text, [&](int line, std::string_view content) {
    // The walk over the lines can't be stopped from here, so the rest are passed over and the
    // first error stays.
    if (!read) return;
    // The note goes before the check for control characters, so nothing in it is looked at.
    content = content.substr(0, content.find('#'));
    // The cast keeps the bytes of UTF-8 text, negative where char is signed, from counting as
    // below 0x20.
    const auto control = std::find_if(content.begin(), content.end(), [](char c) {
      return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f;
    });
    if (control != content.end()) {
      error = "line " + std::to_string(line) + ": a control character (byte " +
              std::to_string(static_cast<unsigned char>(*control)) + ")";
      read = false;
      return;
    }
    const std::vector<std::string_view> words = ServedWords(content);
    if (words.empty()) return;
    const std::size_t before = map.Entries.size();
    std::string reason = ReadServedLine(words, line, map.Entries);
    // Goes over this line's entries alone; the earlier ones have claimed their addresses already.
    for (std::size_t i = before; reason.empty() && i < map.Entries.size(); ++i) {
      const TEntry& entry = map.Entries[i];
      const int size = entry.Size();
      for (int word = 0; word < size && reason.empty(); ++word) {
        // A counter at 10 claims 10 and 11, so a parameter at 11 of the same table is refused.
        // try_emplace leaves the first claim in place, which gives the message its line.
        const auto [at, added] = used.try_emplace({entry.Table, entry.Address + word}, line);
        if (!added)
          reason = std::string(ModbusTableName(entry.Table)) + " " + std::to_string(entry.Address + word) +
                   " is used already (line " + std::to_string(at->second) + ")";
      }
    }
    if (!reason.empty()) {
      error = "line " + std::to_string(line) + ": " + reason;
      read = false;
    }
  });
  return read;
}

}  // namespace sheetline
