/*
 * Translates between the station's payload structures and the protobuf bytes of Sparkplug B, and
 * puts received values into text for the error log. When writing, the kind of value held picks the
 * wire field and the metric's type settles its width; when reading, the field that is set picks
 * the value and the type settles its sign. Metrics keep their order both ways. The text functions
 * at the end work on values alone and do not touch the wire.
 */
#include "core/plant/sparkplug_payload.h"

#include <limits>

#include "core/plant/sparkplug_b.pb.h"
#include "core/util/number_text.h"

namespace sheetline {
namespace {

using TWireMetric = sparkplug::Payload::Metric;

void WriteValue(const TSparkplugMetric& metric, TWireMetric& wire) {
  const auto type = static_cast<TSparkplugType>(metric.Type);
  if (std::holds_alternative<std::monostate>(metric.Value)) {
    wire.set_is_null(true);
  } else if (const bool* on = std::get_if<bool>(&metric.Value)) {
    wire.set_boolean_value(*on);
  } else if (const std::int64_t* whole = std::get_if<std::int64_t>(&metric.Value)) {
    // Negative numbers travel as their two's complement: -5 goes out as 4294967291 for an Int32
    // and as 2^64 - 5 for an Int64, and the casts in SignedOf and LongOf turn both back into -5.
    if (type == TSparkplugType::Int64 || type == TSparkplugType::UInt64 || type == TSparkplugType::DateTime)
      wire.set_long_value(static_cast<std::uint64_t>(*whole));
    else
      wire.set_int_value(static_cast<std::uint32_t>(*whole));
  } else if (const double* real = std::get_if<double>(&metric.Value)) {
    if (type == TSparkplugType::Float)
      wire.set_float_value(static_cast<float>(*real));
    else
      wire.set_double_value(*real);
  } else {
    wire.set_string_value(std::get<std::string>(metric.Value));
  }
}

// Integers of 8 to 32 bits travel as the low bits of an unsigned 32-bit field.
std::int64_t SignedOf(std::uint32_t bits, TSparkplugType type) {
  switch (type) {
    case TSparkplugType::Int8:
      // Only the low 8 bits count, and the sign is then widened from them: 251 and 4294967291 both
      // give -5, whether or not the sender extended the sign to 32 bits.
      return static_cast<std::int8_t>(bits);
    case TSparkplugType::Int16:
      return static_cast<std::int16_t>(bits);
    case TSparkplugType::Int32:
      return static_cast<std::int32_t>(bits);
    default:
      // Unsigned, missing and unknown types keep the number as it came, never negative.
      return bits;
  }
}

bool IsUnsigned(TSparkplugType type) {
  switch (type) {
    case TSparkplugType::UInt8:
    case TSparkplugType::UInt16:
    case TSparkplugType::UInt32:
    case TSparkplugType::UInt64:
    case TSparkplugType::DateTime:
      return true;
    default:
      return false;
  }
}

// An unsigned number beyond what a signed 64-bit one holds is taken as the real number
// it is, never as a negative one.
TPlantValue LongOf(std::uint64_t bits, TSparkplugType type) {
  // 2^63 as a UInt64 becomes the real number 9223372036854775808, while the same bits as an Int64
  // are the lowest negative number. A real number this large is rounded, as a double holds 53
  // significant bits. A missing type counts as signed.
  if (IsUnsigned(type) && bits > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    return static_cast<double>(bits);
  return static_cast<std::int64_t>(bits);
}

TPlantValue ReadValue(const TWireMetric& wire) {
  const auto type = static_cast<TSparkplugType>(wire.datatype());
  // Null goes before any value that was sent along with it; the empty result is the variant's
  // monostate.
  if (wire.is_null()) return {};
  switch (wire.value_case()) {
    case TWireMetric::kIntValue:
      return SignedOf(wire.int_value(), type);
    case TWireMetric::kLongValue:
      return LongOf(wire.long_value(), type);
    case TWireMetric::kFloatValue:
      return static_cast<double>(wire.float_value());
    case TWireMetric::kDoubleValue:
      return wire.double_value();
    case TWireMetric::kBooleanValue:
      return wire.boolean_value();
    case TWireMetric::kStringValue:
      return wire.string_value();
    default:
      return {};
  }
}

}  // namespace

std::string WriteSparkplugPayload(const TSparkplugPayload& payload) {
  sparkplug::Payload wire;
  wire.set_timestamp(payload.Timestamp);
  // 0 is a proper sequence number, so its absence needs a flag of its own.
  if (payload.HasSeq) wire.set_seq(payload.Seq);
  for (const TSparkplugMetric& metric : payload.Metrics) {
    TWireMetric& out = *wire.add_metrics();
    out.set_name(metric.Name);
    out.set_datatype(metric.Type);
    // 0 stands for no time given; the field is then left out, and reads back as 0.
    if (metric.Timestamp != 0) out.set_timestamp(metric.Timestamp);
    WriteValue(metric, out);
  }
  return wire.SerializeAsString();
}

bool ReadSparkplugPayload(std::string_view bytes, TSparkplugPayload& payload, std::string& error) {
  sparkplug::Payload wire;
  if (!wire.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
    error = "not a Sparkplug B payload (" + std::to_string(bytes.size()) + " bytes)";
    return false;
  }
  // Cleared only once the bytes have parsed, so after a failure the caller's payload is unchanged,
  // and after a success no metrics of an earlier read remain.
  payload = {};
  payload.Timestamp = wire.timestamp();
  payload.HasSeq = wire.has_seq();
  payload.Seq = wire.seq();
  for (const TWireMetric& metric : wire.metrics())
    payload.Metrics.push_back({metric.name(), metric.datatype(), metric.timestamp(), ReadValue(metric)});
  return true;
}

std::string PlantShownText(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  constexpr std::size_t kMostCharacters = 80;
  std::string shown;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx. They are not counted,
    // so a character of several bytes counts once and the cut below never falls inside one.
    const bool continues = (byte & 0xC0) == 0x80;
    // The count is compared before it is raised: 80 characters pass whole, and the first byte of
    // the 81st ends the text with the ellipsis. An escaped control counts as one character, though
    // it shows as four or eight.
    if (!continues && characters++ == kMostCharacters) return shown + "\u2026";
    // C1 controls (U+0080 to U+009F) steer a terminal as much as C0 ones.
    const bool c1 = byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0 &&
                    static_cast<unsigned char>(text[i + 1]) >= 0x80;
    // U+0085 arrives as the bytes C2 85 and is shown as "\xc2\x85"; from C2 A0 on, the characters
    // are printed as they are.
    if (byte < 0x20 || byte == 0x7F || c1) {
      const std::size_t count = c1 ? 2 : 1;
      for (std::size_t k = 0; k < count; ++k) {
        const auto escaped = static_cast<unsigned char>(text[i + k]);
        shown += "\\x";
        shown += kHex[escaped >> 4];
        shown += kHex[escaped & 0xF];
      }
      // The loop adds the last step itself, so this skips only the second byte of a C1 pair.
      i += count - 1;
    } else {
      shown += text[i];
    }
  }
  return shown;
}

std::string PlantValueText(const TPlantValue& value) {
  if (const bool* on = std::get_if<bool>(&value)) return *on ? "true" : "false";
  if (const std::int64_t* whole = std::get_if<std::int64_t>(&value)) return std::to_string(*whole);
  if (const double* real = std::get_if<double>(&value)) return FormatSettingsNumber(-1, *real);
  // The quotes tell the text "1" from the number 1, and they are not counted in the 80 characters.
  if (const std::string* text = std::get_if<std::string>(&value)) return "\"" + PlantShownText(*text) + "\"";
  return "none";
}

}  // namespace sheetline
