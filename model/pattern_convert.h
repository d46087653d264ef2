#pragma once
// Between planning-tool patterns and antenna files, as figures. An antenna file holds gains in
// dB: 37 horizontal figures at 0, 10, ..., 360 degrees and 45 vertical figures from 21 degrees
// above to 23 degrees below the antenna's axis (one per degree), after the marker VERTICAL.
// The program takes the horizontal figures as the gains on that axis and the vertical section
// as the diagram about it, so a pattern whose vertical maximum lies off the horizon (an
// electrical tilt) has its vertical section written about the beam's axis.
//
// Texts here are UTF-8; the file readers and writers turn them into the antenna file's code
// page.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/antenna_pattern.h"
#include "model/diagram_arrays.h"
#include "model/msi_format.h"

namespace lobemap {

inline constexpr int kVerticalAbove = 21;  // the antenna file's first vertical figure, up
inline constexpr int kVerticalBelow = 23;  // its last, down
// The electrical tilt is looked for within this many degrees of the horizon, in front.
inline constexpr float kTiltSearchDeg = 30;

using HorizontalFigures = std::array<float, kHorizontalFigures>;

// What an antenna file says, as figures in dB.
struct AntennaFigures {
  std::string name;
  HorizontalFigures horizontal{};           // at 0, 10, ..., 360 degrees
  std::optional<VerticalFigures> vertical;  // none: the file has no vertical section
  std::vector<std::string> notes;           // free text lines before the marker
};

// Where a pattern's VERTICAL block counts its angles from. From the horizon (the format's
// own rule): 0 the horizon in front, 90 straight down, 270 straight up. From the zenith, as
// some makers measure: 0 straight up, 90 the horizon in front, 180 straight down.
enum class VerticalReference { kHorizon, kZenith };

struct ConvertSettings {
  std::optional<GainUnit> unit;                // the unit wanted; none keeps the file's
  std::optional<VerticalReference> reference;  // forced; none: found from the block
};

// What a conversion made, with the warnings it has about its input (plain sentences, without
// the file's name).
struct AntennaConversion {
  AntennaFigures figures;
  std::vector<std::string> warnings;
};
struct PatternConversion {
  MsiPattern pattern;
  std::vector<std::string> warnings;
};

// The reference a block's shape shows: from the zenith when its maximum (least attenuation)
// lies within a few degrees of 90 or 270 and its minimum within a few degrees of 0 or 180;
// from the horizon otherwise. `doubtful` is set when the maximum lies near 90 or 270 but the
// minimum does not confirm it, so the block was read from the horizon with its beam pointing
// straight down or up.
struct FoundReference {
  VerticalReference reference = VerticalReference::kHorizon;
  bool doubtful = false;
  float maximum_at = 0;  // the block's angles
  float minimum_at = 0;
};
FoundReference FindVerticalReference(const std::vector<PatternSample>& vertical);

// A block counted from the zenith, with its angles moved to count from the horizon.
std::vector<PatternSample> CountedFromHorizon(const std::vector<PatternSample>& zenith_block);

// The electrical tilt of a block counted from the horizon, in degrees, down positive: the
// angle of its least attenuation among the rows within 30 degrees of the horizon in front; of
// rows that share it, the one nearest the horizon (the lower one where two are as near). 0 for
// a block without rows there.
float ElectricalTilt(const std::vector<PatternSample>& vertical);

// Each conversion below names its source in ConvertedFromNote(source_name) (model/source_note.h):
// the first line of an antenna file's notes, the first comment of a pattern.

// The antenna file of a pattern: GAIN minus the attenuation at every 10 degrees, and, about
// the axis of the electrical tilt t, vertical figure n at n - 21 + t degrees below the
// horizon, read between rows linearly in dB. The figures are in the pattern's unit unless the
// settings name the other one. A tilt noted by an earlier conversion ("Electrical tilt: 6°"
// in a comment) is used in place of the one found.
AntennaConversion AntennaFromMsi(const MsiPattern& pattern, const ConvertSettings& settings,
                                 const std::string& source_name);

// The same pattern with its vertical block counted from the horizon, for a planning tool
// (.pln <-> .msi); the unit is the writer's choice (FormatMsi). A file whose TILT says
// ELECTRICAL without an ELECTRICAL_TILT has the tilt of its vertical maximum. The reader's
// warnings are among the conversion's.
PatternConversion MsiFromMsi(const MsiPattern& pattern, const ConvertSettings& settings,
                             const std::string& source_name);

// An antenna file as the program loads it for antenna 1: the horizontal figures filled in to
// whole degrees as the program fills them (field values), the vertical figures when it has a
// vertical section, and its free text lines.
struct LoadedAntenna {
  std::string name;
  AzimuthArray field{};
  std::optional<VerticalFigures> vertical;
  std::vector<std::string> notes;
};

// The unit noted in an antenna file's free text by a conversion ("Gain     : 17.10 dBi").
std::optional<GainUnit> NotedUnit(const std::vector<std::string>& notes);

// The pattern of a loaded antenna: HORIZONTAL at every degree and, from its own vertical
// section, VERTICAL about the horizon again (the tilt its notes give undone, and given as the
// electrical tilt); GAIN the maximum over both and every row the attenuation below it, so that
// converting back gives the same figures. The directions the vertical figures do not cover lie
// 90 dB below the axis figure. With no section of its own, `vertical_from` (another file's
// section) is used, each row below that section's own maximum. GAIN is in the noted unit, or
// in `unit` (the unit of the figures) where the file notes none; with neither, it is marked as
// given without a unit. The make, frequency, tilt, widths, front-to-back ratio, polarisation
// and comments noted by a conversion come back as header lines.
PatternConversion MsiFromAntenna(const LoadedAntenna& antenna,
                                 const std::optional<VerticalFigures>& vertical_from,
                                 std::optional<GainUnit> unit, const std::string& source_name);

}  // namespace lobemap
