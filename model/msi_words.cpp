/*
 * Splits the lines of a pattern file into words, numbers and comment items, and builds the number
 * and offset texts that go back into one. Number reading runs through ReadLeadingNumber, which
 * classifies the text and marks where the number stops; ReadNumberWord and LeadingNumber differ in
 * what they accept after that point. The string views returned point into the caller's text, so
 * that text must outlive them.
 */
#include "model/msi_words.h"

#include <cmath>
#include <cstdio>

#include "model/decimal_chars.h"
#include "model/figure_format.h"
#include "model/msi_format.h"

namespace lobemap::msi {
namespace {

constexpr std::string_view kBlanks = " \t";

}  // namespace

std::string_view TrimBlanks(std::string_view s) {
  const auto first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(kBlanks);
  return s.substr(first, last - first + 1);
}

// A line that starts with a blank gives an empty first word, so callers trim beforehand if that
// matters. "GAIN 17.1 dBi" gives "GAIN" and "17.1 dBi".
Words SplitFirst(std::string_view line) {
  const auto end = line.find_first_of(kBlanks);
  if (end == std::string_view::npos) return {line, {}};
  return {line.substr(0, end), TrimBlanks(line.substr(end))};
}

ReadNumber ReadLeadingNumber(const char* begin, const char* last) {
  ReadNumber read;
  if (begin != last && *begin == '+') ++begin;
  // One plus sign has been skipped by now; a second one makes the text not a number, so "+5" reads
  // as 5 and "++5" fails.
  if (begin == last || *begin == '+') return read;
  const auto [ptr, ec] = ReadFloatChars(begin, last, read.value);
  read.end = ptr;
  // Out of range: digits beyond a float's range (the value is left as it was), or an infinity
  // written out.
  const bool parsed = ec == std::errc();
  if (ec == std::errc::result_out_of_range || (parsed && std::isinf(read.value))) {
    read.reading = Reading::kOutOfRange;
  } else if (!parsed) {
    read.reading = Reading::kNotNumber;
  } else if (std::isnan(read.value)) {
    read.reading = Reading::kNaN;
  } else {
    read.reading = Reading::kNumber;
  }
  return read;
}

ReadNumber ReadNumberWord(std::string_view word) {
  ReadNumber read = ReadLeadingNumber(word.data(), word.data() + word.size());
  if (read.reading != Reading::kNotNumber && read.end != word.data() + word.size()) {
    read.reading = Reading::kNotNumber;
  }
  return read;
}

NumberAndRest LeadingNumber(std::string_view value) {
  const char* last = value.data() + value.size();
  const ReadNumber read = ReadLeadingNumber(value.data(), last);
  NumberAndRest out;
  out.reading = read.reading;
  // On failure number stays 0 and rest empty, so check reading before using either.
  if (read.reading != Reading::kNumber) return out;
  out.number = read.value;
  out.rest = TrimBlanks(std::string_view(read.end, static_cast<std::size_t>(last - read.end)));
  return out;
}

std::string NumberProblem(Reading reading, std::string_view what, std::string_view word) {
  const std::string text(word);
  // `what` is joined on directly and must bring its own separator; NaN shares the second message.
  if (reading == Reading::kOutOfRange) return std::string(what) + "out of range: " + text;
  return std::string(what) + "not a number: " + text;
}

std::optional<CutOffset> CutOffsetItem(std::string_view item) {
  CutOffset offset;
  std::string_view rest;
  for (const std::string_view key :
       {std::string_view("HORIZONTAL"), std::string_view("VERTICAL")}) {
    const std::string start = std::string(key) + std::string(kCutOffsetWords);
    if (item.starts_with(start)) {
      offset.horizontal = key == "HORIZONTAL";
      rest = item.substr(start.size());
    }
  }
  // rest is empty both when neither key matched and when nothing follows the words.
  if (rest.empty() || !rest.ends_with(kCutOffsetEnd)) return std::nullopt;
  const ReadNumber read = ReadNumberWord(rest.substr(0, rest.size() - kCutOffsetEnd.size()));
  if (read.reading != Reading::kNumber) return std::nullopt;
  offset.db = read.value;
  return offset;
}

std::string CutOffsetText(bool horizontal, float db) {
  return std::string(horizontal ? "HORIZONTAL" : "VERTICAL") + std::string(kCutOffsetWords) +
         TwoDecimals(static_cast<double>(db)) + std::string(kCutOffsetEnd);
}

std::vector<std::string_view> CommentItemsOf(std::string_view line) {
  std::vector<std::string_view> items;
  std::size_t pos = 0;
  while (pos <= line.size()) {
    auto end = line.find(kCommentSeparator, pos);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view item = TrimBlanks(line.substr(pos, end - pos));
    if (!item.empty()) items.push_back(item);
    // After the last item this passes line.size() and ends the loop.
    pos = end + kCommentSeparator.size();
  }
  return items;
}

std::optional<GainUnit> SourceGainUnit(std::string_view item) {
  if (!item.starts_with(kSourceGainLabel)) return std::nullopt;
  // The suffix alone decides, so "3 with no unit, read as dBd" counts as dBd.
  if (item.ends_with(" dBi")) return GainUnit::kDbi;
  if (item.ends_with(" dBd")) return GainUnit::kDbd;
  return std::nullopt;
}

std::string TwoDecimals(double value) {
  std::string out = Level(value);
  // -0.004 comes out as "-0.00" and loses its sign; "-0.60" holds a 6 and keeps it.
  if (out.front() == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
  return out;
}

std::string FormatShort(double value) {
  std::string out = TwoDecimals(value);
  // Without a point the zeros are part of the integer: "10" must not become "1".
  if (out.find('.') == std::string::npos) return out;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out;
}

}  // namespace lobemap::msi
