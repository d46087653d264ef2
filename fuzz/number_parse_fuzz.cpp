// Any text as a number: the parser, the whole-number test the keyboard uses, and both ways of
// writing the result. A parsed number must be finite (too large a number is error 6), a number
// written in free format must read back to the same value within its seven digits, and the
// picture formats must write at least the width of the picture.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "model/number_format.h"
#include "model/program_error.h"

namespace {

using lobemap::fuzz::Fail;

void CheckWritten(float x) {
  const std::string free = lobemap::FormatFree(x);
  const double back = lobemap::ParseNumber(free);
  const double want = static_cast<double>(x);
  if (std::fabs(back - want) > 1e-6 * std::fabs(want)) {
    Fail("%.9g is written as \"%s\", which reads as %.9g", want, free.c_str(), back);
  }
  for (std::string_view picture : {"###.#", "####.#", "####.##"}) {
    const std::string text = lobemap::FormatUsing(picture, x);
    if (text.size() < picture.size())
      Fail("%.9g in %s is \"%s\"", want, picture.data(), text.c_str());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const bool whole = lobemap::IsWholeNumber(text);
    const double value = lobemap::ParseNumber(text);
    if (!std::isfinite(value)) Fail("\"%.*s\" reads as %g", static_cast<int>(size), data, value);
    (void)whole;
    if (std::fabs(value) <= 3.4e38) CheckWritten(static_cast<float>(value));
    const std::string free = lobemap::FormatFree(value);
    const double back = lobemap::ParseNumber(free);
    if (std::fabs(back - value) > 1e-14 * std::fabs(value)) {
      Fail("%.17g is written as \"%s\", which reads as %.17g", value, free.c_str(), back);
    }
  } catch (const lobemap::ProgramError& e) {
    if (e.number() != lobemap::kOverflow) Fail("error number %d for a number", e.number());
  }
  return 0;
}
