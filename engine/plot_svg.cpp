/*
 * Turns sampled levels over angle into a complete SVG picture, polar or rectangular, with a title
 * block under it. PlotSvg finds the figures (maximum, null, beam width), derives the scale and the
 * rings from them, then draws through one Canvas, which gathers the SVG text and records in its
 * Layout which boxes are taken and where the curve runs. A label can avoid just what was recorded
 * before it, so frame, curve and mark symbols come before the mark labels. The title block ends
 * the drawing, since its length sets the picture's height.
 */
#include "engine/plot_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "engine/svg_text.h"
#include "model/figure_format.h"

namespace lobemap::engine {
namespace {

constexpr double kWidth = 680;
constexpr double kMargin = 4;        // no text nearer the picture's edge
constexpr double kHalfPower = 3.01;  // dB: half the power

// Font sizes.
constexpr double kHeadingSize = 15;
constexpr double kLabelSize = 11;
constexpr double kMarkSize = 11.5;
constexpr double kDirectionSize = 12;
constexpr double kTitleSize = 11;
constexpr double kTableSize = 10;

struct Point {
  double x = 0;
  double y = 0;
};

// A figure that rounds to zero is written without its sign ("0.00", not "-0.00").
std::string Unsigned(std::string s) {
  if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

// A ring's or an axis' number in a printf format.
std::string Printf(const char* format, double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, v);
  return Unsigned(buffer);
}

std::string LevelText(double level) {
  return Unsigned(Level(level));
}
std::string AngleText(double angle) {
  return Unsigned(Angle(angle)) + kDegree;
}

// fmod keeps the sign of the dividend: -30 stays -30 and needs a full turn added to give 330,
// while 725 gives 5 at once.
double Wrap360(double a) {
  const double w = std::fmod(a, 360.0);
  return w < 0 ? w + 360 : w;
}

// The signed difference b - a, from -180 to 180 degrees.
double Turn(double a, double b) {
  // From 350 to 10 the wrapped difference is 20; from 10 to 350 it is 340, which becomes -20.
  // Callers can thus step across 0 without a jump. Opposite directions give +180 whichever comes
  // first.
  const double d = Wrap360(b - a);
  return d > 180 ? d - 360 : d;
}

// A vertical angle (0 the horizon ahead, 90 down, 180 the horizon behind, 270 up) as an
// elevation above the horizon, from -90 to 90, ahead or behind.
double Elevation(double angle) {
  // 30 gives -30, 150 also -30 but behind, 200 gives 20, 350 gives 10. The front and the back half
  // share their elevations, so Behind is needed to tell them apart.
  const double a = Wrap360(angle);
  if (a <= 90) return -a;
  if (a < 270) return a - 180;
  return 360 - a;
}
// Exactly 90 and 270 do not count as behind, so the front half keeps both its end points, straight
// down and straight up.
bool Behind(double angle) {
  const double a = Wrap360(angle);
  return a > 90 && a < 270;
}

std::string ElevationText(double angle) {
  const double e = Elevation(angle);
  std::string s = (e > 0.05 ? "+" : "") + AngleText(e);
  return s + (Behind(angle) ? " behind" : "");
}

// --- what is placed where ------------------------------------------------------------------

// The boxes already taken, the curve's points and the room labels may use.
class Layout {
 public:
  explicit Layout(Box room) : room_(room) {}
  void Take(const Box& b) { taken_.push_back(b); }
  // Keeps the line as points at most 3 units apart, so that a line crossing a text leaves points
  // inside its box even when both ends lie far outside. A segment of 10 units is cut in 4. Its end
  // is left to the next segment, the very last point to the line after the loop.
  void AddCurve(const std::vector<Point>& points) {
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      const Point a = points[i];
      const Point b = points[i + 1];
      const double length = std::hypot(b.x - a.x, b.y - a.y);
      const int n = std::max(1, static_cast<int>(std::ceil(length / 3)));
      for (int k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / n;
        curve_.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
      }
    }
    if (!points.empty()) curve_.push_back(points.back());
  }
  bool Free(const Box& b) const {
    if (!Inside(b, room_)) return false;
    const Box g = Grown(b, 1.5);
    return std::none_of(taken_.begin(), taken_.end(), [&](const Box& t) { return Overlap(g, t); });
  }
  // The recorded points lie up to 3 units apart, so the count grows with the length of line under
  // the text, which makes it usable as a cost. Unlike a taken box, the curve does not forbid a
  // spot.
  int CurveHits(const Box& b) const {
    const Box g = Grown(b, 2);
    return static_cast<int>(std::count_if(curve_.begin(), curve_.end(), [&](const Point& p) {
      return p.x >= g.x0 && p.x <= g.x1 && p.y >= g.y0 && p.y <= g.y1;
    }));
  }
  const Box& room() const { return room_; }

 private:
  Box room_;
  std::vector<Box> taken_;
  std::vector<Point> curve_;
};

struct Spot {
  double x = 0;
  double y = 0;
  TextAnchor anchor = TextAnchor::kMiddle;
};

// A text at the first spot where it overlaps nothing and keeps off the curve, else at the free
// spot that crosses the curve least; none when no spot is free.
std::optional<Spot> Choose(const Layout& layout, const std::string& text, double size,
                           const std::vector<Spot>& spots) {
  std::optional<Spot> best;
  int best_hits = std::numeric_limits<int>::max();
  for (const Spot& s : spots) {
    const Box b = TextBox(s.x, s.y, text, size, s.anchor);
    if (!layout.Free(b)) continue;
    // The order of the spots is the order of preference: a spot without hits ends the search, and
    // among equal counts the strict comparison keeps the earlier one.
    const int hits = layout.CurveHits(b);
    if (hits == 0) return s;
    if (hits < best_hits) {
      best_hits = hits;
      best = s;
    }
  }
  return best;
}

// Spots around a point: nearest first, the side away from `away` (the plot's centre) first.
std::vector<Spot> SpotsAround(Point p, Point away, double size) {
  // Gives 8 distances times 24 directions, 192 spots. At a given distance k = 0 is straight out
  // and k = 23 the half turn back, so a near spot on the inner side still comes before a farther
  // one outside.
  std::vector<Spot> spots;
  double out = std::atan2(p.y - away.y, p.x - away.x);
  // This close to the centre the outward direction means nothing, so straight up is used; -pi/2 is
  // up because y grows downwards.
  if (std::hypot(p.y - away.y, p.x - away.x) < 1) out = -std::numbers::pi / 2;
  for (double distance : {9.0, 16.0, 26.0, 40.0, 58.0, 80.0, 110.0, 150.0}) {
    for (int k = 0; k < 24; ++k) {
      // 0, +15, -15, +30, -30, ... degrees from straight out.
      const int steps = (k + 1) / 2;
      const double turn = (k % 2 ? 1.0 : -1.0) * steps * std::numbers::pi / 12;
      const double a = out + turn;
      const double dx = std::cos(a);
      const double dy = std::sin(a);
      const TextAnchor anchor = dx > 0.35    ? TextAnchor::kStart
                                : dx < -0.35 ? TextAnchor::kEnd
                                             : TextAnchor::kMiddle;
      // y is the text's baseline. With size 10, a spot straight above (dy = -1) gets no shift, one
      // beside the point 3 units, which roughly centres the letters, and one straight below 6, so
      // the letters do not reach back up to the point.
      spots.push_back(
          {p.x + distance * dx, p.y + distance * dy + 0.3 * size + 0.3 * size * dy, anchor});
    }
  }
  return spots;
}

// --- the drawing ---------------------------------------------------------------------------

struct Canvas {
  // The elements in drawing order, later ones on top. Code that appends here directly has to tell
  // layout itself what it occupies, as PolarMarks does for the beam width arc.
  std::string body;
  Layout layout;

