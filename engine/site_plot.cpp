/*
 * Turns a site and one of its diagrams into the plot writer's input, copying the samples unchanged
 * and building the title block from the site's antennas and settings. The scale, the tilt mark,
 * the second scale and whole_turn keep their defaults, so a caller who needs others sets them on
 * the result.
 */
#include "engine/site_plot.h"

#include "engine/array_report.h"
#include "model/figure_format.h"
#include "model/msi_format.h"

namespace lobemap::engine {
PlotInput SitePlotInput(const SiteFile& file, const Diagram& diagram, PlotKind kind,
                        const std::string& heading, const std::string& what) {
  const ArraySite& site = file.site;
  const std::string unit(GainUnitName(site.unit));
  PlotInput p;
  p.kind = kind;
  p.angles = diagram.angles;
  p.levels = diagram.levels;
  p.unit = unit;
  PlotTitle& t = p.title;
  t.heading = heading.empty() ? file.name : heading;
  t.columns = {"", "file", "name", "gain", "bearing", "tilt", "power", "phase"};
  double total = 0;
  // The total must be complete before the first row, since each row shows its share of it: powers
  // 1 and 3 come to 25 and 75 percent.
  for (const ArrayAntenna& a : site.antennas) total += a.power;
  for (std::size_t i = 0; i < site.antennas.size(); ++i) {
    const ArrayAntenna& a = site.antennas[i];
    // The cells follow the order of t.columns; an antenna past the end of pattern_files gets an
    // empty file cell.
    t.antennas.push_back({std::to_string(i + 1),
                          i < file.pattern_files.size() ? file.pattern_files[i] : std::string(),
                          a.pattern.name, Level(GainIn(a.pattern, site.unit)) + " " + unit,
                          Angle(a.bearing) + kDegree, Angle(a.mechanical_tilt) + kDegree + " down",
                          Percent(100 * a.power / total) + " %",
                          Angle(a.phase) + kDegree + " lag"});
  }
  t.lines.push_back(what);
  t.lines.push_back(
      "Frequency " + PlainNumber(site.frequency_mhz) + " MHz; " +
      (site.method == CombineMethod::kSum ? "sum" : "weighted") + " cuts, " +
      (site.sum == SumConvention::kClassic ? "classic amplitude sum" : "physical sum") +
      "; power shares of the transmitter; levels in " + unit +
      (site.sum == SumConvention::kPhysical && site.normalise == Normalisation::kPower
           ? " normalised to the radiated power"
           : " as the pattern product"));
  return p;
}

}  // namespace lobemap::engine
