// Any text as a site file of lobemap-array, its first lines "--set KEY=VALUE" taken as the
// command line's overrides: it must be read, or refused with a message of status 1 or 2, never
// crash or overflow the stack. A site that is read must compute (each level finite or the -inf
// of a null), and its --msi pattern must read back as a pattern with the site's name and the
// 360 + 360 rows, each attenuation finite and not below 0.
//
// The site's patterns are two small files in the target's folder: "iso.msi" (isotropic) and
// "panel.msi" (a panel with a vertical block, its beam 6 degrees down).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/array_site_file.h"
#include "engine/tool_error.h"
#include "fuzz/fuzz_support.h"
#include "model/array_diagram.h"
#include "model/array_msi.h"
#include "model/ascii_text.h"
#include "model/msi_format.h"
#include "model/msi_writer.h"

namespace {

using lobemap::fuzz::Fail;

constexpr const char* kIsotropic = "NAME Isotropic\nGAIN 0 dBi\nHORIZONTAL 1\n0 0\n";
constexpr const char* kPanel =
    "NAME Panel\nGAIN 17.1 dBi\nHORIZONTAL 6\n0 0\n30 2.4\n60 10\n90 20\n180 30\n300 9\n"
    "VERTICAL 5\n0 3\n6 0\n20 12\n90 30\n270 25\n";

// One input in this many also writes and reads back the --msi pattern (720 gains); the replay
// driver does it for every input.
constexpr std::uint32_t kMsiShare = 4;

bool LevelIsSound(double level) {
  return std::isfinite(level) || level == -std::numeric_limits<double>::infinity();
}

void CheckDiagram(const lobemap::Diagram& d, const char* which) {
  for (const double level : d.levels) {
    if (!LevelIsSound(level)) Fail("%s diagram: a level of %g", which, level);
  }
}

void CheckMsi(const lobemap::Array& array, const std::string& name) {
  const std::string text = lobemap::FormatMsi(lobemap::ArrayAsMsi(array, name));
  lobemap::MsiPattern back;
  try {
    back = lobemap::ParseMsi(text, "array.msi");
  } catch (const lobemap::MsiError& e) {
    Fail("the --msi file does not read back: %s", e.what());
  }
  // lobemap-array refuses a name that the NAME line would change; the writer writes its ASCII.
  const std::string expected = lobemap::WrittenAsGiven(name) ? name : lobemap::AsciiText(name);
  if (back.name != expected) Fail("the --msi file reads with the name \"%s\"", back.name.c_str());
  if (back.horizontal.size() != 360 || back.vertical.size() != 360)
    Fail("the --msi file reads with %zu and %zu rows", back.horizontal.size(),
         back.vertical.size());
  if (!std::isfinite(back.gain))
    Fail("the --msi file's GAIN is %g", static_cast<double>(back.gain));
  for (const auto* block : {&back.horizontal, &back.vertical}) {
    for (const lobemap::PatternSample& s : *block) {
      if (!std::isfinite(s.value) || s.value < -0.01f)
        Fail("the --msi file's row at %g holds %g", static_cast<double>(s.angle),
             static_cast<double>(s.value));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  lobemap::fuzz::EnterFuzzDirectory("site");
  static const bool written = [] {
    lobemap::fuzz::WriteFile("iso.msi", kIsotropic);
    lobemap::fuzz::WriteFile("panel.msi", kPanel);
    return true;
  }();
  (void)written;

  // The overrides, then the site file.
  std::vector<std::string> overrides;
  std::string_view text = bytes;
  while (text.substr(0, 6) == "--set ") {
    const std::size_t end = text.find('\n');
    overrides.emplace_back(text.substr(6, end == std::string_view::npos ? end : end - 6));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  lobemap::fuzz::WriteFile("site.toml", text);

  lobemap::engine::SiteFile file;
  try {
    file = lobemap::engine::ReadSiteFile("site.toml", overrides);
  } catch (const lobemap::engine::ToolError& e) {
    if (e.status() != lobemap::engine::kExitFailure && e.status() != lobemap::engine::kExitBadInput)
      Fail("a refusal with status %d", e.status());
    if (std::string_view(e.what()).empty()) Fail("a refusal without a message");
    return 0;
  }
  for (const char c : file.name) {
    if (static_cast<unsigned char>(c) < 0x20) Fail("the site's name holds a control character");
  }
  try {
    const lobemap::Array array(file.site);
    const lobemap::ArrayAnalysis analysis = lobemap::AnalyseArray(array, 0, 10);
    CheckDiagram(analysis.horizontal, "horizontal");
    CheckDiagram(analysis.vertical, "vertical");
    if (lobemap::fuzz::InSlowShare(bytes, kMsiShare)) CheckMsi(array, file.name);
  } catch (const lobemap::ArraySiteError&) {
    // A site the engine refuses as a whole (lobemap-array's status 2).
  }
  return 0;
}
