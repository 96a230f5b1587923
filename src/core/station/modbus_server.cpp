/*
 * Serves a station's bits, counters and program parameters to Modbus/TCP clients by a server map.
 * StartModbusServer gathers the options and starts the server; the constructor turns the map into
 * Places, from table and address to entry and word. Received takes a client's bytes, cuts requests
 * out of its stream and has AnswerModbusRequest answer them through the read and write methods,
 * which find their entries with At. Writes check the whole range before they change anything.
 * StatusMutex guards the list of served addresses; the programs' LinesLock is held while a step is
 * used.
 */
#include "core/station/modbus_server.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <shared_mutex>

#include "core/engine/model/all_steps.h"
#include "core/engine/steps/step_basic.h"
#include "core/errorlog/error_log.h"
#include "core/io/card_driver.h"
#include "core/platform/file_io.h"
#include "core/platform/services.h"
#include "core/settings/ini_read_order.h"
#include "core/station/machine.h"
#include "core/util/number_text.h"

namespace sheetline {
namespace {

using TKind = TModbusServerMap::TKind;

// Each table gets 65536 keys of its own: address 5 of the table with value 1 is 65541, so equal
// addresses in two tables stay apart.
long PlaceKey(TModbusTable table, int address) { return static_cast<long>(table) * 65536 + address; }

bool IsLoopbackAddress(const std::string& address) { return address.rfind("127.", 0) == 0; }

std::uint32_t JoinedWords(const std::uint16_t words[2], bool high_first) {
  // The words 1 and 2 join to 65538 with the high word first and to 131073 with the low word
  // first.
  return high_first ? (std::uint32_t{words[0]} << 16) | words[1] : (std::uint32_t{words[1]} << 16) | words[0];
}

void SplitWords(std::uint32_t value, bool high_first, std::uint16_t words[2]) {
  const auto high = static_cast<std::uint16_t>(value >> 16), low = static_cast<std::uint16_t>(value);
  words[0] = high_first ? high : low;
  words[1] = high_first ? low : high;
}

// A parameter's value as the map serves it, and back.
std::uint32_t EncodedValue(const TModbusServerMap::TEntry& entry, double value) {
  if (entry.Float) return std::bit_cast<std::uint32_t>(static_cast<float>(value));
  // With a factor of 100, 12.34 is served as 1234. What exceeds the signed 32-bit range stops at
  // its end and does not wrap.
  const double scaled = std::round(value * entry.Factor);
  const double clamped = std::clamp(scaled, double{std::numeric_limits<std::int32_t>::min()},
                                    double{std::numeric_limits<std::int32_t>::max()});
  // The clamp lets a NaN through, and casting one to an integer is undefined, so it is served as
  // 0.
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::isnan(clamped) ? 0 : clamped));
}

double DecodedValue(const TModbusServerMap::TEntry& entry, std::uint32_t value) {
  if (entry.Float) return std::bit_cast<float>(value);
  // The cast to signed comes before the division: 4294967196 stands for -100.
  return static_cast<std::int32_t>(value) / entry.Factor;
}

}  // namespace

// The initialisers read the member Options, as the parameter is already moved from. Members are
// built in the order of their declaration, so Options has to be declared before Lookups and
// Server.
TModbusServer::TModbusServer(TOptions options, TMachine& machine, std::shared_ptr<TAllSteps> programs)
    : Options(std::move(options)),
      Machine(machine),
      Programs(std::move(programs)),
      Lookups(Options.Map.Entries.size()),
      Server({Options.Host, Options.Port, 8, std::chrono::milliseconds(1000)}, *this) {
  for (std::size_t i = 0; i < Options.Map.Entries.size(); ++i) {
    const TModbusServerMap::TEntry& entry = Options.Map.Entries[i];
    // With a size of 2, entry 3 at address 100 fills address 100 with {3, 0} and 101 with {3, 1}.
    const int words = entry.Size();
    for (int word = 0; word < words; ++word)
      Places[PlaceKey(entry.Table, entry.Address + word)] = {static_cast<int>(i), word};
  }
}

TModbusServer::~TModbusServer() = default;

bool TModbusServer::Start(std::string& error) { return Server.Start(error); }

TModbusServer::TStatus TModbusServer::Status() const {
  const std::lock_guard lock(StatusMutex);
  return {Options.Host + ":" + std::to_string(Server.Port()), Served};
}

void TModbusServer::Tell(const std::string& text) const {
  if (Options.Report) Options.Report("Modbus server: " + text);
}

