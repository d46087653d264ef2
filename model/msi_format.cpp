#include "model/msi_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>
#include <set>

#include "model/decimal_chars.h"

namespace lobemap {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view TrimBlanks(std::string_view s) {
  const auto first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(kBlanks);
  return s.substr(first, last - first + 1);
}

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The first blank-separated word of a line and what follows it, blanks removed.
struct Words {
  std::string_view first;
  std::string_view rest;
};

Words SplitFirst(std::string_view line) {
  const auto end = line.find_first_of(kBlanks);
  if (end == std::string_view::npos) return {line, {}};
  return {line.substr(0, end), TrimBlanks(line.substr(end))};
}

// A number read from text, or what kept it from being one.
enum class Reading { kNumber, kNotNumber, kOutOfRange, kNaN };

struct ReadNumber {
  Reading reading = Reading::kNotNumber;
  float value = 0;
  const char* end = nullptr;  // where the number's text ends
};

// A number at the start of [begin, last): optional sign, digits, point, exponent. Too large or
// too small for a single (or infinite) is out of range; NaN is told apart from other words.
ReadNumber ReadLeadingNumber(const char* begin, const char* last) {
  ReadNumber read;
  if (begin != last && *begin == '+') ++begin;
  if (begin == last || *begin == '+') return read;
  const auto [ptr, ec] = ReadFloatChars(begin, last, read.value);
  read.end = ptr;
  if (ec == std::errc::result_out_of_range) {
    read.reading = Reading::kOutOfRange;
  } else if (ec != std::errc()) {
    read.reading = Reading::kNotNumber;
  } else if (std::isnan(read.value)) {
    read.reading = Reading::kNaN;
  } else if (std::isinf(read.value)) {
    read.reading = Reading::kOutOfRange;
  } else {
    read.reading = Reading::kNumber;
  }
  return read;
}

// A whole word as a number; anything after the number makes it not one.
ReadNumber ReadNumberWord(std::string_view word) {
  ReadNumber read = ReadLeadingNumber(word.data(), word.data() + word.size());
  if (read.reading != Reading::kNotNumber && read.end != word.data() + word.size()) {
    read.reading = Reading::kNotNumber;
  }
  return read;
}

std::optional<float> NumberWord(std::string_view word) {
  const ReadNumber read = ReadNumberWord(word);
  if (read.reading != Reading::kNumber) return std::nullopt;
  return read.value;
}

// What is wrong with a number that did not read, for a message: "not a number: x".
std::string NumberProblem(Reading reading, std::string_view what, std::string_view word) {
  const std::string text(word);
  switch (reading) {
    case Reading::kOutOfRange:
      return std::string(what) + "out of range: " + text;
    default:
      return std::string(what) + "not a number: " + text;
  }
}

// The number at the start of a value and the unit word after it ("17.1 dBi", "17.1dBi").
struct NumberAndUnit {
  float number = 0;
  std::string_view unit;
};

std::optional<NumberAndUnit> LeadingNumber(std::string_view value, Reading* reading) {
  const char* last = value.data() + value.size();
  const ReadNumber read = ReadLeadingNumber(value.data(), last);
  *reading = read.reading;
  if (read.reading != Reading::kNumber) return std::nullopt;
  return NumberAndUnit{read.value, TrimBlanks(std::string_view(
                                       read.end, static_cast<std::size_t>(last - read.end)))};
}

// The line of the first byte at `at`.
int LineOf(std::string_view text, std::size_t at) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

struct Block {
  std::string key;  // "HORIZONTAL" or "VERTICAL"
  int header_line = 0;
  int declared = 0;
  std::vector<PatternSample>* rows = nullptr;
  std::set<float> angles;  // of the rows so far: a block of 3600 rows is read in one pass
};

std::string FormatFixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string out = buffer;
  // A value that rounds to zero is written without a sign.
  if (out.front() == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
  return out;
}

std::string FormatAngle(float angle) {
  if (angle == std::floor(angle)) return FormatFixed(static_cast<double>(angle), 0);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(angle));
  return buffer;
}

}  // namespace

std::string_view GainUnitName(GainUnit unit) {
  return unit == GainUnit::kDbi ? "dBi" : "dBd";
}

float ConvertGain(float gain, GainUnit from, GainUnit to) {
  if (from == to) return gain;
  return to == GainUnit::kDbi ? gain + kDbiOverDbd : gain - kDbiOverDbd;
}

