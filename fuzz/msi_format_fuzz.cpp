// Any bytes as a planning-tool pattern (.msi, .pln): read, written, read back. What the reader
// accepts the writer must write in printable ASCII with CR LF line ends; the written text must
// read back without a complaint and write again to the same bytes; and, for sources whose
// figures lie within what the writer writes (attenuations within 9999 dB), the gain at every
// whole degree read back must be the source's within the two decimals of a row and an offset.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "model/msi_format.h"
#include "model/msi_writer.h"

namespace {

using lobemap::GainUnit;
using lobemap::MsiPattern;
using lobemap::PatternSample;
using lobemap::fuzz::Fail;

void CheckAscii(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<unsigned char>(text[i]);
    if (text[i] == '\n') {
      if (i == 0 || text[i - 1] != '\r') Fail("a line feed without a carriage return at %zu", i);
    } else if (text[i] == '\r') {
      if (i + 1 >= text.size() || text[i + 1] != '\n') Fail("a lone carriage return at %zu", i);
    } else if (code < 32 || code >= 127) {
      Fail("byte %d at %zu is not printable ASCII", code, i);
    }
  }
}

MsiPattern ReadBack(const std::string& text, const char* what) {
  try {
    return lobemap::ParseMsi(text, what);
  } catch (const lobemap::MsiError& e) {
    Fail("the written file is refused: %s\n%s", e.what(), text.substr(0, 2000).c_str());
  }
}

bool WithinWritten(const std::vector<PatternSample>& block) {
  for (const PatternSample& row : block) {
    if (std::fabs(row.value) > 9999) return false;
  }
  return true;
}

void CheckGains(const MsiPattern& source, const MsiPattern& back, GainUnit unit) {
  if (!WithinWritten(source.horizontal) || !WithinWritten(source.vertical)) return;
  const double gain =
      static_cast<double>(lobemap::ConvertGain(source.gain, source.gain_unit, unit));
  // Two decimals of a row and of an offset, and a single's rounding of the figures.
  const double tolerance = 0.0101 + 4e-7 * (std::fabs(gain) + 2e4);
  for (int a = 0; a < 360; ++a) {
    const auto angle = static_cast<float>(a);
    for (int cut = 0; cut < 2; ++cut) {
      const auto& from = cut == 0 ? source.horizontal : source.vertical;
      const auto& to = cut == 0 ? back.horizontal : back.vertical;
      const double want =
          gain - (from.empty() ? 0.0 : static_cast<double>(lobemap::SampleAt(from, angle)));
      const double got = static_cast<double>(back.gain) -
                         static_cast<double>(to[static_cast<std::size_t>(a)].value);
      if (std::fabs(got - want) > tolerance) {
        Fail("%s at %d: %.9g read back where the source gives %.9g",
             cut == 0 ? "HORIZONTAL" : "VERTICAL", a, got, want);
      }
    }
  }
}

// The dBd writing is checked on one input in this many (chosen by its length, so that a crash
// repeats); the replay driver checks it on every input.
#ifdef LOBEMAP_FUZZ_REPLAY
constexpr std::size_t kDbdShare = 1;
#else
constexpr std::size_t kDbdShare = 4;
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  MsiPattern source;
  try {
    source = lobemap::ParseMsi(text, "fuzz.msi");
  } catch (const lobemap::MsiError&) {
    return 0;
  }
  for (const GainUnit unit : {GainUnit::kDbi, GainUnit::kDbd}) {
    if (unit == GainUnit::kDbd && size % kDbdShare != 0) continue;
    const std::string written = lobemap::FormatMsi(source, unit);
    CheckAscii(written);
    const MsiPattern back = ReadBack(written, "written.msi");
    if (!back.warnings.empty())
      Fail("the written file is warned about: %s", back.warnings[0].c_str());
    if (back.horizontal.size() != 360 || back.vertical.size() != 360)
      Fail("blocks of %zu and %zu rows", back.horizontal.size(), back.vertical.size());
    const std::string again = lobemap::FormatMsi(back, unit);
    if (again != written) {
      std::size_t at = 0;
      while (at < again.size() && at < written.size() && again[at] == written[at]) ++at;
      Fail("written again, the file differs at byte %zu:\n%s\n---\n%s", at,
           written.substr(at > 80 ? at - 80 : 0, 200).c_str(),
           again.substr(at > 80 ? at - 80 : 0, 200).c_str());
    }
    CheckGains(source, back, unit);
  }
  return 0;
}