  // A text placed by Choose, with a thin leader line from `from` when it lands away from it;
  // when no spot is free, the text at the last spot (which the tests would catch).
  void Label(const std::string& text, double size, Point from, Point centre, const char* css,
             const char* colour) {
    const std::vector<Spot> spots = SpotsAround(from, centre, size);
    // With no free spot the text goes to the nearest one straight out, where it may cover
    // something, so a label is drawn in every case.
    const Spot s = Choose(layout, text, size, spots).value_or(spots.front());
    const Box b = TextBox(s.x, s.y, text, size, s.anchor);
    layout.Take(b);
    const Point mid{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
    // The distance is measured to the middle of the box, so a wide text can get a line even at a
    // near spot. The line ends at the box's point closest to `from`, and is written before the
    // text so that the text's white outline lies over it.
    if (std::hypot(mid.x - from.x, mid.y - from.y) > 30) {
      const Point end{std::clamp(from.x, b.x0, b.x1), std::clamp(from.y, b.y0, b.y1)};
      body += "<line class=\"" + std::string(css) + "\" x1=\"" + SvgNumber(from.x) + "\" y1=\"" +
              SvgNumber(from.y) + "\" x2=\"" + SvgNumber(end.x) + "\" y2=\"" + SvgNumber(end.y) +
              "\" stroke=\"" + colour + "\" stroke-width=\"0.6\"/>\n";
    }
    body += SvgText(s.x, s.y, text, size, s.anchor, css,
                    std::string(" fill=\"") + colour + "\" " + kHalo);
  }
  void Text(double x, double y, const std::string& text, double size, TextAnchor anchor,
            const char* css, const std::string& attributes = "") {
    layout.Take(TextBox(x, y, text, size, anchor));
    body += SvgText(x, y, text, size, anchor, css, attributes);
  }
  // A line; a mark's line (`extra` set: dashed) is kept clear of labels as the curve is.
  void Line(Point a, Point b, const char* css, const char* stroke, double width,
            const char* extra = "") {
    // `extra` must not be null; an empty string means a plain line. Grid and ring lines are plain
    // and stay unrecorded: they run across the whole plot, and counting them would leave few spots
    // without a hit.
    if (*extra) layout.AddCurve({a, b});
    body += "<line class=\"" + std::string(css) + "\" x1=\"" + SvgNumber(a.x) + "\" y1=\"" +
            SvgNumber(a.y) + "\" x2=\"" + SvgNumber(b.x) + "\" y2=\"" + SvgNumber(b.y) +
            "\" stroke=\"" + stroke + "\" stroke-width=\"" + SvgNumber(width) + "\"" + extra +
            "/>\n";
  }
  void Marker(Point p, const char* css, const char* colour) {
    body += "<circle class=\"" + std::string(css) + "\" cx=\"" + SvgNumber(p.x) + "\" cy=\"" +
            SvgNumber(p.y) + "\" r=\"4\" fill=\"none\" stroke=\"" + colour +
            "\" stroke-width=\"2\"/>\n";
    layout.Take({p.x - 5, p.y - 5, p.x + 5, p.y + 5});
  }

  // A white outline behind a label, so that lines under it do not blur it.
  static constexpr const char* kHalo =
      "stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\" stroke-linejoin=\"round\"";
};

// The plot's scale: where a level lies between the centre (0) and the outer ring (1).
struct Scale {
  PlotScale kind = PlotScale::kDb;
  double top = 0;     // dB: the outer ring's level
  double bottom = 0;  // dB: the innermost ring's
  double step = 10;   // dB between rings (0.2 of E/Emax for the relative field)
  double max_level = 0;
  double inner = 0.1;  // where the innermost dB ring lies, as a share of the radius

