#pragma once
// What lobemap-array computes of a site and the texts it writes: the report, the diagrams as
// CSV and SVG, the array as a pattern file. The tool and the web designer both use these, so
// that a site gives the same bytes in either.

#include <cstddef>
#include <optional>
#include <string>

#include "engine/array_site_file.h"
#include "engine/plot_svg.h"
#include "model/array_diagram.h"
#include "model/array_site.h"

namespace lobemap::engine {

struct ArrayRunSettings {
  double elevation = 0;           // of the horizontal diagram, degrees above the horizon
  double step = 1;                // of both diagrams, degrees
  std::optional<double> bearing;  // of the vertical diagram; none: the horizontal maximum's
  unsigned threads = 1;           // the diagrams' directions spread over this many
  double fb_sector = 0;           // degrees either side of the back; 0: the back alone
  bool erp = false;               // ERP or EIRP in the report and CSVs (needs a transmitter)
};

// The array of a site with both diagrams, their figures and the report's heading lines.
// Throws ArraySiteError for a site the array cannot be built from or a step it refuses.
struct ArrayRun {
  // `site`: the file's site as the run computes it (its unit or sum changed by options).
  ArrayRun(const SiteFile& site_file, const ArraySite& site, const ArrayRunSettings& settings);

  SiteFile file;  // with `site` in it
  std::string name;
  std::string unit;  // "dBd" or "dBi"
  double elevation = 0;
  bool erp = false;
  Array array;
  ArrayAnalysis analysis;
  std::string header;            // "NAME: 2 antennas, 900 MHz, weighted cuts, ..."
  std::string horizontal_title;  // "Horizontal diagram at elevation 0.0°, step 1.0°"
  std::string vertical_title;
};

// The report as lobemap-array prints it; with `table` both diagrams follow their figures.
std::string ArrayReportText(const ArrayRun& run, bool table);
// `bearing_deg,level_dBd` and `angle_deg,level_dBd` rows under their heading, cells empty
// where a level has no finite value; with ERP its dBW and kW in two more columns.
std::string HorizontalCsv(const ArrayRun& run);
std::string VerticalCsv(const ArrayRun& run);
// Both diagrams as E / Emax to three decimals: diagram,angle_deg,relative_field.
std::string RelativeFieldCsv(const ArrayRun& run);
// The levels at every bearing x elevation (GridAxesOf) as CSV, a row at a time so that a grid
// can be written as its rows are done: the heading over the bearings, then the row at
// axes.elevations[row], cells empty where a level has no finite value.
std::string GridCsvHeading(const GridAxes& axes, const std::string& unit);
std::string GridCsvRow(const Array& array, const GridAxes& axes, std::size_t row);
// The diagrams drawn by the plot writer with the site's title block; `heading` the plots' title
// (empty: the site's name).
std::string HorizontalSvg(const ArrayRun& run, const PlotStyle& style, const std::string& heading);
std::string VerticalSvg(const ArrayRun& run, const PlotStyle& style, const std::string& heading);
// The array as one antenna's pattern file (.msi).
std::string ArrayMsiText(const ArrayRun& run);

}  // namespace lobemap::engine