// A refusal is told once; so many different ones that they would flood the log end in
// one line that says so.
void TModbusServer::TellRefusal(const std::string& text) {
  // The set grows to one past the limit. The text that takes it there is replaced by the closing
  // line, and from then on the size test returns at once.
  if (Refusals.size() > kMostRefusalsTold || !Refusals.insert(text).second) return;
  Tell(Refusals.size() > kMostRefusalsTold ? "more refusals than " + std::to_string(kMostRefusalsTold) +
                                                 ": the others are not told"
                                           : text);
}

bool TModbusServer::Accepted(int client, const std::string& address) {
  // An empty list admits loopback clients only. A filled one is compared as exact text, and
  // loopback then has to be listed like the others.
  const bool allowed = Options.AllowedClients.empty()
                           ? IsLoopbackAddress(address)
                           : std::find(Options.AllowedClients.begin(), Options.AllowedClients.end(), address) !=
                                 Options.AllowedClients.end();
  if (!allowed) {
    TellRefusal("a client at " + address + " is not allowed and was closed");
    return false;
  }
  // The stream and the address are kept by client number until Closed. A client turned away above
  // has neither, so Closed finds no address for it and leaves Served alone.
  Streams[client];
  Addresses[client] = address;
  // Status copies Served under the same lock.
  const std::lock_guard lock(StatusMutex);
  Served.push_back(address);
  return true;
}

void TModbusServer::Refused(const std::string& address) {
  // A client that tries again and again is told of once.
  TellRefusal("a client at " + address + " was closed: 8 clients are served already");
}

bool TModbusServer::Received(int client, const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& reply) {
  TModbusRequestStream& stream = Streams[client];
  // The result is held back until after the loop, so requests that are complete are answered even
  // when it is false.
  const bool modbus = stream.Add(data, size);
  // The write methods name the client by this in their messages, so it is set before the first
  // request is answered.
  Asking = Addresses[client];
  std::vector<std::uint8_t> request;
  while (stream.Next(request)) {
    const std::vector<std::uint8_t> answer = AnswerModbusRequest(request, *this);
    reply.insert(reply.end(), answer.begin(), answer.end());
  }
  return modbus;
}

bool TModbusServer::Pending(int client) const {
  const auto stream = Streams.find(client);
  return stream != Streams.end() && stream->second.Pending();
}

void TModbusServer::Closed(int client) {
  Streams.erase(client);
  const auto address = Addresses.find(client);
  if (address == Addresses.end()) return;
  const std::lock_guard lock(StatusMutex);
  // Two connections from one address are listed twice, so one closing takes out a single entry.
  const auto served = std::find(Served.begin(), Served.end(), address->second);
  if (served != Served.end()) Served.erase(served);
  Addresses.erase(address);
}

// A place outside the map gives a default TPlace, which the callers know by an Entry below 0.
TModbusServer::TPlace TModbusServer::At(TModbusTable table, int address) const {
  const auto place = Places.find(PlaceKey(table, address));
  return place == Places.end() ? TPlace{} : place->second;
}

TModbusRefusal TModbusServer::ReadBits(TModbusTable table, int address, std::vector<std::uint8_t>& bits) {
  for (std::size_t i = 0; i < bits.size(); ++i) {
    const TPlace place = At(table, address + static_cast<int>(i));
    // One place outside the map refuses the whole request, even when earlier bits were already
    // filled in.
    if (place.Entry < 0) return TModbusRefusal::IllegalDataAddress;
    const TModbusServerMap::TEntry& entry = Options.Map.Entries[static_cast<std::size_t>(place.Entry)];
    // The watchdog is no bit of the card: it reads back the level that WriteCoils last kept.
    bits[i] = entry.Kind == TKind::Watchdog ? WatchdogLevel : Machine.Card().GetBit(entry.Number);
  }
  return TModbusRefusal::None;
}

// Gives an entry's present value as two words in the entry's word order. False means that there
// are no programs or that the parameter's step is not found; the callers turn this into an illegal
// address.
bool TModbusServer::EntryWords(int index, std::uint16_t words[2]) {
  const TModbusServerMap::TEntry& entry = Options.Map.Entries[static_cast<std::size_t>(index)];
  if (entry.Kind == TKind::Counter) {
    const double counter = Machine.Card().ReadCounter(entry.Number);
    // Unlike a scaled parameter, a counter wraps: its low 32 bits are served. -2 becomes the words
    // 65535 and 65534, high word first.
    SplitWords(static_cast<std::uint32_t>(static_cast<std::int64_t>(std::llround(counter))), entry.HighFirst, words);
    return true;
  }
  if (!Programs) return false;
  // The step found below belongs to the programs' lines, so the pointer is used only while this
  // lock is held and is looked up anew on the next call.
  std::shared_lock lines(Programs->LinesLock);
  const TStepBasic* step = Lookups[static_cast<std::size_t>(index)].Find(*Programs, entry.Parameter);
  if (!step) return false;
  SplitWords(EncodedValue(entry, step->GetValue()), entry.HighFirst, words);
  return true;
}

