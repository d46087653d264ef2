/*
 * Checks the values of a call one by one and throws BadCall for the first that does not fit,
 * usually with the caller's name for it and the text shown. The checks keep no state; SeedOf and
 * ThreadCount also return the value to use. The tests on doubles are arranged so that NaN, for
 * which comparisons such as < and <= are false, is refused as well.
 */
#include "engine/call_checks.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/ordered_work.h"
#include "engine/tool_error.h"

namespace lobemap::engine {

void CheckSingle(const std::string& name, double value, const std::string& shown) {
  if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max()))) {
    throw BadCall(name + " is beyond the single range: " + shown);
  }
}

void CheckFrequency(const std::string& name, double value, const std::string& shown) {
  // This comes first because converting a double beyond the single range to float is undefined;
  // after it the cast below is sound.
  CheckSingle(name, value, shown);
  if (value == 0) throw BadCall(name + " must not be 0: a frequency of 0 has no wavelength");
  // The program holds the frequency as a single: one too small for it is 0 there too.
  if (static_cast<float>(value) == 0.0f) {
    // A value such as 1e-50 gets here: not 0 as a double, but rounded to 0 as a float.
    throw BadCall(name + " " + shown + " is 0 as a single: a frequency of 0 has no wavelength");
  }
}

void CheckSplit(const std::string& name, double value, const std::string& shown) {
  if (!(value == 1 || value == 2 || value == 3 || value == 4)) {
    throw BadCall(name + " is 1, 2, 3 or 4, not: " + shown);
  }
}

void CheckSearchRange(const std::string& name, double low, double high, const std::string& shown) {
  if (!(low < high)) {
    throw BadCall(name + " " + shown + ": a search range is LOW:HIGH, LOW below HIGH");
  }
  // An infinite end can pass the order test above, as in -inf below 5, and is stopped here.
  if (!(std::fabs(low) <= 1e6) || !(std::fabs(high) <= 1e6)) {
    throw BadCall(name + " " + shown + ": a search range lies within 1e6");
  }
}

void CheckSplitRange(const std::string& name, const SearchRange& range, const std::string& shown) {
  // Only the ends are tested, not their order, which CheckSearchRange covers. An end of 1.5 fails
  // because its floor is 1.
  if (range.low < 1 || range.high > 4 || range.low != std::floor(range.low) ||
      range.high != std::floor(range.high)) {
    throw BadCall(name + " ranges over whole steps from 1 to 4, not: " + shown);
  }
}

void CheckTop(const std::string& name, long top, const std::string& shown) {
  if (top < 1 || top > kMostReported) {
    throw BadCall(name + " is a number of settings from 1 to 100, not: " + shown);
  }
}

void CheckEvaluations(const std::string& name, long evaluations, const std::string& shown) {
  if (evaluations < 1 || evaluations > kMostEvaluations) {
    throw BadCall(name + " is a number of evaluations from 1 to " +
                  std::to_string(kMostEvaluations) + ", not: " + shown);
  }
}

void CheckSeconds(const std::string& name, double seconds, const std::string& shown) {
  if (!(seconds > 0)) throw BadCall(name + " is a time in seconds above 0, not: " + shown);
}

std::uint64_t SeedOf(const std::string& name, std::string_view digits, const std::string& shown) {
  std::uint64_t seed = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, seed);
  // Parsing "12x" succeeds but stops at the x, so the stop must be the end; 2^64 or more sets the
  // error instead.
  if (digits.empty() || error != std::errc{} || stop != end) {
    throw BadCall(name + " is a whole number from 0 to " +
                  std::to_string(std::numeric_limits<std::uint64_t>::max()) + ", not: " + shown);
  }
  return seed;
}

unsigned ThreadCount(const std::string& name, long asked, const std::string& shown) {
  // 0 passes although the message starts at 1, since it stands for one thread a core.
  if (asked < 0 || asked > kMostThreads) {
    throw BadCall(name + " is a number of threads from 1 to 1024, not: " + shown);
  }
  return asked == 0 ? AllCores() : static_cast<unsigned>(asked);
}

void CheckDescription(std::string_view cp437) {
  for (const char c : cp437) {
    // Where char is signed, bytes from 128 up are negative; without the cast code page 437's
    // accented letters would be refused.
    if (static_cast<unsigned char>(c) < 32) {
      throw BadCall("the description holds a control character");
    }
  }
  // Code page 437 has one byte a character, so the size is the count of characters.
  if (cp437.size() > kMostDescribed) {
    throw BadCall("the description is longer than the 255 characters the program takes");
  }
}

}  // namespace lobemap::engine
