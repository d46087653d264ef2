// The plot writer's pictures: for a table of diagrams, no label overprints another, every label
// lies inside the picture, the maximum's marker stands at its bearing, and the scale fits.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>

#include "engine/array_site_file.h"
#include "engine/plot_svg.h"
#include "engine/site_plot.h"
#include "model/array_diagram.h"
#include "support/svg_reading.h"

namespace lobemap::engine {
namespace {

using lobemap::testing::ExpectLegible;
using lobemap::testing::SvgAttribute;
using lobemap::testing::SvgCircleOf;
using lobemap::testing::SvgElementsOf;
using lobemap::testing::SvgLabels;
using lobemap::testing::SvgTextOf;

constexpr double kInf = std::numeric_limits<double>::infinity();

double Radians(double degrees) {
  return degrees * std::numbers::pi / 180;
}

// A horizontal diagram sampled every `step` degrees from a level function of the bearing.
PlotInput Horizontal(const std::function<double(double)>& level, double step = 1) {
  PlotInput p;
  p.unit = "dBi";
  for (double b = 0; b < 360 - 1e-9; b += step) {
    p.angles.push_back(b);
    p.levels.push_back(level(b));
  }
  p.title.heading = "Test site";
  p.title.columns = {"", "file", "name", "gain"};
  p.title.antennas = {{"1", "panel.msi", "ACME Panel 65/17", "17.10 dBi"}};
  p.title.lines = {"Frequency 875 MHz; weighted cuts, physical sum"};
  return p;
}

// A panel's beam: `gain` at `centre`, the cosine power giving a beam width near `width`,
// held no lower than `floor` dB below the gain.
std::function<double(double)> Panel(double gain, double centre, double width, double floor) {
  return [=](double b) {
    const double off = Radians(std::remainder(b - centre, 360.0)) / 2;
    const double n = std::log(0.5) / std::log(std::cos(Radians(width) / 4)) / 2;
    const double c = std::pow(std::fabs(std::cos(off)), 2 * n);
    return gain + std::max(10 * std::log10(std::max(c, 1e-30)), -floor);
  };
}

// The same diagram from the files the tests share: four panels, their horizontal diagram or
// the vertical one through the maximum.
PlotInput FourPanels(PlotKind kind) {
  const SiteFile file = ReadSiteFile(std::string(LOBEMAP_FIXTURES) + "/array/four_panels.toml", {});
  const Array array(file.site);
  const ArrayAnalysis a = AnalyseArray(array, 0, 1);
  const bool horizontal = kind == PlotKind::kHorizontal;
  return SitePlotInput(
      file, horizontal ? a.horizontal : a.vertical, kind, "",
      horizontal ? "Horizontal diagram at elevation 0.0°" : "Vertical diagram at bearing 0.0°");
}

struct PlotCase {
  const char* name;
  std::function<PlotInput()> make;
};

void PrintTo(const PlotCase& c, std::ostream* os) {
  *os << c.name;
}

const PlotCase kCases[] = {
    {"Omni",
     [] { return Horizontal([](double b) { return 10 + 0.4 * std::sin(Radians(3 * b)); }); }},
    {"NarrowPanel", [] { return Horizontal(Panel(18.5, 45, 30, 45)); }},
    {"Cardioid",
     [] {
       return Horizontal([](double b) {
         const double f = (1 + std::cos(Radians(b - 120))) / 2;
         return f == 0 ? -kInf : 10 + 20 * std::log10(f);
       });
     }},
    {"MaxAt0", [] { return Horizontal(Panel(12, 0, 65, 25)); }},
    {"MaxAt90", [] { return Horizontal(Panel(12, 90, 65, 25)); }},
    {"MaxAt180", [] { return Horizontal(Panel(12, 180, 65, 25)); }},
    {"MaxAt359_5", [] { return Horizontal(Panel(12, 359.5, 65, 25), 0.5); }},
    {"NullBelowRange",
     [] {
       return Horizontal([](double b) { return b == 89 ? -31.8 : Panel(8.2, 270, 90, 30)(b); });
     }},
    {"ExactNull", [] { return Horizontal([](double b) { return b == 200 ? -kInf : 3.0; }); }},
    {"RelativeField",
     [] {
       PlotInput p = Horizontal(Panel(18.5, 45, 30, 45));
       p.scale = PlotScale::kRelativeField;
       return p;
     }},
    {"ClassicOrientation",
     [] {
       PlotInput p = Horizontal(Panel(13.6, 330, 65, 20));
       p.classic_orientation = true;
       return p;
     }},
    {"SecondScale",
     [] {
       PlotInput p = Horizontal(Panel(15, 200, 65, 30));
       p.second_scale = SecondScale{32.1, "dBW ERP"};
       return p;
     }},
    {"FourPanels", [] { return FourPanels(PlotKind::kHorizontal); }},
    {"FourPanelsVertical", [] { return FourPanels(PlotKind::kVerticalPolar); }},
    {"FourPanelsVerticalRectangular", [] { return FourPanels(PlotKind::kVerticalRectangular); }},
    {"OmniVertical",
     [] {
       PlotInput p = Horizontal([](double a) {
         return 2.15 + 10 * std::log10(std::max(std::pow(std::cos(Radians(a)), 2), 1e-12));
       });
       p.kind = PlotKind::kVerticalPolar;
       return p;
     }},
};

class PlotSvgCases : public ::testing::TestWithParam<PlotCase> {};

TEST_P(PlotSvgCases, LabelsNeverOverprintAndTheMaximumStandsAtItsBearing) {
  const PlotInput plot = GetParam().make();
  const std::string svg = PlotSvg(plot);
  ExpectLegible(svg, GetParam().name);
  for (const char* css :
       {"curve", "ring", "ring-label", "direction-label", "max-marker", "title"}) {
    EXPECT_FALSE(SvgElementsOf(svg, css).empty()) << css;
  }
  // No figure written as -inf or -0.
  for (const auto& label : SvgLabels(svg)) {
    EXPECT_EQ(label.text.find("inf"), std::string::npos) << label.text;
    EXPECT_EQ(label.text.find("-0 "), std::string::npos) << label.text;
    EXPECT_EQ(label.text.find("-0.00 "), std::string::npos) << label.text;
  }
  EXPECT_NE(SvgTextOf(svg, "title", "lobemap "), "");
  // The first maximum of the samples, found here on its own.
  std::size_t max = 0;
  for (std::size_t i = 1; i < plot.levels.size(); ++i) {
    if (plot.levels[i] > plot.levels[max]) max = i;
  }
  const auto [mx, my] = SvgCircleOf(svg, "max-marker");
  if (plot.kind == PlotKind::kVerticalRectangular) {
    // Elevation -90 to 90 along the grid's width: the maximum lies where its elevation does.
    const double a = plot.angles[max];
    const double elevation = a <= 90 ? -a : a >= 270 ? 360 - a : a - 180;
    const std::vector<std::size_t> grid = SvgElementsOf(svg, "grid");
    const double left = std::stod(SvgAttribute(svg, grid.front(), "x1"));
    const double right = std::stod(SvgAttribute(svg, grid[18], "x1"));
    EXPECT_NEAR(mx, left + (elevation + 90) / 180 * (right - left), 0.02);
    return;
  }
  // The rings are centred on the plot's centre.
  const std::size_t ring = SvgElementsOf(svg, "ring").front();
  const double cx = std::stod(SvgAttribute(svg, ring, "cx"));
  const double cy = std::stod(SvgAttribute(svg, ring, "cy"));
  double drawn = 0;
  if (plot.kind == PlotKind::kHorizontal && !plot.classic_orientation) {
    drawn = std::atan2(mx - cx, cy - my) * 180 / std::numbers::pi;  // clockwise from up
  } else {
    drawn = std::atan2(my - cy, mx - cx) * 180 / std::numbers::pi;  // clockwise from the right
  }
  EXPECT_NEAR(std::remainder(drawn - plot.angles[max], 360.0), 0, 0.05);
  if (plot.kind == PlotKind::kHorizontal && plot.scale == PlotScale::kDb) {
    // The outer ring: the first ring, the first multiple of the ring step at or above the
    // maximum (10 dB; 5 for a ripple under 10 dB).
    const double outer = std::stod(SvgAttribute(svg, ring, "r"));
    EXPECT_NEAR(std::hypot(mx - cx, my - cy), outer, outer * 0.27);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PlotSvgCases, ::testing::ValuesIn(kCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// The marks say what they mark: a null below the range on the innermost ring at its bearing,
// labelled with the range's end; the beam width of a 30 degree panel; the front-to-back pair.
TEST(PlotSvg, MarksCarryTheirFigures) {
  PlotInput below =
      Horizontal([](double b) { return b == 89 ? -31.8 : Panel(8.2, 270, 90, 30)(b); });
  std::string svg = PlotSvg(below);
  // Maximum 8.2 dBi: the outer ring 10 dBi, the innermost 40 dB below it.
  EXPECT_NE(SvgTextOf(svg, "ring-label", "10 dBi"), "");
  EXPECT_NE(SvgTextOf(svg, "ring-label", "-30 dBi"), "");
  EXPECT_EQ(SvgTextOf(svg, "null-marker", "null"), "null < -30 dBi at 89.0°");
  const auto [nx, ny] = SvgCircleOf(svg, "null-marker");
  const std::size_t ring = SvgElementsOf(svg, "ring").back();  // the innermost
  const double cx = std::stod(SvgAttribute(svg, ring, "cx"));
  const double cy = std::stod(SvgAttribute(svg, ring, "cy"));
  EXPECT_NEAR(std::hypot(nx - cx, ny - cy), std::stod(SvgAttribute(svg, ring, "r")), 0.02);
  EXPECT_NEAR(std::atan2(nx - cx, cy - ny) * 180 / std::numbers::pi, 89, 0.05);

  const PlotInput panel = Horizontal(Panel(18.5, 45, 30, 45));
  const PlotFigures f = FiguresOfPlot(panel);
  // Panel(): cos^2n of half the angle falls to one half 15 degrees either side of the centre.
  ASSERT_TRUE(f.beam_width);
  EXPECT_NEAR(*f.beam_width, 30, 0.3);
  EXPECT_NEAR(*f.beam_first, 30, 0.2);
  ASSERT_TRUE(f.back_level);
  EXPECT_NEAR(*f.back_angle, 225, 1e-9);
  EXPECT_DOUBLE_EQ(*f.back_level, 18.5 - 45);
  svg = PlotSvg(panel);
  EXPECT_NE(SvgTextOf(svg, "beamwidth", "3 dB beam width "), "");
  EXPECT_EQ(SvgTextOf(svg, "front-to-back"), "F/B 45.00 dB");
  EXPECT_EQ(SvgTextOf(svg, "max-marker"), "max 18.50 dBi at 45.0°");
  // 18.5 dBi: the outer ring at 20.
  EXPECT_NE(SvgTextOf(svg, "ring-label", "20 dBi"), "");

  // The relative field: rings 0.2 to 1, the maximum on the outer one.
  PlotInput relative = panel;
  relative.scale = PlotScale::kRelativeField;
  svg = PlotSvg(relative);
  EXPECT_NE(SvgTextOf(svg, "ring-label", "1.0 E/Emax"), "");
  EXPECT_NE(SvgTextOf(svg, "ring-label", "0.2 E/Emax"), "");

  // The classic orientation says so, and labels the maximum with the classic azimuth.
  PlotInput classic = panel;
  classic.classic_orientation = true;
  svg = PlotSvg(classic);
  EXPECT_EQ(SvgTextOf(svg, "max-marker"), "max 18.50 dBi at azimuth 315.0°");
  std::string title;
  for (const auto& l : SvgLabels(svg)) title += (l.css == "title" ? l.text + " " : "");
  EXPECT_NE(title.find("Classic orientation: bearing 0 to the right"), std::string::npos) << title;
}

// Captions keep their blanks and wrap to the picture's width; the heading is the description.
TEST(PlotSvg, TitleBlockWrapsAndKeepsBlanks) {
  PlotInput p = Horizontal(Panel(12, 90, 65, 25));
  p.title.heading = "Site A,  sector 1";
  p.title.lines = {std::string(300, 'x') +
                   " and a long line of words that goes on and on and on "
                   "past the picture's side"};
  const std::string svg = PlotSvg(p);
  ExpectLegible(svg, "long caption");
  EXPECT_NE(svg.find("xml:space=\"preserve\""), std::string::npos);
  EXPECT_NE(SvgTextOf(svg, "title", "Site A,  sector 1"), "");
}

TEST(PlotSvg, RefusesWhatItCannotDraw) {
  PlotInput p = Horizontal([](double) { return 1.0; });
  p.levels.pop_back();
  EXPECT_THROW(PlotSvg(p), std::invalid_argument);
  p = Horizontal([](double) { return -kInf; });
  EXPECT_THROW(PlotSvg(p), std::invalid_argument);
  p = Horizontal([](double) { return 1.0; });
  p.ring_step_db = 50;
  EXPECT_THROW(PlotSvg(p), std::invalid_argument);
}

}  // namespace
}  // namespace lobemap::engine