MsiError::MsiError(std::string_view file, int line, std::string_view what)
    : std::runtime_error(std::string(file) + ":" + std::to_string(line) + ": " + std::string(what)),
      line_(line) {}

MsiPattern ParseMsi(std::string_view text, std::string_view file) {
  MsiPattern pattern;
  bool gain_seen = false;
  bool name_seen = false;
  bool first_line = true;
  std::optional<Block> open;  // the block whose rows are being read
  std::vector<std::string> blocks_seen;
  int line_number = 0;

  auto fail = [&](int line, std::string_view what) { throw MsiError(file, line, what); };

  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    fail(LineOf(text, nul), "a NUL byte: binary data, not a pattern file");
  }
  for (std::size_t cr = text.find('\r'); cr != std::string_view::npos;
       cr = text.find('\r', cr + 1)) {
    if (cr + 1 < text.size() && text[cr + 1] != '\n') {
      fail(LineOf(text, cr),
           "a carriage return that does not end a line (lines ending in CR alone?); lines end "
           "in LF or CR LF");
    }
  }

  // Editors on some systems start a UTF-8 file with a byte-order mark; it is no part of the name.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::size_t pos = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  while (pos < text.size()) {
    auto end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = TrimBlanks(line);
    if (line.empty()) continue;

    const Words words = SplitFirst(line);
    if (open) {
      const ReadNumber angle_read = ReadNumberWord(words.first);
      // Only a word that is no number at all ends the block; NaN and an overflow are named.
      if (angle_read.reading == Reading::kNaN) {
        fail(line_number, "angle is not a number (NaN): " + std::string(words.first));
      }
      if (angle_read.reading == Reading::kOutOfRange) {
        fail(line_number, "angle out of range (0 up to 360): " + std::string(words.first));
      }
      const auto angle = NumberWord(words.first);
      if (!angle) {
        fail(line_number, open->key + " (line " + std::to_string(open->header_line) +
                              ") declares " + std::to_string(open->declared) + " rows, found " +
                              std::to_string(open->rows->size()));
      }
      const Words value_words = SplitFirst(words.rest);
      if (value_words.first.empty()) fail(line_number, "a row needs an angle and a value");
      if (!value_words.rest.empty()) {
        fail(line_number, "unexpected text after the value: " + std::string(value_words.rest));
      }
      const ReadNumber value_read = ReadNumberWord(value_words.first);
      if (value_read.reading != Reading::kNumber) {
        fail(line_number, NumberProblem(value_read.reading, "", value_words.first));
      }
      const float* value = &value_read.value;
      if (*angle < 0 || *angle >= 360) {
        fail(line_number, "angle out of range (0 up to 360): " + std::string(words.first));
      }
      if (!open->angles.insert(*angle).second) {
        fail(line_number, "angle given twice: " + std::string(words.first));
      }
      open->rows->push_back({*angle, *value, line_number});
      if (static_cast<int>(open->rows->size()) == open->declared) {
        std::sort(open->rows->begin(), open->rows->end(),
                  [](const PatternSample& a, const PatternSample& b) { return a.angle < b.angle; });
        open.reset();
      }
      continue;
    }

    const std::string key = UpperAscii(words.first);
    const bool was_first = first_line;
    first_line = false;
    if (key == "HORIZONTAL" || key == "VERTICAL") {
      if (std::find(blocks_seen.begin(), blocks_seen.end(), key) != blocks_seen.end()) {
        fail(line_number, key + " given twice");
      }
      const auto count = NumberWord(words.rest);
      if (!count || *count != std::floor(*count) || *count < 1 || *count > 100000) {
        fail(line_number, key + " needs a row count, not: " + std::string(words.rest));
      }
      blocks_seen.push_back(key);
      open = Block{key,
                   line_number,
                   static_cast<int>(*count),
                   key == "HORIZONTAL" ? &pattern.horizontal : &pattern.vertical,
                   {}};
    } else if (key == "NAME") {
      pattern.name = std::string(words.rest);
      name_seen = true;
    } else if (key == "MAKE") {
      pattern.make = std::string(words.rest);
    } else if (key == "FREQUENCY") {
      Reading reading = Reading::kNotNumber;
      const auto frequency = LeadingNumber(words.rest, &reading);
      if (!frequency) fail(line_number, NumberProblem(reading, "FREQUENCY is ", words.rest));
      pattern.frequency = std::string(words.rest);
    } else if (key == "GAIN") {
      Reading reading = Reading::kNotNumber;
      const auto gain = LeadingNumber(words.rest, &reading);
      if (!gain) fail(line_number, NumberProblem(reading, "GAIN is ", words.rest));
      const std::string unit = UpperAscii(gain->unit);
      if (unit == "DBI") {
        pattern.gain_unit = GainUnit::kDbi;
        pattern.gain_unit_given = true;
      } else if (unit == "DBD") {
        pattern.gain_unit = GainUnit::kDbd;
        pattern.gain_unit_given = true;
      } else if (!unit.empty()) {
        fail(line_number, "GAIN unit must be dBd or dBi, not: " + std::string(gain->unit));
      }
      pattern.gain = gain->number;
      gain_seen = true;
    } else if (key == "TILT") {
      pattern.tilt = std::string(words.rest);
    } else if (key == "COMMENT") {
      pattern.comments.emplace_back(words.rest);
    } else if (std::find(std::begin(kCarriedKeys), std::end(kCarriedKeys), key) !=
               std::end(kCarriedKeys)) {
      pattern.carried.push_back({key, std::string(words.rest)});
    } else if (was_first) {
      // A first line without a key is the antenna's name; a NAME line later replaces it.
      if (!name_seen) pattern.name = std::string(line);
    } else if (ReadNumberWord(words.first).reading != Reading::kNotNumber) {
      fail(line_number, blocks_seen.empty()
                            ? "a row before any HORIZONTAL or VERTICAL line"
                            : blocks_seen.back() + " has more rows than it declares");
    }
    // Any other key is another tool's information and is passed over.
  }

  if (open) {
    fail(line_number, open->key + " (line " + std::to_string(open->header_line) + ") declares " +
                          std::to_string(open->declared) + " rows, the file ends after " +
                          std::to_string(open->rows->size()));
  }
  if (pattern.horizontal.empty()) fail(line_number, "no HORIZONTAL block");
  if (!gain_seen) fail(line_number, "no GAIN line");
  return pattern;
}