TModbusRefusal TModbusServer::ReadRegisters(TModbusTable table, int address, std::vector<std::uint16_t>& words) {
  // A value is read once a request, so that both of its words belong together.
  int entry = -1;
  std::uint16_t value[2] = {};
  for (std::size_t i = 0; i < words.size(); ++i) {
    const TPlace place = At(table, address + static_cast<int>(i));
    if (place.Entry < 0) return TModbusRefusal::IllegalDataAddress;
    // The entry starts at -1, so the first word always fetches a value. Asking for 100 and 101 of
    // one two-word entry fetches once; a request that starts at 101 takes the second word.
    if (place.Entry != entry && !EntryWords(place.Entry, value)) return TModbusRefusal::IllegalDataAddress;
    entry = place.Entry;
    words[i] = value[place.Word];
  }
  return TModbusRefusal::None;
}

TModbusRefusal TModbusServer::NotWritable(TModbusTable table, int address, int count) {
  // The text holds the client, the count and the address, so a client repeating the same refused
  // write is told of once, while another range is a new text.
  TellRefusal(Asking + " may not write " + std::to_string(count) + " " + ModbusTableName(table) + (count == 1 ? "" : "s") +
       " at " + std::to_string(address) + ": the server map marks not all of them writable");
  return TModbusRefusal::IllegalDataAddress;
}

TModbusRefusal TModbusServer::WriteCoils(int address, const std::vector<std::uint8_t>& bits) {
  const int count = static_cast<int>(bits.size());
  // The whole range is checked before the first bit is switched, so a refused request leaves the
  // outputs and the watchdog as they were.
  for (int i = 0; i < count; ++i) {
    const TPlace place = At(TModbusTable::Coils, address + i);
    if (place.Entry < 0 || !Options.Map.Entries[static_cast<std::size_t>(place.Entry)].Writable)
      return NotWritable(TModbusTable::Coils, address, count);
  }
  for (int i = 0; i < count; ++i) {
    const TModbusServerMap::TEntry& entry =
        Options.Map.Entries[static_cast<std::size_t>(At(TModbusTable::Coils, address + i).Entry)];
    const bool on = bits[static_cast<std::size_t>(i)] != 0;
    // The client's own check of its link, written every cycle: kept, not told.
    if (entry.Kind == TKind::Watchdog) {
      WatchdogLevel = on;
      continue;
    }
    const int bit = entry.Number;
    // A client that writes the same levels every cycle causes neither a card write nor a message;
    // only a change does both.
    if (Machine.Card().GetBit(bit) == on) continue;
    Machine.Card().SetBit(bit, on);
    Tell(Asking + " switched bit " + std::to_string(bit) + (on ? " on" : " off"));
  }
  return TModbusRefusal::None;
}

TModbusRefusal TModbusServer::WriteHoldingRegisters(int address, const std::vector<std::uint16_t>& words) {
  const int count = static_cast<int>(words.size());
  for (int i = 0; i < count; ++i) {
    const TPlace place = At(TModbusTable::HoldingRegisters, address + i);
    if (place.Entry < 0 || !Options.Map.Entries[static_cast<std::size_t>(place.Entry)].Writable)
      return NotWritable(TModbusTable::HoldingRegisters, address, count);
  }
  // A parameter written by one of its words keeps the other as it is. Every value is
  // made before any is set: a request refused is a request that changed nothing.
  struct TWritten {
    int Entry;
    double Value;
  };
  std::vector<TWritten> written;
  for (int i = 0; i < count;) {
    const TPlace first = At(TModbusTable::HoldingRegisters, address + i);
    const TModbusServerMap::TEntry& entry = Options.Map.Entries[static_cast<std::size_t>(first.Entry)];
    std::uint16_t value[2] = {};
    // The present words are fetched first, so a half the client leaves out is already in place.
    // With the high word first and a factor of 10, 25 is held as 0 and 250; writing 300 to the
    // second word alone gives 30.
    if (!EntryWords(first.Entry, value)) return TModbusRefusal::IllegalDataAddress;
    // This loop moves the index on, which is why the outer one has no step of its own. It runs at
    // least once, as the first place matches itself.
    for (; i < count && At(TModbusTable::HoldingRegisters, address + i).Entry == first.Entry; ++i)
      value[At(TModbusTable::HoldingRegisters, address + i).Word] = words[static_cast<std::size_t>(i)];
    const double decoded = DecodedValue(entry, JoinedWords(value, entry.HighFirst));
    // A float entry's words can spell an infinity or a NaN; neither may reach a step.
    if (!std::isfinite(decoded)) return TModbusRefusal::IllegalDataValue;
    written.push_back({first.Entry, decoded});
  }
  // EntryWords takes this lock itself, so it is taken here only after the last such call: one
  // thread may not lock a std::shared_mutex twice.
  std::shared_lock lines(Programs->LinesLock);
  for (const TWritten& one : written) {
    const TModbusServerMap::TEntry& entry = Options.Map.Entries[static_cast<std::size_t>(one.Entry)];
    TStepBasic* step = Lookups[static_cast<std::size_t>(one.Entry)].Find(*Programs, entry.Parameter);
    if (!step) continue;
    const double old = step->GetValue();
    step->SetValue(one.Value);
    // The new value is read back from the step, so the message tells what the step holds and not
    // what was asked for.
    Tell(Asking + " set " + entry.Parameter + " from " + FormatSettingsNumber(4, old) + " to " +
         FormatSettingsNumber(4, step->GetValue()));
  }
  return TModbusRefusal::None;
}

