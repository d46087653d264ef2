#pragma once
// A site for the array engine written in TOML: the frequency, one [[antenna]] table per antenna
// and a few settings, each value checked where it is read. Overrides from the command line
// ("antenna.2.phase=45") go into the document before it is read, so they are checked alike.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/array_pattern.h"
#include "model/array_site.h"
#include "model/pattern_convert.h"

namespace lobemap::engine {

// A value of one antenna that the site leaves free between two ends, for the design search:
// `free.phase`, `free.power_db`, `free.power`, `free.east`, `free.north`, `free.up`,
// `free.bearing` or `free.mechanical_tilt` in an [[antenna]] table.
struct FreeValue {
  enum class What { kPhase, kPowerDb, kEast, kNorth, kUp, kPower, kBearing, kMechanicalTilt };
  std::size_t antenna = 0;  // from 0
  What what = What::kPhase;
  double low = 0;
  double high = 0;
  std::string key;  // "antenna.2.phase", as --set names it
};

struct SiteFile {
  std::string name;     // the site's `name`, or the file's name without its folder
  std::string name_at;  // where a message about the name points: "FILE:LINE: name", or FILE
  ArraySite site;
  std::vector<std::string> pattern_files;  // each antenna's `pattern`, as the site names it
  std::vector<FreeValue> free;
  double reference_power = 1;         // antenna 1's power: power_db counts from it
  std::vector<std::string> warnings;  // about the patterns, as "FILE: warning: ..." lines
};

// The site with a free value set: the phase in degrees, the power in dB over antenna 1's, a
// coordinate of the position in metres,
// the bearing and the mechanical tilt in degrees, the power as a share.
void SetFreeValue(ArraySite& site, const FreeValue& free, double value, double reference_power);

// How the site's patterns are loaded: LoadPatternFile, or a reader that keeps what it read.
using PatternLoader = std::function<AntennaPattern(const std::string& path, GainUnit unit,
                                                   std::optional<VerticalReference> reference,
                                                   std::vector<std::string>& warnings)>;

// The step a free value is searched and reported in, what a rigger can set: 0.01 degree or
// dB, 1 mm, 0.001 of a power share.
double FreeValueTick(FreeValue::What what);

// Reads and checks the whole site; the antenna patterns are loaded, relative to the site file's
// folder (or, when an override names them, to the current one). Throws ToolError: failure
// (status 1) for a file that cannot be read, bad input (status 2) with "FILE:LINE: KEY: what is
// wrong" (an override names itself in place of the file and line). A `reference` given reads
// every pattern's VERTICAL block so, over any antenna's `vertical` key. `load` (empty:
// LoadPatternFile) reads each antenna's pattern.
SiteFile ReadSiteFile(const std::string& path, const std::vector<std::string>& overrides,
                      std::optional<VerticalReference> reference = std::nullopt,
                      const PatternLoader& load = {});

}  // namespace lobemap::engine