std::string FormatMsi(const MsiPattern& pattern) {
  std::string out;
  auto line = [&out](std::string_view s) {
    out += s;
    out += "\r\n";
  };
  line("NAME " + pattern.name);
  if (!pattern.make.empty()) line("MAKE " + pattern.make);
  if (!pattern.frequency.empty()) line("FREQUENCY " + pattern.frequency);
  std::string gain = "GAIN " + FormatFixed(static_cast<double>(pattern.gain), 2);
  if (pattern.gain_unit_given) {
    gain += ' ';
    gain += GainUnitName(pattern.gain_unit);
  }
  line(gain);
  if (!pattern.tilt.empty()) line("TILT " + pattern.tilt);
  for (const HeaderLine& header : pattern.carried) line(header.key + " " + header.value);
  for (const std::string& comment : pattern.comments) line("COMMENT " + comment);
  auto block = [&](std::string_view key, const std::vector<PatternSample>& rows) {
    line(std::string(key) + " " + std::to_string(rows.size()));
    for (const PatternSample& row : rows) {
      line(FormatAngle(row.angle) + " " + FormatFixed(static_cast<double>(row.value), 2));
    }
  };
  block("HORIZONTAL", pattern.horizontal);
  if (!pattern.vertical.empty()) block("VERTICAL", pattern.vertical);
  return out;
}

float SampleAt(const std::vector<PatternSample>& block, float angle) {
  const auto next =
      std::lower_bound(block.begin(), block.end(), angle,
                       [](const PatternSample& row, float a) { return row.angle < a; });
  if (next != block.end() && next->angle == angle) return next->value;
  // The rows on either side, going round through 360 where the angle lies past the last row
  // or before the first.
  PatternSample after = next == block.end() ? block.front() : *next;
  PatternSample before = next == block.begin() ? block.back() : *(next - 1);
  if (next == block.end()) after.angle += 360;
  if (next == block.begin()) before.angle -= 360;
  if (after.angle == before.angle) return before.value;  // a block of one row
  const float fraction = (angle - before.angle) / (after.angle - before.angle);
  return before.value + fraction * (after.value - before.value);
}

}  // namespace lobemap
