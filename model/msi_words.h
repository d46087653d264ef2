#pragma once
// The words and numbers of a pattern file's lines (.msi, .pln), shared by its reader and its
// writer so that what one writes the other reads alike.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/msi_format.h"

namespace lobemap::msi {

std::string_view TrimBlanks(std::string_view s);

// The first blank-separated word of a line and what follows it, blanks removed.
struct Words {
  std::string_view first;
  std::string_view rest;
};
Words SplitFirst(std::string_view line);

// A number read from text, or what kept it from being one.
enum class Reading { kNumber, kNotNumber, kOutOfRange, kNaN };

struct ReadNumber {
  Reading reading = Reading::kNotNumber;
  float value = 0;
  const char* end = nullptr;  // where the number's text ends
};

// A number at the start of [begin, last): optional sign, digits, point, exponent. Too large or
// too small for a single (or infinite) is out of range; NaN is told apart from other words.
ReadNumber ReadLeadingNumber(const char* begin, const char* last);
// A whole word as a number; anything after the number makes it not one.
ReadNumber ReadNumberWord(std::string_view word);

// The number at the start of a value and the text after it ("17.1 dBi", "17.1dBi").
struct NumberAndRest {
  Reading reading = Reading::kNotNumber;
  float number = 0;
  std::string_view rest;  // blanks removed
};
NumberAndRest LeadingNumber(std::string_view value);

// What is wrong with a number that did not read, for a message: "not a number: x".
std::string NumberProblem(Reading reading, std::string_view what, std::string_view word);

// The offset of a block that a comment item of this program records: "VERTICAL peak 0.60 dB
// below GAIN" (kCutOffsetWords in model/msi_format.h).
struct CutOffset {
  bool horizontal = true;
  float db = 0;
};
std::optional<CutOffset> CutOffsetItem(std::string_view item);
std::string CutOffsetText(bool horizontal, float db);

// The items of a COMMENT line, apart by kCommentSeparator; empty ones are left out.
std::vector<std::string_view> CommentItemsOf(std::string_view line);

// The item in which the writer keeps the source's gain when it writes another unit or the
// source named none: "Source gain: 11.85 dBd", "Source gain: 3 with no unit, read as dBd".
inline constexpr std::string_view kSourceGainLabel = "Source gain: ";
// The unit such an item names (dBd for a gain without one); none for any other item.
std::optional<GainUnit> SourceGainUnit(std::string_view item);

// A finite value to two decimals (Level in model/figure_format.h); one that rounds to zero has
// no sign.
std::string TwoDecimals(double value);
// A value to two decimals without the trailing zeros ("4.3", "6").
std::string FormatShort(double value);

}  // namespace lobemap::msi
