/*
 * Formats a finished array run as a text report, CSV tables, SVG plots and a pattern file. The
 * ArrayRun constructor builds the array and analyses it once; the report, the diagram CSVs and the
 * plots then read that same analysis, so they describe the same two diagrams. ErpSite decides for
 * the diagram CSVs and the plots whether radiated power is added, a null pointer meaning no. The
 * grid functions stand apart: they take an array and axes, and each row is computed when it is
 * asked for.
 */
#include "engine/array_run.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "engine/array_report.h"
#include "engine/site_plot.h"
#include "model/array_msi.h"
#include "model/figure_format.h"
#include "model/msi_format.h"
#include "model/msi_writer.h"
#include "model/radiated_power.h"
#include "model/relative_field.h"
#include "model/vertical_figures.h"

namespace lobemap::engine {
namespace {

// bearing_deg (or angle_deg) and the level; with ERP its dBW and kW in two more columns.
std::string DiagramCsvText(const Diagram& d, const char* angle_name, const std::string& unit,
                           const ArraySite* erp) {
  std::string s = std::string(angle_name) + ",level_" + unit;
  const std::string name = erp ? RadiatedPowerName(erp->unit) : "";
  if (erp) s += "," + name + "_dBW," + name + "_kW";
  s += "\n";
  for (std::size_t i = 0; i < d.levels.size(); ++i) {
    s += Angle(d.angles[i]) + "," + CsvLevelCell(d.levels[i]);
    if (erp) {
      const std::optional<double> dbw = RadiatedPowerDbw(*erp, d.levels[i]);
      s += ',';
      // Without a power this comma still separates two empty cells, so the row keeps the heading's
      // four fields: angle 12.0 with neither level nor power gives "12.0,,,".
      s += dbw ? Level(*dbw) + "," + ShortNumber(DbwToKw(*dbw)) : std::string(",");
    }
    s += "\n";
  }
  return s;
}

std::string DiagramTable(const Diagram& d, const char* angle_name, const std::string& unit) {
  std::string s = "  " + std::string(angle_name) + "    level " + unit + "\n";
  for (std::size_t i = 0; i < d.levels.size(); ++i) {
    // A row normally takes 22 characters with its newline; snprintf would cut a longer one at 63
    // and lose the newline.
    char row[64];
    std::snprintf(row, sizeof row, "  %7s  %10s\n", Angle(d.angles[i]).c_str(),
                  Level(d.levels[i]).c_str());
    s += row;
  }
  return s;
}

std::string RelativeFieldText(const Diagram& horizontal) {
  std::string s = "  RMS relative field     " + Thousandths(RmsOf(RelativeField(horizontal))) +
                  " (horizontal, E / Emax)\n";
  const std::optional<double> circularity = Circularity(horizontal);
  s += "  circularity            " +
       (circularity ? Level(*circularity) + " dB (maximum minus minimum)"
                    : std::string("none (not within 10 dB all round)")) +
       "\n";
  return s;
}

// The pointer is borrowed from the run's array, so it must not outlive the run.
const ArraySite* ErpSite(const ArrayRun& run) {
  return run.erp ? &run.array.site() : nullptr;
}

}  // namespace

// Members are initialised in the order the struct declares them, not the order written here:
// `analysis` reads `array`, so `array` must stay declared before it.
ArrayRun::ArrayRun(const SiteFile& site_file, const ArraySite& site,
                   const ArrayRunSettings& settings)
    : file(site_file),
      name(site_file.name),
      unit(GainUnitName(site.unit)),
      elevation(settings.elevation),
      erp(settings.erp),
      array(site),
      analysis(AnalyseArray(array, settings.elevation, settings.step, settings.bearing,
                            settings.threads, settings.fb_sector)) {
  // The copied file still holds its own site; replacing it makes the plots, which start from
  // `file`, show the unit and sum the array was computed with.
  file.site = site;
  const std::string method = site.method == CombineMethod::kSum ? "sum" : "weighted";
  const std::string sum = site.sum == SumConvention::kClassic ? "classic" : "physical";
  header = name + ": " + std::to_string(site.antennas.size()) + " antenna" +
           (site.antennas.size() == 1 ? "" : "s") + ", " + PlainNumber(site.frequency_mhz) +
           " MHz, " + method + " cuts, " + sum + " sum, levels in " + unit;
  // Step and bearing come from the analysis, not the settings: the bearing setting may be empty,
  // and the analysis holds the one used.
  horizontal_title = "Horizontal diagram at elevation " + Angle(settings.elevation) + kDegree +
                     ", step " + Angle(analysis.horizontal.step) + kDegree;
  vertical_title = "Vertical diagram at bearing " + Angle(analysis.vertical_bearing) + kDegree +
                   " (0 horizon, 90 down, 180 behind), step " + Angle(analysis.vertical.step) +
                   kDegree;
}

std::string ArrayReportText(const ArrayRun& run, bool table) {
  std::string s = run.header + "\n" + run.horizontal_title + "\n" +
                  FiguresText(run.analysis.horizontal_figures, run.unit, "bearing");
  if (table) s += DiagramTable(run.analysis.horizontal, "bearing", run.unit);
  s += run.vertical_title + "\n" + FiguresText(run.analysis.vertical_figures, run.unit, "angle");
  // The two trailing blanks bring "angle" to the seven characters of "bearing", the width of the
  // table's first column.
  if (table) s += DiagramTable(run.analysis.vertical, "angle  ", run.unit);
  const DiagramFigures& hf = run.analysis.horizontal_figures;
  s += "Filing figures\n" + RelativeFieldText(run.analysis.horizontal) +
       VerticalFiguresText(VerticalFiguresOf(run.analysis.vertical));
  if (run.erp) s += RadiatedPowerText(run.array.site(), hf);
  // Either cut may hold the higher level: with 12.10 horizontally and 12.60 vertically, 12.60 is
  // passed on.
  s += PowerText(run.array, std::max(hf.max_level, run.analysis.vertical_figures.max_level));
  return s;
}

std::string HorizontalCsv(const ArrayRun& run) {
  return DiagramCsvText(run.analysis.horizontal, "bearing_deg", run.unit, ErpSite(run));
}

std::string VerticalCsv(const ArrayRun& run) {
  return DiagramCsvText(run.analysis.vertical, "angle_deg", run.unit, ErpSite(run));
}

std::string RelativeFieldCsv(const ArrayRun& run) {
  std::string s = "diagram,angle_deg,relative_field\n";
  // Spelling out the first pair fixes the list's element type, which the second entry's bare
  // braces could not. The pointers avoid copying the diagrams.
  for (const auto& [name, d] :
       {std::pair{"horizontal", &run.analysis.horizontal}, {"vertical", &run.analysis.vertical}}) {
    // Each diagram goes in alone, so its values are relative to its own maximum, not to one shared
    // by both.
    const std::vector<double> e = RelativeField(*d);
    for (std::size_t i = 0; i < e.size(); ++i) {
      s += std::string(name) + "," + Angle(d->angles[i]) + "," + Thousandths(e[i]) + "\n";
    }
  }
  return s;
}

std::string GridCsvHeading(const GridAxes& axes, const std::string& unit) {
  std::string s = "elevation_deg\\bearing_deg (level " + unit + ")";
  for (double b : axes.bearings) (s += ',') += Angle(b);
  return s + "\n";
}

// `row` must be below the number of elevations; it is not checked here. Nothing is kept between
// calls, so writing the rows in order is up to the caller.
std::string GridCsvRow(const Array& array, const GridAxes& axes, std::size_t row) {
  std::vector<double> levels;
  GridRow(array, axes, row, levels);
  std::string s = Angle(axes.elevations[row]);
  for (double level : levels) (s += ',') += CsvLevelCell(level);
  return s + "\n";
}

namespace {

// With ERP the rings also carry the radiated power: the level plus the transmitter's dBW less
// the site's loss, in dBW of ERP (levels in dBd) or EIRP (dBi).
void AddErpScale(const ArrayRun& run, PlotInput& plot) {
  const ArraySite* site = ErpSite(run);
  if (site == nullptr) return;
  // Asking for the power at level 0 leaves just the constant between the two scales: with an
  // offset of 10 dBW, the ring at level 12 reads 22 dBW.
  const std::optional<double> offset = RadiatedPowerDbw(*site, 0);
  if (!offset) return;
  plot.second_scale = SecondScale{*offset, std::string("dBW ") + RadiatedPowerName(site->unit)};
}

// One of the run's diagrams drawn in the style asked for, with the ERP scale where there is one.
std::string DiagramSvg(const ArrayRun& run, const Diagram& diagram, PlotKind kind,
                       const std::string& what, const PlotStyle& style,
                       const std::string& heading) {
  PlotInput plot = SitePlotInput(run.file, diagram, kind, heading, what);
  ApplyStyle(style, plot);
  // Added after the style, so the run's second scale stands whatever the style has set.
  AddErpScale(run, plot);
  return PlotSvg(plot);
}

}  // namespace

std::string HorizontalSvg(const ArrayRun& run, const PlotStyle& style, const std::string& heading) {
  return DiagramSvg(run, run.analysis.horizontal, PlotKind::kHorizontal, run.horizontal_title,
                    style, heading);
}

std::string VerticalSvg(const ArrayRun& run, const PlotStyle& style, const std::string& heading) {
  return DiagramSvg(run, run.analysis.vertical, PlotKind::kVerticalPolar, run.vertical_title, style,
                    heading);
}

// Works from the array and the name alone, so the run's elevation, step and bearing settings do
// not affect the pattern file.
std::string ArrayMsiText(const ArrayRun& run) {
  return FormatMsi(ArrayAsMsi(run.array, run.name));
}

}  // namespace lobemap::engine