  // On the dB scale top gives 1 and bottom gives inner: with top 10, bottom -30 and inner 0.1, a
  // level of -10 gives 0.1 + 0.9 * 20 / 40 = 0.55. The relative field is a ratio of amplitudes,
  // hence the 20: 6.02 dB under the maximum gives 0.5. The division needs top above bottom, which
  // Check ensures through range_db.
  double Share(double level) const {
    if (kind == PlotScale::kRelativeField) {
      return std::isfinite(level) ? std::pow(10.0, (level - max_level) / 20) : 0.0;
    }
    if (!std::isfinite(level) || level <= bottom) return inner;
    return inner + (1 - inner) * (level - bottom) / (top - bottom);
  }
  bool BelowRange(double level) const {
    return kind == PlotScale::kDb && (!std::isfinite(level) || level < bottom);
  }
};

struct Ring {
  double share = 0;
  std::string label;
};

// The step, not the value, decides the decimals, so the rings of a plot are written alike: a step
// of 10 gives "10" and "0", a step of 2.5 gives "10.0" and "7.5".
std::string RingNumber(double v, double step) {
  return Printf(std::fabs(step - std::round(step)) < 1e-9 ? "%.0f" : "%.1f", v);
}

std::vector<Ring> Rings(const Scale& s, const PlotInput& plot) {
  std::vector<Ring> rings;
  if (s.kind == PlotScale::kRelativeField) {
    for (int k = 1; k <= 5; ++k) {
      const double v = 0.2 * k;
      rings.push_back({v, Printf("%.1f", v) + " E/Emax"});
    }
    return rings;
  }
  // Rounded, not cut, as a quotient of decimals may end just short of a whole number. A range of
  // 40 in steps of 10 gives n = 4 and five rings, top and bottom included.
  const int n = static_cast<int>(std::lround((s.top - s.bottom) / s.step));
  for (int k = 0; k <= n; ++k) {
    const double level = s.top - s.step * k;
    std::string label = RingNumber(level, s.step) + " " + plot.unit;
    if (plot.second_scale) {
      // The second unit differs by a fixed offset, so the same ring carries both numbers. Passing
      // 0.1 as the step forces one decimal, as the offset need not be whole.
      label += " / " + RingNumber(level + plot.second_scale->offset_db, 0.1) + " " +
               plot.second_scale->unit;
    }
    rings.push_back({s.Share(level), label});
  }
  return rings;
}

Scale ScaleOf(const PlotInput& plot, const PlotFigures& f) {
  Scale s;
  s.kind = plot.scale;
  s.max_level = plot.levels[f.max];
  if (plot.scale == PlotScale::kRelativeField) {
    s.step = 0.2;
    return s;
  }
  s.step = plot.ring_step_db;
  if (s.step == 0) {
    // A step of 0 means automatic. The null may be minus infinity, so the span is limited to the
    // plotted range. A maximum of 12.3 over a null of 8 spans 4.3 dB and gets rings every 5 dB; a
    // span of 10 or more gets 10.
    const double low = std::max(plot.levels[f.null], s.max_level - plot.range_db);
    s.step = s.max_level - low < 10 ? 5 : 10;
  }
  // Rounds the maximum up to a whole step: 12.3 with step 10 gives top 20 and, with a range of 40,
  // bottom -20. The 1e-9 keeps a maximum a rounding error above 10 from moving the top to 20.
  s.top = std::ceil(s.max_level / s.step - 1e-9) * s.step;
  s.bottom = s.top - plot.range_db;
  return s;
}

// What the marks say about a level, and about the null when it lies below the range.
std::string MarkLevel(const Scale& s, const PlotInput& plot, double level) {
  // This test comes first, so on the dB scale minus infinity is written as below the lowest ring;
  // the next line catches it on the relative field scale.
  if (s.BelowRange(level)) return "< " + RingNumber(s.bottom, s.step) + " " + plot.unit;
  if (!std::isfinite(level)) return "0 E/Emax";
  return LevelText(level) + " " + plot.unit;
}

// The front-to-back ratio, or what lies behind when the terms cancel there.
std::string BackText(double max, double back) {
  return std::isfinite(back) ? LevelText(max - back) + " dB" : std::string("a null behind");
}

std::string MarkAngle(const PlotInput& plot, double angle) {
  if (plot.kind != PlotKind::kHorizontal) return ElevationText(angle);
  if (plot.classic_orientation) return "azimuth " + AngleText(Wrap360(360 - angle));
  return AngleText(Wrap360(angle));
}

// --- the figures ---------------------------------------------------------------------------

// Where the level first falls below `level` walking from sample m in direction `way` (+1 or
// -1), as degrees turned from sample m; none when it does not within the samples.
std::optional<double> FallTo(const PlotInput& p, std::size_t m, int way, double level) {
  // The level at m must not be below `level`. With rising angles the result is positive for way +1
  // and negative for -1, and FiguresOfPlot relies on these signs when it subtracts the two.
  const std::size_t n = p.levels.size();
  double turned = 0;
  std::size_t at = m;
  // At most n - 1 steps, so on a whole turn the walk ends before it is back at m, and a diagram
  // that nowhere falls that far gives none.
  for (std::size_t k = 1; k < n; ++k) {
    std::size_t next = 0;
    if (way > 0) {
      if (at + 1 >= n && !p.whole_turn) return std::nullopt;
      next = (at + 1) % n;
    } else {
      if (at == 0 && !p.whole_turn) return std::nullopt;
      next = (at + n - 1) % n;
    }
    // Turn makes the step from 359 to 0 count as 1 degree, not -359.
    const double step = Turn(p.angles[at], p.angles[next]);
    const double a = p.levels[at];
    const double b = p.levels[next];
    if (b < level) {
      // A straight line between the samples: from -1 to -5 dB with level -3, t = 2 / 4, half a
      // step. a is not below level here and b is, so a - b is above 0. If b is minus infinity, the
      // crossing is put at the sample before it.
      const double t = std::isfinite(b) ? (a - level) / (a - b) : 0.0;
      return turned + t * step;
    }
    turned += step;
    at = next;
  }
  return std::nullopt;
}

std::optional<double> LevelAt(const PlotInput& p, double angle) {
  // Takes the nearest sample without interpolating; Turn finds 359 close to 0, and of two equally
  // near samples the earlier stays. There is no level without samples, a case Check rules out
  // beforehand.
  std::optional<double> level;
  double nearest = 1e9;
  for (std::size_t i = 0; i < p.angles.size(); ++i) {
    const double d = std::fabs(Turn(p.angles[i], angle));
    if (d < nearest) {
      nearest = d;
      level = p.levels[i];
    }
  }
  return level;
}

void Check(const PlotInput& plot) {
  if (plot.angles.size() != plot.levels.size() || plot.angles.empty()) {
    throw std::invalid_argument("a plot needs as many levels as angles, at least one");
  }
  // A ring step of 0 passes, as it asks ScaleOf to choose. The negated comparisons also reject
  // NaN, which a plain `<= 0` would let through.
  if (!(plot.range_db > 0) || !(plot.ring_step_db >= 0) || plot.ring_step_db > plot.range_db) {
    throw std::invalid_argument(
        "a plot's range and ring step must be above 0, the step within "
        "the range");
  }
}

// --- the title block -----------------------------------------------------------------------

// The antenna table's columns: each as wide as its widest cell, the font smaller where the
// table would not fit, and a cell that would still not fit cut short with an ellipsis.
// The cells of a column cut to `fit` characters, the last of them an ellipsis.
void CutColumn(std::vector<std::vector<std::string>>& rows, std::size_t column, std::size_t fit) {
  for (auto& r : rows) {
    if (column >= r.size() || TextLength(r[column]) <= fit) continue;
    std::string cut;
    std::size_t n = 0;
    for (char ch : r[column]) {
      // Counts characters, not bytes: UTF-8 continuation bytes (10xxxxxx) are copied uncounted, so
      // no character is split. With fit 5, "Antenna" keeps "Ante" and the ellipsis makes five. fit
      // must be at least 1, since fit - 1 is unsigned.
      if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80 && ++n > fit - 1) break;
      cut += ch;
    }
    r[column] = cut + "\xE2\x80\xA6";
  }
}

// y comes in as the baseline of the text above and goes out 4 units under the last row. Without
// antennas not even the column heads are drawn and y stays.
void Table(Canvas& c, const PlotTitle& t, double left, double width, double& y) {
  if (t.antennas.empty()) return;
  std::vector<std::vector<std::string>> rows;
  rows.push_back(t.columns);
  rows.insert(rows.end(), t.antennas.begin(), t.antennas.end());
  std::size_t columns = 0;
  for (const auto& r : rows) columns = std::max(columns, r.size());
  auto widths = [&](double size) {
    std::vector<double> w(columns, 0);
    for (const auto& r : rows) {
      for (std::size_t k = 0; k < r.size(); ++k) w[k] = std::max(w[k], TextWidth(r[k], size));
    }
    return w;
  };
  const double gap = 10;
  double size = kTableSize;
  auto total = [&](const std::vector<double>& w) {
    double sum = gap * static_cast<double>(columns - 1);
    for (double v : w) sum += v;
    return sum;
  };
  while (size > 7.5 && total(widths(size)) > width) size -= 0.5;
  std::vector<double> w = widths(size);
  if (total(w) > width) {
    // The widest column gives up what is missing.
    const auto widest = static_cast<std::size_t>(std::max_element(w.begin(), w.end()) - w.begin());
    w[widest] -= total(w) - width;
    // The width left becomes a number of characters, 0.6 of the font size for one: 248 units at
    // size 7.5 hold 55. The lower limit of 1 keeps a negative width from being converted to an
    // unsigned number and meets CutColumn's condition.
    CutColumn(rows, widest, static_cast<std::size_t>(std::max(1.0, w[widest] / (0.6 * size))));
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    y += size * 1.45;
    double x = left;
    for (std::size_t k = 0; k < rows[r].size(); ++k) {
      c.Text(x, y, rows[r][k], size, TextAnchor::kStart, "title",
             r == 0 ? " font-weight=\"bold\"" : "");
      x += w[k] + gap;
    }
  }
  y += 4;
}

// Draws from `top` downwards and returns the lower edge of the frame. y is a running baseline, so
// it moves on before a line is written.
double TitleBlock(Canvas& c, const PlotInput& plot, const std::vector<std::string>& lines,
                  double top) {
  const double left = 16;
  const double width = kWidth - 2 * left;
  double y = top + 4;
  const std::string heading = plot.title.heading.empty() ? "lobemap diagram" : plot.title.heading;
  for (const std::string& line : WrapText(heading, width, 13)) {
    y += 13 * 1.4;
    c.Text(left, y, line, 13, TextAnchor::kStart, "title", " font-weight=\"bold\"");
  }
  Table(c, plot.title, left, width, y);
  for (const std::string& text : lines) {
    for (const std::string& line : WrapText(text, width, kTitleSize)) {
      y += kTitleSize * 1.4;
      c.Text(left, y, line, kTitleSize, TextAnchor::kStart, "title");
    }
  }
  y += kTitleSize * 1.5;
  c.Text(kWidth - left, y, PlotSignature(), 10, TextAnchor::kEnd, "title", " fill=\"#555\"");
  y += 8;
  c.body += "<rect class=\"title\" x=\"8\" y=\"" + SvgNumber(top) + "\" width=\"" +
            SvgNumber(kWidth - 16) + "\" height=\"" + SvgNumber(y - top) +
            "\" fill=\"none\" stroke=\"#777\" stroke-width=\"0.8\"/>\n";
  return y;
}

// --- polar plots ---------------------------------------------------------------------------

constexpr double kCentreX = 340;
constexpr double kCentreY = 300;
constexpr double kRadius = 205;
// The outer ring spans y 95 to 505, which leaves 50 units for labels below it. The layout's room
// ends here and the title block starts 4 units lower.
constexpr double kPlotBottom = 555;

// Gives unit vectors that turn clockwise on the screen as the angle grows. North up: 0 is (0, -1)
// and 90 is (1, 0). Otherwise 0 is (1, 0) and 90 is (0, 1), downwards, which suits vertical angles
// as they stand.
Point Towards(const PlotInput& p, double angle) {
  const double a = angle * std::numbers::pi / 180;
  if (p.kind == PlotKind::kHorizontal && !p.classic_orientation) {
    return {std::sin(a), -std::cos(a)};
  }
  return {std::cos(a), std::sin(a)};  // clockwise from the right
}

Point At(const PlotInput& p, double angle, double radius) {
  const Point d = Towards(p, angle);
  return {kCentreX + radius * d.x, kCentreY + radius * d.y};
}

std::string DirectionLabel(const PlotInput& p, int a) {
  if (p.kind == PlotKind::kHorizontal) {
    // In the classic orientation bearing 90 lies at the bottom and is labelled 270, so the labels
    // rise counter-clockwise. The modulus writes 0 rather than 360 for bearing 0.
    return std::to_string(p.classic_orientation ? (360 - a) % 360 : a) + kDegree;
  }
  switch (a) {
    case 0:
      return std::string("0") + kDegree + " horizon";
    case 90:
      return std::string("-90") + kDegree + " down";
    case 180:
      return std::string("horizon behind");
    case 270:
      return std::string("+90") + kDegree + " up";
    default:
      break;
  }
  const double e = Elevation(a);
  return (e > 0 ? "+" : "") + Printf("%.0f", e) + kDegree;
}

// The curve's points on the screen.
std::vector<Point> CurvePoints(const PlotInput& p, const Scale& s) {
  std::vector<Point> points;
  for (std::size_t i = 0; i < p.angles.size(); ++i) {
    points.push_back(At(p, p.angles[i], kRadius * s.Share(p.levels[i])));
  }
  // The layout sees just the segments between consecutive points, so without this repeat the
  // closing one would be missing there; the Z in the path closes the drawn line alone.
  if (p.whole_turn) points.push_back(points.front());
  return points;
}

// The ring labels along the radial where the curve keeps lowest and they overlap nothing.
void RingLabels(Canvas& c, const PlotInput& p, const std::vector<Ring>& rings, const Scale& s) {
  struct Radial {
    double angle;
    double height;  // the curve's largest share within 12 degrees
  };
  std::vector<Radial> radials;
  // Tries 60 directions, the multiples of 5 without those of 30. Looking 12 degrees to both sides
  // allows for the width of the labels, not just their middle.
  for (int a = 0; a < 360; a += 5) {
    if (a % 30 == 0) continue;  // the direction lines
    double height = 0;
    for (std::size_t i = 0; i < p.angles.size(); ++i) {
      if (std::fabs(Turn(p.angles[i], a)) <= 12) height = std::max(height, s.Share(p.levels[i]));
    }
    radials.push_back({static_cast<double>(a), height});
  }
  std::stable_sort(radials.begin(), radials.end(),
                   [](const Radial& x, const Radial& y) { return x.height < y.height; });
  struct Try {
    std::vector<Spot> spots;
    int hits = 0;
  };
  std::optional<Try> best;
  for (const Radial& r : radials) {
    Try t;
    std::vector<Box> boxes;
    bool free = true;
    for (const Ring& ring : rings) {
      const Point q = At(p, r.angle, kRadius * ring.share);
      const Spot spot{q.x, q.y + 0.35 * kLabelSize, TextAnchor::kMiddle};
      const Box b = TextBox(spot.x, spot.y, ring.label, kLabelSize, spot.anchor);
      // The labels of one radial are not in the layout yet, so they are checked against each other
      // here. One label without room rules out the whole radial, which keeps the labels in one
      // line.
      free = free && c.layout.Free(b) &&
             std::none_of(boxes.begin(), boxes.end(),
                          [&](const Box& o) { return Overlap(Grown(b, 1.5), o); });
      boxes.push_back(b);
      t.hits += c.layout.CurveHits(b);
      t.spots.push_back(spot);
    }
    if (!free) continue;
    // The fewest curve hits win. As the radials come sorted by height, equal counts keep the one
    // where the curve is lower.
    if (!best || t.hits < best->hits) best = t;
    if (t.hits == 0) break;
  }
  if (!best) return;  // nothing fits: the rings are named in the title block
  for (std::size_t k = 0; k < rings.size(); ++k) {
    const Spot& spot = best->spots[k];
    c.Text(spot.x, spot.y, rings[k].label, kLabelSize, spot.anchor, "ring-label",
           std::string(" fill=\"#444\" ") + Canvas::kHalo);
  }
}

void NorthMark(Canvas& c, const PlotInput& p) {
  // The arrow points to bearing 0: up, or right in the classic orientation. side is d turned by 90
  // degrees, half the head's width. North up gives tip (40, 46), tail (40, 84) and head corners
  // (45, 55) and (35, 55).
  const Point base{40, 70};
  const Point d = Towards(p, 0);
  const Point tip{base.x + 24 * d.x, base.y + 24 * d.y};
  const Point tail{base.x - 14 * d.x, base.y - 14 * d.y};
  const Point side{-d.y * 5, d.x * 5};
  c.body += "<g class=\"north-mark\">\n";
  c.Line(tail, tip, "north-mark", "#000", 1.4);
  c.body += "<path class=\"north-mark\" d=\"M" + SvgNumber(tip.x) + " " + SvgNumber(tip.y) + " L" +
            SvgNumber(tip.x - 9 * d.x + side.x) + " " + SvgNumber(tip.y - 9 * d.y + side.y) + " L" +
            SvgNumber(tip.x - 9 * d.x - side.x) + " " + SvgNumber(tip.y - 9 * d.y - side.y) +
            " Z\" fill=\"#000\"/>\n";
  const Point n{tip.x + 10 * d.x, tip.y + 10 * d.y + 0.35 * 13};
  c.Text(n.x, n.y, "N", 13, TextAnchor::kMiddle, "north-mark", " font-weight=\"bold\"");
  // Neither the plain line nor the path is recorded, so the arrow's box is taken here; 6 units
  // cover the head, which reaches 5 to either side.
  c.layout.Take({std::min(tail.x, tip.x) - 6, std::min(tail.y, tip.y) - 6,
                 std::max(tail.x, tip.x) + 6, std::max(tail.y, tip.y) + 6});
  c.body += "</g>\n";
}

void PolarFrame(Canvas& c, const PlotInput& p, const std::vector<Ring>& rings, const Scale& s) {
  for (const Ring& ring : rings) {
    c.body += "<circle class=\"ring\" cx=\"" + SvgNumber(kCentreX) + "\" cy=\"" +
              SvgNumber(kCentreY) + "\" r=\"" + SvgNumber(kRadius * ring.share) +
              "\" fill=\"none\" stroke=\"#9a9a9a\" stroke-width=\"0.6\"/>\n";
  }
  // The direction lines start at the innermost dB ring (the relative field's at the centre).
  const double inner = s.kind == PlotScale::kDb ? s.inner * kRadius : 0.0;
  // Vertical plots draw these lines from the centre, with the horizon (0 and 180) stronger;
  // horizontal ones begin at `inner`.
  for (int a = 0; a < 360; a += 30) {
    const bool main = p.kind != PlotKind::kHorizontal && a % 180 == 0;
    c.Line(At(p, a, p.kind == PlotKind::kHorizontal ? inner : 0), At(p, a, kRadius), "grid",
           main ? "#555" : "#8ab88a", main ? 1 : 0.6);
    const Point d = Towards(p, a);
    const Point q = At(p, a, kRadius + 7);
    const TextAnchor anchor = d.x > 0.3    ? TextAnchor::kStart
                              : d.x < -0.3 ? TextAnchor::kEnd
                                           : TextAnchor::kMiddle;
    const double y = q.y + 0.35 * kDirectionSize + 0.45 * kDirectionSize * d.y;
    c.Text(q.x, y, DirectionLabel(p, a), kDirectionSize, anchor, "direction-label");
  }
}

// The vertical diagram's beam tilt (degrees down): as given, or the direction of the maximum
// when it lies in front; none for a horizontal diagram or a beam on the horizon.
std::optional<double> TiltOf(const PlotInput& p, const PlotFigures& f) {
  if (p.kind == PlotKind::kHorizontal) return std::nullopt;
  // A given tilt goes before the measured one. A maximum at angle 4 has elevation -4 and tilt 4,
  // down; one at 356 has tilt -4, up.
  std::optional<double> tilt = p.tilt_deg;
  if (!tilt && !Behind(p.angles[f.max])) tilt = -Elevation(p.angles[f.max]);
  if (tilt && std::fabs(*tilt) <= 0.05) return std::nullopt;
  return tilt;
}

// The marks' symbols and lines: maximum, null, beam width, front-to-back, tilt.
void PolarMarks(Canvas& c, const PlotInput& p, const PlotFigures& f, const Scale& s) {
  const Point centre{kCentreX, kCentreY};
  auto on_curve = [&](std::size_t i) { return At(p, p.angles[i], kRadius * s.Share(p.levels[i])); };
  const Point max = on_curve(f.max);
  const Point null = on_curve(f.null);
  c.Marker(max, "max-marker", "#c00000");
  if (f.null != f.max) c.Marker(null, "null-marker", "#007070");
  if (f.beam_width) {
    const double r = kRadius * 0.62;
    for (double a : {*f.beam_first, *f.beam_last}) {
      c.Line(At(p, a, kRadius * s.inner), At(p, a, kRadius), "beamwidth", "#b06000", 0.9,
             " stroke-dasharray=\"4 3\"");
    }
    const Point a = At(p, *f.beam_first, r);
    const Point b = At(p, *f.beam_last, r);
    // SVG arc flags: the first is 1 for beams wider than 180 degrees, which would otherwise take
    // the short way round; the second is 1 for clockwise, the way Towards turns as angles grow.
    c.body += "<path class=\"beamwidth\" d=\"M" + SvgNumber(a.x) + " " + SvgNumber(a.y) + " A" +
              SvgNumber(r) + " " + SvgNumber(r) + " 0 " + (*f.beam_width > 180 ? "1" : "0") +
              " 1 " + SvgNumber(b.x) + " " + SvgNumber(b.y) +
              "\" fill=\"none\" stroke=\"#b06000\" stroke-width=\"1.2\"/>\n";
    std::vector<Point> arc;
    // Counts on from the first edge, as beam_last is wrapped and may be the smaller number: a beam
    // from 350 to 10 has width 20 and its points run from 350 to 370.
    for (int k = 0; k <= 32; ++k) arc.push_back(At(p, *f.beam_first + *f.beam_width * k / 32, r));
    c.layout.AddCurve(arc);
  }
  if (f.back_angle && f.back_level) {
    const Point back = At(p, *f.back_angle, kRadius * s.Share(*f.back_level));
    c.Line(max, back, "front-to-back", "#7030a0", 0.7, " stroke-dasharray=\"2 3\"");
    c.body +=
        "<rect class=\"front-to-back\" x=\"" + SvgNumber(back.x - 3.5) + "\" y=\"" +
        SvgNumber(back.y - 3.5) +
        "\" width=\"7\" height=\"7\" fill=\"none\" stroke=\"#7030a0\" stroke-width=\"1.5\"/>\n";
    c.layout.Take({back.x - 5, back.y - 5, back.x + 5, back.y + 5});
  }
  if (const std::optional<double> tilt = TiltOf(p, f)) {
    // Vertical angles grow downwards as the tilt does, so the tilt serves as the angle itself: 5
    // points below the horizon, -3 above it.
    c.Line(centre, At(p, *tilt, kRadius + 4), "tilt-marker", "#3060a0", 1,
           " stroke-dasharray=\"6 3\"");
  }
}

// The labels of the marks, the most important first, each where it overprints nothing.
void PolarMarkLabels(Canvas& c, const PlotInput& p, const PlotFigures& f, const Scale& s) {
  const Point centre{kCentreX, kCentreY};
  auto on_curve = [&](std::size_t i) { return At(p, p.angles[i], kRadius * s.Share(p.levels[i])); };
  const Point max = on_curve(f.max);
  const Point null = on_curve(f.null);
  const std::optional<double> tilt = TiltOf(p, f);
  c.Label("max " + MarkLevel(s, p, p.levels[f.max]) + " at " + MarkAngle(p, p.angles[f.max]),
          kMarkSize, max, centre, "max-marker", "#c00000");
  if (f.null != f.max) {
    c.Label("null " + MarkLevel(s, p, p.levels[f.null]) + " at " + MarkAngle(p, p.angles[f.null]),
            kMarkSize, null, centre, "null-marker", "#007070");
  }
  if (f.beam_width) {
    // The mean of the edges would fail across 0: for 350 and 10 it is 180, the opposite side,
    // while 350 + 20 / 2 is 360, the beam's middle.
    const double mid = *f.beam_first + *f.beam_width / 2;
    c.Label("3 dB beam width " + AngleText(*f.beam_width), kMarkSize, At(p, mid, kRadius * 0.62),
            centre, "beamwidth", "#b06000");
  }
  if (f.back_angle && f.back_level) {
    const Point back = At(p, *f.back_angle, kRadius * s.Share(*f.back_level));
    c.Label("F/B " + BackText(p.levels[f.max], *f.back_level), kMarkSize, back, centre,
            "front-to-back", "#7030a0");
  }
  if (tilt) {
    c.Label("beam tilt " + AngleText(std::fabs(*tilt)) + (*tilt > 0 ? " down" : " up"), kMarkSize,
            At(p, *tilt, kRadius + 4), centre, "tilt-marker", "#3060a0");
  }
}

// --- the rectangular vertical plot ---------------------------------------------------------

// The rectangular plot's frame: level (rows) against elevation, -90 to 90 (columns).
struct Rectangle {
  double left = 0;
  double right = 0;
  double top = 0;
  double bottom = 0;
  // -90 falls on left, 0 in the middle and 90 on right. In Y the share is subtracted, since y
  // grows downwards and share 1 belongs at the top.
  double X(double elevation) const { return left + (elevation + 90) / 180 * (right - left); }
  double Y(double share) const { return bottom - share * (bottom - top); }
};

// Where a share of the polar radius lies between the rectangle's bottom (0) and top (1): the dB
// scale's innermost ring is the bottom line, the relative field starts at 0.
double RowShare(const Scale& s, double share) {
  // Undoes the offset that Share adds for the inner ring: with inner 0.1, a share of 0.55 gives
  // 0.5 and 0.1 gives 0.
  return s.kind == PlotScale::kDb ? (share - s.inner) / (1 - s.inner) : share;
}

std::string ElevationLabel(int e) {
  if (e == 0) return std::string("0") + kDegree + " horizon";
  if (e == -90) return std::string("-90") + kDegree + " down";
  if (e == 90) return std::string("+90") + kDegree + " up";
  return (e > 0 ? "+" : "") + std::to_string(e) + kDegree;
}

void RectangularGrid(Canvas& c, const Rectangle& g, const Scale& s,
                     const std::vector<Ring>& rings) {
  for (const Ring& r : rings) {
    const double y = g.Y(RowShare(s, r.share));
    c.Line({g.left, y}, {g.right, y}, "ring", "#9a9a9a", 0.6);
    c.Text(g.left - 6, y + 0.35 * kLabelSize, r.label, kLabelSize, TextAnchor::kEnd, "ring-label",
           " fill=\"#444\"");
  }
  // The relative field's rings start at 0.2, so the line for 0 is drawn here; on the dB scale the
  // innermost ring is already the bottom line.
  if (s.kind == PlotScale::kRelativeField) {
    c.Line({g.left, g.bottom}, {g.right, g.bottom}, "ring", "#9a9a9a", 0.6);
  }
  for (int e = -90; e <= 90; e += 10) {
    const bool labelled = e % 30 == 0;
    const double width = e == 0 ? 1 : labelled ? 0.6 : 0.3;
    c.Line({g.X(e), g.top}, {g.X(e), g.bottom}, "grid", e == 0 ? "#555" : "#8ab88a", width);
    if (!labelled) continue;
    const TextAnchor anchor = e == -90  ? TextAnchor::kStart
                              : e == 90 ? TextAnchor::kEnd
                                        : TextAnchor::kMiddle;
    c.Text(g.X(e), g.bottom + 16, ElevationLabel(e), kDirectionSize, anchor, "direction-label");
  }
  c.Text((g.left + g.right) / 2, g.bottom + 34, "elevation above the horizon, ahead", kLabelSize,
         TextAnchor::kMiddle, "direction-label", " fill=\"#444\"");
}

// The front half of the diagram, in order of elevation, as an open curve.
void RectangularCurve(Canvas& c, const PlotInput& p, const std::function<Point(std::size_t)>& at) {
  std::vector<std::size_t> front;
  for (std::size_t i = 0; i < p.angles.size(); ++i) {
    if (!Behind(p.angles[i])) front.push_back(i);
  }
  // By angle the front half falls into two runs, 0 to 90 (down) and 270 to 360 (up). Sorting by
  // elevation joins them at the horizon into one line from -90 to 90.
  std::stable_sort(front.begin(), front.end(), [&](std::size_t a, std::size_t b) {
    return Elevation(p.angles[a]) < Elevation(p.angles[b]);
  });
  std::vector<Point> points;
  points.reserve(front.size());
  for (std::size_t i : front) points.push_back(at(i));
  std::string path;
  for (const Point& q : points) {
    path += (path.empty() ? "M" : " L") + SvgNumber(q.x) + " " + SvgNumber(q.y);
  }
  c.body += "<path class=\"curve\" d=\"" + path +
            "\" fill=\"none\" stroke=\"#1040c0\" stroke-width=\"1.6\"/>\n";
  c.layout.AddCurve(points);
}

void RectangularPlot(Canvas& c, const PlotInput& p, const PlotFigures& f, const Scale& s,
                     const std::vector<Ring>& rings) {
  double widest = 0;
  for (const Ring& r : rings) widest = std::max(widest, TextWidth(r.label, kLabelSize));
  // Ring labels end 6 units left of the frame, so the widest one starts 8 units from the picture's
  // edge.
  const Rectangle g{widest + 14, kWidth - 24, 60, 500};
  auto y_of = [&](double level) { return g.Y(RowShare(s, s.Share(level))); };
  auto at = [&](std::size_t i) { return Point{g.X(Elevation(p.angles[i])), y_of(p.levels[i])}; };
  RectangularGrid(c, g, s, rings);
  RectangularCurve(c, p, at);
  const Point max = at(f.max);
  c.Marker(max, "max-marker", "#c00000");
  // A null behind is left out: Elevation would fold it onto the front half, where the curve does
  // not pass through it.
  const bool null_shown = !Behind(p.angles[f.null]) && f.null != f.max;
  const Point null = at(f.null);
  if (null_shown) c.Marker(null, "null-marker", "#007070");
  const bool beam = f.beam_width && !Behind(*f.beam_first) && !Behind(*f.beam_last);
  const double half = y_of(p.levels[f.max] - kHalfPower);
  if (beam) {
    for (double a : {*f.beam_first, *f.beam_last}) {
      c.Line({g.X(Elevation(a)), g.top}, {g.X(Elevation(a)), g.bottom}, "beamwidth", "#b06000", 0.9,
             " stroke-dasharray=\"4 3\"");
    }
    c.Line({g.X(Elevation(*f.beam_first)), half}, {g.X(Elevation(*f.beam_last)), half}, "beamwidth",
           "#b06000", 1.2);
  }
  const std::optional<double> tilt = TiltOf(p, f);
  if (tilt) {
    // X takes an elevation, positive upwards, while the tilt counts downwards, hence the minus.
    c.Line({g.X(-*tilt), g.top}, {g.X(-*tilt), g.bottom}, "tilt-marker", "#3060a0", 1,
           " stroke-dasharray=\"6 3\"");
  }
  // The centre passed to Label lies straight below the maximum, so places above it are tried
  // first; the null passes the top edge, so its label is tried below it first.
  c.Label("max " + MarkLevel(s, p, p.levels[f.max]) + " at " + MarkAngle(p, p.angles[f.max]),
          kMarkSize, max, {max.x, g.bottom}, "max-marker", "#c00000");
  if (null_shown) {
    c.Label("null " + MarkLevel(s, p, p.levels[f.null]) + " at " + MarkAngle(p, p.angles[f.null]),
            kMarkSize, null, {null.x, g.top}, "null-marker", "#007070");
  }
  if (beam) {
    const double x = (g.X(Elevation(*f.beam_first)) + g.X(Elevation(*f.beam_last))) / 2;
    c.Label("3 dB beam width " + AngleText(*f.beam_width), kMarkSize, {x, half}, {x, g.bottom},
            "beamwidth", "#b06000");
  }
  if (tilt) {
    c.Label("beam tilt " + AngleText(std::fabs(*tilt)) + (*tilt > 0 ? " down" : " up"), kMarkSize,
            {g.X(-*tilt), g.top + 6}, {g.X(-*tilt), g.bottom}, "tilt-marker", "#3060a0");
  }
}

// Puts the figures and the scale in words for the title block. Unlike MarkLevel it writes the
// null's own level even when that lies below the plotted range.
std::vector<std::string> FigureLines(const PlotInput& p, const PlotFigures& f, const Scale& s) {
  const char* where = p.kind == PlotKind::kHorizontal ? " at bearing " : " at elevation ";
  auto angle = [&](double a) {
    if (p.kind != PlotKind::kHorizontal) return ElevationText(a);
    return AngleText(Wrap360(a)) + (p.classic_orientation
                                        ? " (azimuth " + AngleText(Wrap360(360 - a)) + ")"
                                        : std::string());
  };
  const double null = p.levels[f.null];
  std::string figures =
      "Maximum " + LevelText(p.levels[f.max]) + " " + p.unit + where + angle(p.angles[f.max]) +
      "; deepest null " +
      (std::isfinite(null) ? LevelText(null) + " " + p.unit : "below -150 dB (the terms cancel)") +
      where + angle(p.angles[f.null]);
  figures += "; 3 dB beam width " + (f.beam_width ? AngleText(*f.beam_width)
                                                  : std::string("none (within 3 dB all round)"));
  if (f.back_level) {
    figures += "; front-to-back " + BackText(p.levels[f.max], *f.back_level);
  }
  std::vector<std::string> lines{figures};
  std::string scale;
  if (s.kind == PlotScale::kRelativeField) {
    scale = "Relative field E/Emax, linear, rings every 0.2";
  } else {
    scale = "Rings every " + RingNumber(s.step, s.step) + " dB from " + RingNumber(s.top, s.step) +
            " " + p.unit + "; levels below " + RingNumber(s.bottom, s.step) + " " + p.unit +
            (p.kind == PlotKind::kVerticalRectangular ? " drawn on the lowest line"
                                                      : " drawn on the innermost ring");
  }
  if (p.second_scale) {
    // The sign is written apart from the number, with a space, so the number goes in without its
    // own.
    scale += "; second scale " + p.second_scale->unit + " (level " +
             (p.second_scale->offset_db < 0 ? "- " : "+ ") +
             LevelText(std::fabs(p.second_scale->offset_db)) + " dB)";
  }
  if (p.kind == PlotKind::kHorizontal) {
    scale += p.classic_orientation
                 ? ". Classic orientation: bearing 0 to the right, labelled counter-clockwise "
                   "with the classic azimuth (360 - bearing)"
                 : ". North up, bearings clockwise from north";
  } else if (p.kind == PlotKind::kVerticalPolar) {
    scale += ". The horizon ahead to the right, straight down below";
  }
  lines.push_back(scale + ".");
  return lines;
}

}  // namespace

