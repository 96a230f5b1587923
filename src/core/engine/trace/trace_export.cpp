/*
 * Turns trace records into text, as comma-separated rows or as a value change dump, and writes it
 * to a file whose ending selects the format. Both forms first sort a copy of the records by time
 * and get signal names from the caller's function. The dump goes over the sorted records twice,
 * since its declarations must come before the first value.
 */
#include "core/engine/trace/trace_export.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "core/platform/file_io.h"

namespace sheetline {
namespace {

std::string Number(double value) {
  char text[32];
  // This is the shortest form that reads back as the same double; it needs at most 24 characters,
  // so the buffer suffices, and no locale changes the decimal point.
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::string Seconds(std::int64_t time_us) {
  const char* sign = time_us < 0 ? "-" : "";
  const std::int64_t magnitude = time_us < 0 ? -time_us : time_us;
  // The fraction is padded to six digits: 1000042 gives "1.000042". The sign is kept apart because
  // the whole seconds of -500000 are 0 and would lose it; the result is "-0.500000".
  std::string micro = std::to_string(magnitude % 1000000);
  return sign + std::to_string(magnitude / 1000000) + "." + std::string(6 - micro.size(), '0') + micro;
}

// A field in quotes when it holds a separator, a quote or a line end.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    // A quote inside the field is doubled, so a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::vector<TTraceRecord> InTimeOrder(std::vector<TTraceRecord> records) {
  // Records with equal times keep the order they came in.
  std::stable_sort(records.begin(), records.end(),
                   [](const TTraceRecord& a, const TTraceRecord& b) { return a.TimeUs < b.TimeUs; });
  return records;
}

// The short code a dump knows a variable by: printable characters, base 94.
std::string VcdCode(std::size_t n) {
  std::string code;
  // The lowest digit comes first, and 0 still yields one character: 0 is "!", 93 is "~" and 94 is
  // "!" followed by a double quote.
  do {
    code += static_cast<char>('!' + n % 94);
    n /= 94;
  } while (n != 0);
  return code;
}

// A variable's name as the dump's grammar takes it: one word of printable characters.
std::string VcdName(const std::string& name) {
  std::string word;
  for (const unsigned char c : name) word += c > ' ' && c < 127 ? static_cast<char>(c) : '_';
  return word.empty() ? "_" : word;
}

std::string VcdDeclaration(TTraceSignal signal) {
  if (signal.Kind == TTraceKind::Bit) return "wire 1";
  if (signal.Kind == TTraceKind::ProgramState) return "reg 2";
  if (signal.IsEvent()) return "event 1";
  return "real 64";
}

// The cases follow VcdDeclaration, since a value's form must fit its variable's declared type.
std::string VcdValue(TTraceSignal signal, double value, const std::string& code) {
  if (signal.Kind == TTraceKind::Bit) return (value != 0 ? "1" : "0") + code;
  if (signal.Kind == TTraceKind::ProgramState) {
    // Only the low two bits are written, without a leading zero: 2 gives b10 and 1 gives b1.
    const int state = static_cast<int>(value) & 3;
    return std::string("b") + (state >= 2 ? "1" : "") + (state & 1 ? "1" : "0") + " " + code;
  }
  if (signal.IsEvent()) return "1" + code;
  return "r" + Number(value) + " " + code;
}

}  // namespace

std::string TraceCsv(const std::vector<TTraceRecord>& records, const TTraceNaming& name) {
  std::string text = "time,signal,value\n";
  std::map<TTraceSignal, std::string> names;
  for (const TTraceRecord& record : InTimeOrder(records)) {
    auto found = names.find(record.Signal);
    if (found == names.end()) found = names.emplace(record.Signal, CsvField(name(record.Signal))).first;
    text += Seconds(record.TimeUs) + "," + found->second + ",";
    // A post's two numbers share the value column, joined by ";", which needs no quotes here.
    text += record.Signal.Kind == TTraceKind::Post ? std::to_string(record.Aux) + ";" + Number(record.Value)
                                                   : Number(record.Value);
    text += '\n';
  }
  return text;
}

std::string TraceVcd(const std::vector<TTraceRecord>& records, const TTraceNaming& name) {
  const std::vector<TTraceRecord> ordered = InTimeOrder(records);
  std::map<TTraceSignal, std::string> codes;
  std::string text =
      "$version sheetline $end\n"
      "$timescale 1us $end\n"
      "$scope module sheetline $end\n";
  std::set<std::string> taken;
  for (const TTraceRecord& record : ordered) {
    if (codes.contains(record.Signal)) continue;
    const std::string code = VcdCode(codes.size());
    codes.emplace(record.Signal, code);
    // Two signals of one name (a bit and a program, say) stay apart.
    std::string word = VcdName(name(record.Signal));
    // The insert fails on a taken word, so signals named "A B" and "A_B" become A_B and A_B_2.
    for (int n = 2; !taken.insert(word).second; ++n) word = VcdName(name(record.Signal)) + "_" + std::to_string(n);
    text += "$var " + VcdDeclaration(record.Signal) + " " + code + " " + word + " $end\n";
  }
  text += "$upscope $end\n$enddefinitions $end\n";
  bool first = true;
  std::int64_t time = 0;
  for (const TTraceRecord& record : ordered) {
    // One time line covers all records of the same instant; the first flag makes sure that a trace
    // starting at 0 gets one too.
    if (first || record.TimeUs != time) {
      time = record.TimeUs;
      text += "#" + std::to_string(time) + "\n";
      first = false;
    }
    text += VcdValue(record.Signal, record.Value, codes[record.Signal]) + "\n";
  }
  return text;
}

bool IsTraceFileName(const std::string& file_name) {
  return file_name.ends_with(".csv") || file_name.ends_with(".vcd");
}

bool WriteTraceFile(const std::string& file_name, const std::vector<TTraceRecord>& records, const TTraceNaming& name,
                    std::string& error) {
  // The ending is compared with letter case, so ".CSV" is refused before anything is written.
  if (!IsTraceFileName(file_name)) {
    error = "a trace is written as .csv or .vcd";
    return false;
  }
  const std::string text = file_name.ends_with(".csv") ? TraceCsv(records, name) : TraceVcd(records, name);
  return WriteFileAtomically(file_name, text, error);
}

}  // namespace sheetline
