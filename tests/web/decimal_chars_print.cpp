// Prints what the decimal conversions of model/decimal_chars.h give for a fixed set of values:
// built natively (through <charconv>) and with emscripten (through the C library), the two
// outputs must be the same (see decimal_chars_check.sh). Only raw std::mt19937 draws are used,
// which every standard library makes alike.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include "model/decimal_chars.h"

namespace {

// BitCast, which the web build's library lacks.
template <typename To, typename From>
To BitCast(From from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

// The error by name: the numbers of std::errc differ between the libraries.
const char* ErrorName(std::errc ec) {
  if (ec == std::errc()) return "ok";
  if (ec == std::errc::invalid_argument) return "invalid";
  if (ec == std::errc::result_out_of_range) return "range";
  if (ec == std::errc::value_too_large) return "too-large";
  return "other";
}

void PrintScientific(double x, int precision) {
  char buf[800];
  const std::to_chars_result r = lobemap::ScientificChars(buf, buf + sizeof buf, x, precision);
  std::printf("%s %.*s\n", ErrorName(r.ec), static_cast<int>(r.ptr - buf), buf);
}

void PrintReading(const std::string& text) {
  float value = 42.0f;
  const std::from_chars_result r =
      lobemap::ReadFloatChars(text.data(), text.data() + text.size(), value);
  std::printf("[%s] %s %d %08x\n", text.c_str(), ErrorName(r.ec),
              static_cast<int>(r.ptr - text.data()), BitCast<std::uint32_t>(value));
}

}  // namespace

int main() {
  std::mt19937 random(437);
  for (int i = 0; i < 4000; ++i) {
    const float f = BitCast<float>(static_cast<std::uint32_t>(random()) & 0x7FFFFFFFu);
    if (std::isfinite(f)) PrintScientific(static_cast<double>(f), 111);
  }
  for (int i = 0; i < 400; ++i) {
    const std::uint64_t bits =
        (static_cast<std::uint64_t>(random()) << 32 | random()) & 0x7FEFFFFFFFFFFFFFull;
    PrintScientific(BitCast<double>(bits), 766);
  }
  const char* const edges[] = {"1e-50",
                               "1e-40",
                               "1e-45",
                               "7e-46",
                               "1e39",
                               "3.4028235e38",
                               "3.40282357e38",
                               "inf",
                               "-INFINITY",
                               "nan(abc)",
                               "1e+",
                               ".5",
                               ".",
                               "-",
                               "0x10",
                               " 1",
                               "+1",
                               "17.1dBi",
                               "1e-38"};
  for (const char* e : edges) PrintReading(e);
  for (int i = 0; i < 4000; ++i) {
    const float f = BitCast<float>(static_cast<std::uint32_t>(random()));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
    PrintReading(buf);
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(f));
    PrintReading(buf);
  }
  const std::string alphabet = "0123456789.eE+-nNaAiIfF()x ";
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    for (auto n = random() % 11; n > 0; --n) text += alphabet[random() % alphabet.size()];
    PrintReading(text);
  }
  return 0;
}
