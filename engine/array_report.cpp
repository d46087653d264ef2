/*
 * Writes a site's diagram figures, power balance and radiated power as lines of report text. Each
 * function returns its text and prints nothing, and optional figures become a "none" line or are
 * left out. Ratios of power are turned into dB here, with -inf for a ratio of zero.
 */
#include "engine/array_report.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "model/radiated_power.h"

namespace lobemap::engine {

// `where` is the word put before the angles of the maximum and the null.
std::string FiguresText(const DiagramFigures& f, const std::string& unit, const char* where) {
  std::string s;
  s += "  maximum                " + Level(f.max_level) + " " + unit + " at " + where + " " +
       Angle(f.max_angle) + kDegree + "\n";
  s += "  deepest null           " + Level(f.null_level) + " " + unit + " at " + where + " " +
       Angle(f.null_angle) + kDegree + "\n";
  s += "  half-power beam width  " +
       (f.beam_width ? Angle(*f.beam_width) + kDegree
                     : std::string("none (within 3 dB all round)")) +
       "\n";
  s += "  front-to-back ratio    " + Level(f.front_to_back) + " dB";
  // The sector is a full width centred on the back, so half of it is printed: 60 reads as "within
  // 30".
  if (f.front_to_back_sector > 0) {
    s += " (the maximum over the highest level within " + Angle(f.front_to_back_sector / 2) +
         kDegree + " of the back)";
  } else {
    s += " (the maximum over the level opposite it)";
  }
  return s + "\n";
}

// An infinite or undefined level gives an empty cell, so the column holds numbers only.
std::string CsvLevelCell(double level) {
  return std::isfinite(level) ? Level(level) : std::string();
}

namespace {

// A ratio of 0 or below gives -inf instead of a NaN or an error; a ratio of 2 gives 3.01.
double Db(double ratio) {
  return ratio > 0 ? 10 * std::log10(ratio) : -std::numeric_limits<double>::infinity();
}

// A level as Level() writes it, a figure that rounds to zero as "0.00", never "-0.00".
std::string Figure(double level) {
  return Level(std::fabs(level) < 0.005 ? 0.0 : level);
}

// A depression as "6.0° down" or "4.0° up".
std::string DownOrUp(double depression) {
  // The horizon itself, depression 0, reads as down.
  return Angle(std::fabs(depression)) + kDegree + (depression < 0 ? " up" : " down");
}

}  // namespace

std::string PowerText(const Array& array, double max_level) {
  const ArraySite& site = array.site();
  const PowerBalance& p = array.power();
  const std::string unit(GainUnitName(site.unit));
  // dBd over dBi: the means are power ratios over the site's unit.
  const double to_dbi = site.unit == GainUnit::kDbd ? 2.15 : 0;
  std::string s;
  if (p.applied) {
    s += "Levels normalised to the radiated power (normalise = \"power\"): the pattern product "
         "shifted by " +
         Figure(Db(p.scale)) + " dB\n";
  } else if (site.sum == SumConvention::kClassic) {
    s += "Levels by the classic sum, not normalised to the radiated power\n";
  } else {
    // The shift that normalising would bring is the ratio of the two means: 0.5 over 1.0 is -3.01
    // dB.
    s += "Levels are the pattern product, not normalised (normalise = \"none\"): the power "
         "normalisation would shift them by " +
         Figure(Db(p.product_mean > 0 ? p.own_mean / p.product_mean : 0)) + " dB\n";
  }
  if (site.sum == SumConvention::kPhysical) {
    // Directivity is the maximum over the sphere's mean. The mean takes the same scale as the
    // levels, so the figure does not depend on normalisation: a maximum of 15 with a scaled mean
    // of 2 gives 11.99 dBi.
    s += "  array directivity      " + Figure(max_level - Db(p.scale * p.product_mean)) +
         " dBi at the diagrams' maximum (sphere grid " + std::to_string(p.elevation_nodes) + " x " +
         std::to_string(p.bearing_nodes) + ")\n";
  }
  for (std::size_t i = 0; i < site.antennas.size(); ++i) {
    const ArrayAntenna& a = site.antennas[i];
    const double gain = GainIn(a.pattern, site.unit) - a.loss_db;
    // antenna_means runs parallel to the site's antennas. Gain less mean is free of the unit, but
    // the mean alone is not and needs to_dbi: in dBd, a gain of 10 and a mean of -1.5 give a
    // directivity of 11.50 dBi and a sphere mean of 0.65 dBi.
    const double mean = Db(p.antenna_means[i]);
    s += "  antenna " + std::to_string(i + 1) + " (" + a.pattern.name + "): GAIN " +
         Figure(GainIn(a.pattern, site.unit)) + " " + unit +
         (a.loss_db != 0 ? ", loss " + Figure(a.loss_db) + " dB" : std::string()) +
         "; its reconstruction's directivity " + Figure(gain - mean) + " dBi, sphere mean " +
         Figure(mean + to_dbi) + " dBi\n";
  }
  return s;
}

std::string VerticalFiguresText(const VerticalBeamFigures& v) {
  std::string s;
  s += "  beam tilt              " + DownOrUp(v.beam_tilt) + " (the peak between samples)\n";
  s += "  first null below beam  ";
  // The angle stands for all three figures of the null: depth and fill must be set whenever it is.
  if (v.null_angle) {
    s += Level(*v.null_depth_db) + " dB below the maximum at " + DownOrUp(*v.null_angle) + "\n";
    s += "  null fill              " + Percent(*v.null_fill_percent) + " % of the maximum field\n";
  } else {
    s += "none (the level falls all the way down)\n";
  }
  s += "  upper side lobe        ";
  // The side lobe's angle must be set whenever its level is.
  if (v.upper_side_lobe_db) {
    s += Level(*v.upper_side_lobe_db) + " dB below the maximum at " +
         DownOrUp(*v.upper_side_lobe_angle) + " (above the beam's upper first null)\n";
  } else {
    s += "none (no null above the beam)\n";
  }
  return s;
}

std::string RadiatedPowerText(const ArraySite& site, const DiagramFigures& horizontal) {
  // Without a transmitter power there is nothing to radiate, and the empty text adds no lines to
  // the report.
  if (!site.transmitter_power_w) return {};
  const std::string name = RadiatedPowerName(site.unit);
  const double tx = *site.transmitter_power_w;
  std::string s = name + " (" +
                  (site.unit == GainUnit::kDbi ? "over isotropic, from dBi"
                                               : "over a half-wave dipole, from dBd") +
                  " levels): transmitter " + ShortNumber(tx) + " W (" + Level(10 * std::log10(tx)) +
                  " dBW), loss " + Level(site.loss_db) + " dB\n";
  // Where no power can be given for the maximum, the heading stands alone. 30 dBW is 1 kW.
  if (const std::optional<double> top = RadiatedPowerDbw(site, horizontal.max_level)) {
    s += "  at the maximum         " + Level(*top) + " dBW (" + ShortNumber(DbwToKw(*top)) +
         " kW) at bearing " + Angle(horizontal.max_angle) + kDegree + "\n";
  }
  return s;
}

}  // namespace lobemap::engine