PlotFigures FiguresOfPlot(const PlotInput& p) {
  Check(p);
  PlotFigures f;
  bool found = false;
  for (std::size_t i = 0; i < p.levels.size(); ++i) {
    const double v = p.levels[i];
    // Of equal finite levels the first wins. `found` is needed because f.max may still point at a
    // level that is not finite, such as a full cancellation.
    if (std::isfinite(v) && (!found || v > p.levels[f.max])) {
      f.max = i;
      found = true;
    }
    // Minus infinity is accepted here, as the deepest null there can be.
    if (v < p.levels[f.null]) f.null = i;
  }
  if (!found) throw std::invalid_argument("a plot needs a finite level to draw");
  const double half = p.levels[f.max] - kHalfPower;
  const std::optional<double> after = FallTo(p, f.max, 1, half);
  const std::optional<double> before = FallTo(p, f.max, -1, half);
  if (after && before) {
    // A maximum at 5 with before = -12 puts the first edge at 353. The width comes from the
    // unwrapped turns, so with after = 10 it is 22 even though the beam crosses 0.
    f.beam_first = Wrap360(p.angles[f.max] + *before);
    f.beam_last = Wrap360(p.angles[f.max] + *after);
    f.beam_width = *after - *before;
  }
  // Samples that go all round include the direction opposite the maximum. Otherwise both values
  // stay unset, and the marks and texts leave the ratio out.
  if (p.whole_turn && p.kind == PlotKind::kHorizontal) {
    f.back_angle = Wrap360(p.angles[f.max] + 180);
    f.back_level = LevelAt(p, *f.back_angle);
  }
  return f;
}

