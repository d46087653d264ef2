#pragma once
// The classic array's two antenna files read as the program reads them, in one gain unit
// (engine/pair_units.h): a pattern (.msi, .pln) converted in memory as lobemap-convert
// converts it (with --dbi/--dbd when its unit must change), an antenna file's figures moved
// by 2.15 dB when the unit it notes must change.

#include <optional>
#include <string>
#include <vector>

#include "engine/pair_units.h"
#include "model/antenna_pattern.h"
#include "model/pattern_convert.h"

namespace lobemap::engine {

struct LoadedPair {
  Pattern ant1;  // with its vertical figures
  Pattern ant2;  // its horizontal figures
  PairUnits units;
};

// `wanted`: the unit of both (--dbi, --dbd), or none to take antenna 1's. The conversions' and
// the units' warnings are added to `warnings` as "FILE: warning: ..." lines. Throws ToolError:
// status 1 for a file that cannot be read or a figure the program cannot read (naming the
// file and line), 2 for a file that is not an antenna file or a malformed pattern.
// `reference`: how a pattern's VERTICAL block counts its angles; none: found from its shape.
LoadedPair LoadAntennaPair(const std::string& path1, const std::string& path2,
                           std::optional<GainUnit> wanted, std::vector<std::string>& warnings,
                           std::optional<VerticalReference> reference = std::nullopt);

}  // namespace lobemap::engine
