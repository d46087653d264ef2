#pragma once
// The gain units of the classic array's two antenna files and the unit of the levels they
// give together: each file's unit where it states one (a pattern's GAIN, dBd when it gives no
// unit, as the format has it; the note a conversion writes into an antenna file); antenna 2 moved
// into antenna 1's unit when they differ, or both into the unit asked for. Two files that state
// none keep the classic arithmetic, in plain dB.

#include <optional>
#include <string>

#include "model/msi_format.h"

namespace lobemap::engine {

struct PairUnits {
  std::optional<GainUnit> stated1;  // what each file states
  std::optional<GainUnit> stated2;
  std::optional<GainUnit> levels;  // none: plain dB
  // The dB added to each antenna's figures to bring them into `levels` (0, +2.15, -2.15).
  float shift1 = 0;
  float shift2 = 0;
};

// `wanted`: --dbi or --dbd, the unit of both.
PairUnits ResolvePairUnits(std::optional<GainUnit> stated1, std::optional<GainUnit> stated2,
                           std::optional<GainUnit> wanted);

// "dBi", "dBd" or "dB".
std::string LevelUnitName(std::optional<GainUnit> unit);

// The line after the report: "Levels in dBi (PANEL.msi states dBi, OMNI.pln dBd, converted)".
std::string UnitLine(const PairUnits& units, const std::string& file1, const std::string& file2);

// The warning for an antenna moved into the other's unit, or into the unit asked for; empty
// when nothing is converted. `other` names the file whose unit it takes (empty: the option).
std::string ConversionWarning(const std::string& file, GainUnit from, GainUnit to,
                              const std::string& other);

}  // namespace lobemap::engine
