#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sheetline {

// The Sparkplug B data types the station's metrics take (the numbers are the wire's).
enum class TSparkplugType : std::uint32_t {
  Int8 = 1,
  Int16 = 2,
  Int32 = 3,
  Int64 = 4,
  UInt8 = 5,
  UInt16 = 6,
  UInt32 = 7,
  UInt64 = 8,
  Float = 9,
  Double = 10,
  Boolean = 11,
  String = 12,
  DateTime = 13,
  Text = 14,
};

// A metric's value as the station holds it; none for a metric sent without a value
// (or with one of a kind the station does not take, such as bytes).
using TPlantValue = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

struct TSparkplugMetric {
  std::string Name;
  std::uint32_t Type = 0;
  // Milliseconds since 1970-01-01 UTC; 0: none given.
  std::uint64_t Timestamp = 0;
  TPlantValue Value;
};

struct TSparkplugPayload {
  std::uint64_t Timestamp = 0;
  bool HasSeq = false;
  std::uint64_t Seq = 0;
  std::vector<TSparkplugMetric> Metrics;
};

// The payload's bytes; each metric's value is written in the field its type asks for.
std::string WriteSparkplugPayload(const TSparkplugPayload& payload);
// Reads what came from the network; false, with the reason, for bytes that are no
// payload. A value is read by its metric's type (a signed integer of 8 to 32 bits
// travels in an unsigned field; an unsigned one above 2^63 is read as a real number)
// and by its field where the type is missing.
bool ReadSparkplugPayload(std::string_view bytes, TSparkplugPayload& payload, std::string& error);

// A text from the network as the error log's entries show it: control characters as
// \xNN, so that none steers a terminal or breaks a line, and at most 80 characters,
// "…" after.
std::string PlantShownText(std::string_view text);
// A value as text, for the error log's entries: "1", "2.5", "true", "\"start\"", "none".
std::string PlantValueText(const TPlantValue& value);

}  // namespace sheetline
