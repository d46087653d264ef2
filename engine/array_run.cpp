#include "engine/array_run.h"

#include <cstdio>

#include "engine/array_report.h"
#include "engine/site_plot.h"
#include "model/array_msi.h"
#include "model/figure_format.h"
#include "model/msi_format.h"
#include "model/msi_writer.h"

namespace lobemap::engine {
namespace {

std::string DiagramCsvText(const Diagram& d, const char* angle_name, const std::string& unit) {
  std::string s = std::string(angle_name) + ",level_" + unit + "\n";
  for (std::size_t i = 0; i < d.levels.size(); ++i) {
    s += Angle(d.angles[i]) + "," + Level(d.levels[i]) + "\n";
  }
  return s;
}

std::string DiagramTable(const Diagram& d, const char* angle_name, const std::string& unit) {
  std::string s = "  " + std::string(angle_name) + "    level " + unit + "\n";
  for (std::size_t i = 0; i < d.levels.size(); ++i) {
    char row[64];
    std::snprintf(row, sizeof row, "  %7s  %10s\n", Angle(d.angles[i]).c_str(),
                  Level(d.levels[i]).c_str());
    s += row;
  }
  return s;
}

}  // namespace

ArrayRun::ArrayRun(const SiteFile& site_file, const ArraySite& site,
                   const ArrayRunSettings& settings)
    : file(site_file),
      name(site_file.name),
      unit(GainUnitName(site.unit)),
      elevation(settings.elevation),
      array(site),
      analysis(AnalyseArray(array, settings.elevation, settings.step, settings.bearing,
                            settings.threads)) {
  file.site = site;
  const std::string method = site.method == CombineMethod::kSum ? "sum" : "weighted";
  const std::string sum = site.sum == SumConvention::kClassic ? "classic" : "physical";
  header = name + ": " + std::to_string(site.antennas.size()) + " antenna" +
           (site.antennas.size() == 1 ? "" : "s") + ", " + PlainNumber(site.frequency_mhz) +
           " MHz, " + method + " cuts, " + sum + " sum, levels in " + unit;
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
  if (table) s += DiagramTable(run.analysis.vertical, "angle  ", run.unit);
  return s;
}

std::string HorizontalCsv(const ArrayRun& run) {
  return DiagramCsvText(run.analysis.horizontal, "bearing_deg", run.unit);
}

std::string VerticalCsv(const ArrayRun& run) {
  return DiagramCsvText(run.analysis.vertical, "angle_deg", run.unit);
}

std::string HorizontalSvg(const ArrayRun& run, const PlotStyle& style, const std::string& heading) {
  PlotInput plot = SitePlotInput(run.file, run.analysis.horizontal, PlotKind::kHorizontal, heading,
                                 run.horizontal_title);
  ApplyStyle(style, plot);
  return PlotSvg(plot);
}

std::string VerticalSvg(const ArrayRun& run, const PlotStyle& style, const std::string& heading) {
  PlotInput plot = SitePlotInput(run.file, run.analysis.vertical, PlotKind::kVerticalPolar, heading,
                                 run.vertical_title);
  ApplyStyle(style, plot);
  return PlotSvg(plot);
}

std::string ArrayMsiText(const ArrayRun& run) {
  return FormatMsi(ArrayAsMsi(run.array, run.name));
}

}  // namespace lobemap::engine