// Overwrites the drawing settings and leaves samples and title alone, so it has to run before
// PlotSvg. Horizontal plots keep their kind, and a plot that is already rectangular is not turned
// back to polar.
void ApplyStyle(const PlotStyle& style, PlotInput& plot) {
  plot.classic_orientation = style.classic_orientation;
  plot.scale = style.scale;
  plot.range_db = style.range_db;
  plot.ring_step_db = style.ring_step_db;
  if (style.rectangular_vertical && plot.kind == PlotKind::kVerticalPolar) {
    plot.kind = PlotKind::kVerticalRectangular;
  }
}

std::string PlotSignature() {
  return std::string("lobemap ") + LOBEMAP_VERSION;
}

std::string PlotSvg(const PlotInput& plot) {
  const PlotFigures f = FiguresOfPlot(plot);
  const Scale s = ScaleOf(plot, f);
  const std::vector<Ring> rings = Rings(s, plot);
  Canvas c{"", Layout({kMargin, kMargin, kWidth - kMargin, kPlotBottom})};
  if (!plot.title.heading.empty()) {
    for (const std::string& line : WrapText(plot.title.heading, kWidth - 160, kHeadingSize)) {
      c.Text(kWidth / 2, 24, line, kHeadingSize, TextAnchor::kMiddle, "title",
             " font-weight=\"bold\"");
      break;  // the whole heading is in the title block
    }
  }
  if (plot.kind == PlotKind::kVerticalRectangular) {
    RectangularPlot(c, plot, f, s, rings);
  } else {
    if (plot.kind == PlotKind::kHorizontal) NorthMark(c, plot);
    PolarFrame(c, plot, rings, s);
    const std::vector<Point> points = CurvePoints(plot, s);
    std::string path;
    for (const Point& q : points) {
      path += (path.empty() ? "M" : " L") + SvgNumber(q.x) + " " + SvgNumber(q.y);
    }
    c.body += "<path class=\"curve\" d=\"" + path + (plot.whole_turn ? " Z" : "") +
              "\" fill=\"none\" stroke=\"#1040c0\" stroke-width=\"1.6\"/>\n";
    // Has to precede RingLabels and PolarMarkLabels, which weigh their places by the curve
    // recorded here.
    c.layout.AddCurve(points);
    // Symbols first, then the ring labels, which need a whole radial free, then the mark labels,
    // which have 192 spots to choose from.
    PolarMarks(c, plot, f, s);
    RingLabels(c, plot, rings, s);
    PolarMarkLabels(c, plot, f, s);
  }
  std::vector<std::string> lines = plot.title.lines;
  for (const std::string& line : FigureLines(plot, f, s)) lines.push_back(line);
  // The block goes into the body before the header is written, because viewBox and height depend
  // on where it ends: a lower edge at 650 gives a height of 656.
  const double height = TitleBlock(c, plot, lines, kPlotBottom + 4) + 6;
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" xml:space=\"preserve\" viewBox=\"0 0 " +
         SvgNumber(kWidth) + " " + SvgNumber(height) + "\" width=\"" + SvgNumber(kWidth) +
         "\" height=\"" + SvgNumber(height) +
         "\" font-family=\"DejaVu Sans, Verdana, sans-serif\">\n";
  svg += "<rect width=\"" + SvgNumber(kWidth) + "\" height=\"" + SvgNumber(height) +
         "\" fill=\"white\"/>\n";
  svg += c.body;
  svg += "</svg>\n";
  return svg;
}

}  // namespace lobemap::engine
