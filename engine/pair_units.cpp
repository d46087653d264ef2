/*
 * Settles the unit of two antennas' levels and the dB each antenna needs to reach it.
 * ResolvePairUnits makes the choice and fills a PairUnits, which UnitLine puts into words.
 * ConversionWarning works apart from that result, from the two units its caller passes.
 */
#include "engine/pair_units.h"

#include <cstdio>

namespace lobemap::engine {
namespace {

// The gain of a half-wave dipole over an isotropic radiator: 10 dBd is 12.15 dBi.
constexpr float kDipoleDbi = 2.15f;

float Shift(std::optional<GainUnit> from, std::optional<GainUnit> to) {
  // A file without a stated unit is not shifted: its figures count as being in the target unit
  // already.
  if (!from || !to || *from == *to) return 0;
  return *to == GainUnit::kDbi ? kDipoleDbi : -kDipoleDbi;
}

std::string Stated(const std::string& file, std::optional<GainUnit> stated, float shift) {
  if (!stated) return file + " states no unit";
  std::string s = file + " states " + std::string(GainUnitName(*stated));
  if (shift != 0) s += ", converted";
  return s;
}

}  // namespace

PairUnits ResolvePairUnits(std::optional<GainUnit> stated1, std::optional<GainUnit> stated2,
                           std::optional<GainUnit> wanted) {
  PairUnits u;
  u.stated1 = stated1;
  u.stated2 = stated2;
  // The unit asked for wins, then antenna 1's, then antenna 2's. With dBd and dBi stated and none
  // asked for, levels is dBd, shift1 is 0 and shift2 is -2.15.
  u.levels = wanted ? wanted : stated1 ? stated1 : stated2;
  u.shift1 = Shift(stated1, u.levels);
  u.shift2 = Shift(stated2, u.levels);
  return u;
}

std::string LevelUnitName(std::optional<GainUnit> unit) {
  return unit ? std::string(GainUnitName(*unit)) : std::string("dB");
}

std::string UnitLine(const PairUnits& u, const std::string& file1, const std::string& file2) {
  if (!u.levels) return "Levels in dB: neither antenna file states its unit (dBd or dBi)";
  std::string s = "Levels in " + LevelUnitName(u.levels) + " (" +
                  Stated(file1, u.stated1, u.shift1) + "; " + Stated(file2, u.stated2, u.shift2);
  // Also reached when neither file states a unit but one was asked for.
  if (!u.stated1 || !u.stated2) s += "; a file that states none is taken in it";
  return s + ")";
}

std::string ConversionWarning(const std::string& file, GainUnit from, GainUnit to,
                              const std::string& other) {
  if (from == to) return {};
  char shift[16];
  // The plus flag prints the sign of a rise too: "+2.15" towards dBi, "-2.15" towards dBd.
  std::snprintf(shift, sizeof shift, "%+.2f",
                static_cast<double>(to == GainUnit::kDbi ? kDipoleDbi : -kDipoleDbi));
  return file + ": warning: its gains in " + std::string(GainUnitName(from)) + " converted to " +
         std::string(GainUnitName(to)) + (other.empty() ? " as asked" : ", the unit of " + other) +
         " (" + shift + " dB)";
}

}  // namespace lobemap::engine