std::unique_ptr<TModbusServer> StartModbusServer(const TModbusServerChoice& choice, TMachine& machine,
                                                 std::shared_ptr<TAllSteps> programs, bool error_log) {
  // Without the settings each key gives its default: the server is off unless Listen is given, and
  // the client list is empty.
  const auto setting = [&](std::string_view key, std::string_view otherwise) {
    return choice.FromSettings ? ReadSetting("", "Modbus server", key, otherwise) : std::string(otherwise);
  };
  std::string listen = choice.Listen;
  if (listen.empty() && setting("Enabled", "0") == "1") listen = setting("Listen", "127.0.0.1:1502");
  if (listen.empty()) return nullptr;
  TModbusServer::TOptions options;
  const std::size_t colon = listen.rfind(':');
  options.Host = listen.substr(0, colon);
  std::string error;
  // Port 0 passes this check; for TCP it lets the system choose a free port.
  if (colon == std::string::npos || !ReadWholeNumber(listen.substr(colon + 1), options.Port) || options.Port < 0 ||
      options.Port > 65535)
    error = "\"" + listen + "\" is no HOST:PORT";
  std::string allowed = setting("AllowedClients", "");
  std::replace(allowed.begin(), allowed.end(), ',', ' ');
  for (std::string rest = allowed; !rest.empty();) {
    const std::string address = NextToken(rest, " ", "");
    // Commas have become blanks, so a comma followed by a blank can leave an empty token, which is
    // passed over.
    if (address.empty()) continue;
    // Only the first bad address is told, and an error in the listen text goes before it.
    if (!TTcpServer::IsAddress(address) && error.empty())
      error = "\"" + address + "\" of the setting AllowedClients is no IPv4 address";
    options.AllowedClients.push_back(address);
  }
  // A card's map goes before a server map given in the choice, and that one before the setting
  // ServerMap.
  const bool card_map = !choice.CardMapFile.empty();
  const std::string map_file =
      card_map ? choice.CardMapFile : choice.MapFile.empty() ? setting("ServerMap", "") : choice.MapFile;
  const std::string map_name = std::string(card_map ? "the map" : "the server map") + " \"" + map_file + "\"";
  std::string bytes;
  TModbusMap machine_map;
  // No map file is no error: the server then runs on the map the options start with. An earlier
  // error skips the reading and is kept.
  if (!error.empty() || map_file.empty()) {
  } else if (ReadWholeFile(map_file, bytes, error) != TReadResult::Read) {
    // The right side is put together before the assignment, so the reader's own reason ends up
    // inside the longer message.
    error = map_name + " can't be read: " + error;
  } else if (card_map ? !ReadModbusMap(bytes, machine_map, error) : !ReadModbusServerMap(bytes, options.Map, error)) {
    error = map_name + ", " + error;
  } else if (card_map) {
    options.Map = MachineSideOf(machine_map);
  }
  options.Report = CategoryReporter(&TStationErrorCategories::ModbusError, error_log);
  auto server =
      error.empty() ? std::make_unique<TModbusServer>(std::move(options), machine, std::move(programs)) : nullptr;
  // A failed start fills in the error as well, so the message below covers both refused options
  // and a server that could not start; null is returned in either case.
  if (server && !server->Start(error)) server.reset();
  if (!error.empty()) UserMessages().ShowMessage("The Modbus server does not run: " + error);
  return server;
}

}  // namespace sheetline
