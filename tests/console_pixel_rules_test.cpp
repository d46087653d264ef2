// The pixel rules the raster is drawn by, checked against a plain restatement of each rule
// over the whole raster: a line's steps (both ends, the minor offset rounded halves toward the
// end point, the style's phase from the first end, clipping), a text cell's glyph rows, and a
// span of pixels set at once, and
// a band of pixel rows scrolled up.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/font.h"
#include "console/raster.h"
#include "support/scripted_display.h"

namespace lobemap {
namespace {

using testing::ScriptedDisplay;

constexpr int kLineColor = 2;

// The line rule written out step by step: step i of the major axis moves the other
// coordinate by floor((2 i minor + major) / (2 major)); a step is drawn where the style bit
// 15 - i mod 16 is set and the pixel lies on the raster.
Raster ExpectedLine(int x1, int y1, int x2, int y2, unsigned style) {
  Raster expected;
  const long long dx = std::llabs(static_cast<long long>(x2) - x1);
  const long long dy = std::llabs(static_cast<long long>(y2) - y1);
  const int sx = x2 >= x1 ? 1 : -1;
  const int sy = y2 >= y1 ? 1 : -1;
  const bool x_major = dx >= dy;
  const long long major = x_major ? dx : dy;
  const long long minor = x_major ? dy : dx;
  for (long long i = 0; i <= major; ++i) {
    if (((style >> (15 - i % 16)) & 1u) == 0) continue;
    const long long offset = major == 0 ? 0 : (2 * i * minor + major) / (2 * major);
    const long long x = x_major ? x1 + sx * i : x1 + sx * offset;
    const long long y = x_major ? y1 + sy * offset : y1 + sy * i;
    if (x >= 0 && y >= 0 && x < Raster::kWidth && y < Raster::kHeight) {
      expected.set(static_cast<int>(x), static_cast<int>(y), kLineColor);
    }
  }
  return expected;
}

// The pixels in which two rasters differ, with the first few named.
std::string Differences(const Raster& got, const Raster& want) {
  int count = 0;
  std::string first;
  for (int y = 0; y < Raster::kHeight; ++y) {
    for (int x = 0; x < Raster::kWidth; ++x) {
      if (got.at(x, y) == want.at(x, y)) continue;
      if (++count <= 5) {
        first += " (" + std::to_string(x) + "," + std::to_string(y) + ") " +
                 std::to_string(got.at(x, y)) + " not " + std::to_string(want.at(x, y));
      }
    }
  }
  return count == 0 ? std::string() : std::to_string(count) + " pixels differ:" + first;
}

struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
  unsigned style;
};
// A case is named by its name alone: test names and failures stay readable and stable.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

class LineSteps : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineSteps, EveryPixelFollowsTheStepRule) {
  const LineCase& c = GetParam();
  ScriptedDisplay display;
  Console console(display);
  console.SetGraphicsMode();
  console.DrawLine(static_cast<float>(c.x1), static_cast<float>(c.y1), static_cast<float>(c.x2),
                   static_cast<float>(c.y2), kLineColor, c.style);
  EXPECT_EQ(Differences(console.screen().raster, ExpectedLine(c.x1, c.y1, c.x2, c.y2, c.style)),
            "");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineSteps,
    ::testing::Values(
        // Both ends on the raster: the radial lines of the polar frame and short trace pieces.
        LineCase{"RadialAlongARow", 400, 230, 626, 230, kSolid},
        LineCase{"RadialDiagonal", 400, 230, 560, 390, kSolid},
        LineCase{"RadialSteep", 400, 230, 439, 7, kSolid},
        LineCase{"ShortTracePiece", 573, 231, 571, 233, kSolid},
        LineCase{"HalfStepTies", 10, 10, 14, 12, kSolid},
        LineCase{"SinglePoint", 320, 240, 320, 240, kSolid},
        // Solid lines on the raster in each direction, and from corner to corner.
        LineCase{"LeftwardShallow", 300, 200, 250, 190, kSolid},
        LineCase{"UpwardSteepToTheLeft", 300, 200, 295, 150, kSolid},
        LineCase{"DownwardSteepToTheLeft", 300, 200, 290, 260, kSolid},
        LineCase{"UpwardDiagonalToTheRight", 100, 300, 180, 220, kSolid},
        LineCase{"CornerToCorner", 639, 479, 0, 0, kSolid},
        LineCase{"UpTheFirstColumn", 0, 479, 0, 0, kSolid},
        LineCase{"DottedFromTheFarEnd", 600, 300, 20, 100, 0x5555},
        LineCase{"StyleOfOneBitInSixteen", 5, 470, 630, 20, 0x8000},
        // One end or both off the raster: only the steps that land on it are drawn, at the
        // offsets the whole line gives them.
        LineCase{"InFromTheLeft", -300, 100, 200, 51, kSolid},
        LineCase{"OutAtTheBottom", 100, 400, 131, 2000, kSolid},
        LineCase{"AcrossTheWholeRaster", -1000, -700, 1500, 900, 0x5555},
        LineCase{"FarEndsAcrossACorner", -2000000, 1999000, 2000000, -2001000, kSolid},
        LineCase{"ARowAboveTheRaster", -10, -5, 700, -5, kSolid},
        LineCase{"AColumnRightOfTheRaster", 640, 0, 640, 479, kSolid},
        LineCase{"MissesTheRasterEntirely", 700, -200, 1200, 300, kSolid}),
    [](const ::testing::TestParamInfo<LineCase>& case_info) {
      return std::string(case_info.param.name);
    });

// A text cell shows its glyph: set bits in the foreground colour, clear bits black, whatever
// the cell showed before; the cells beside it are untouched.
TEST(TextCellPixels, GlyphRowsReplaceTheCellAtTheScreensLastCell) {
  ScriptedDisplay display;
  Console console(display);
  console.SetGraphicsMode();
  for (float y = 400; y < 480; ++y) console.DrawLine(560, y, 639, y, 9);
  console.SetColor(14);
  console.MoveCursor(30, 79);
  console.PrintText("\xE9W");  // the last two cells of the last row
  const Font& font = Font::Default();
  const unsigned char glyphs[] = {0xE9, 'W'};
  for (int cell = 0; cell < 2; ++cell) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool lit = (font.row_bits(glyphs[cell], y) & (0x80u >> x)) != 0;
        const int px = 624 + 8 * cell + x;
        const int py = 464 + y;
        EXPECT_EQ(console.screen().raster.at(px, py), lit ? 14 : 0) << px << "," << py;
      }
    }
  }
  EXPECT_EQ(console.screen().raster.at(623, 470), 9);  // left of the two cells
  EXPECT_EQ(console.screen().raster.at(639, 463), 9);  // above them
}

struct SpanCase {
  const char* name;
  int x, y;
  int first_set, last_set;  // the columns that take the colours; none when first > last
};
// A case is named by its name alone: test names and failures stay readable and stable.
void PrintTo(const SpanCase& c, std::ostream* os) {
  *os << c.name;
}

class RasterSpan : public ::testing::TestWithParam<SpanCase> {};

TEST_P(RasterSpan, SetsTheColumnsOnTheRasterAndCountsAChangeOnlyForThem) {
  const SpanCase& c = GetParam();
  Raster raster;
  const std::array<std::uint8_t, 8> colors = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::uint64_t before = raster.generation();
  raster.set_span(c.x, c.y, colors);
  for (int x = c.x - 1; x <= c.x + 8; ++x) {
    if (x < 0 || x >= Raster::kWidth || c.y < 0 || c.y >= Raster::kHeight) continue;
    const bool set = x >= c.first_set && x <= c.last_set;
    EXPECT_EQ(raster.at(x, c.y), set ? colors[static_cast<std::size_t>(x - c.x)] : 0) << x;
  }
  EXPECT_EQ(raster.generation() != before, c.first_set <= c.last_set);
}

INSTANTIATE_TEST_SUITE_P(Spans, RasterSpan,
                         ::testing::Values(SpanCase{"Inside", 100, 50, 100, 107},
                                           SpanCase{"EndsAtTheRightEdge", 632, 479, 632, 639},
                                           SpanCase{"CutAtTheRightEdge", 636, 10, 636, 639},
                                           SpanCase{"CutAtTheLeftEdge", -3, 10, 0, 4},
                                           SpanCase{"LeftOfTheRaster", -8, 10, 1, 0},
                                           SpanCase{"AboveTheRaster", 100, -1, 1, 0},
                                           SpanCase{"BelowTheRaster", 100, 480, 1, 0}),
                         [](const ::testing::TestParamInfo<SpanCase>& case_info) {
                           return std::string(case_info.param.name);
                         });

struct ScrollCase {
  const char* name;
  int top, bottom, rows;
};
// A case is named by its name alone: test names and failures stay readable and stable.
void PrintTo(const ScrollCase& c, std::ostream* os) {
  *os << c.name;
}

class RasterScroll : public ::testing::TestWithParam<ScrollCase> {};

// Every pixel of rows top to bottom - 1 (kept to the raster) takes the colour `rows` rows below
// it, or black where that lies at or past the bottom; every other pixel keeps its colour.
TEST_P(RasterScroll, MovesTheBandUpAndBlanksTheFreedRows) {
  const ScrollCase& c = GetParam();
  auto pattern = [](int x, int y) { return static_cast<std::uint8_t>((7 * x + 13 * y) % 16); };
  Raster raster;
  for (int y = 0; y < Raster::kHeight; ++y)
    for (int x = 0; x < Raster::kWidth; ++x) raster.set(x, y, pattern(x, y));
  raster.scroll_up(c.top, c.bottom, c.rows);
  const int top = std::max(c.top, 0);
  const int bottom = std::min(c.bottom, Raster::kHeight);
  for (int y = 0; y < Raster::kHeight; ++y) {
    for (int x = 0; x < Raster::kWidth; ++x) {
      std::uint8_t expected = pattern(x, y);
      if (y >= top && y < bottom && c.rows > 0)
        expected = y + c.rows < bottom ? pattern(x, y + c.rows) : 0;
      ASSERT_EQ(raster.at(x, y), expected) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Bands, RasterScroll,
                         ::testing::Values(ScrollCase{"OneTextRowOfTheGraphicsScreen", 0, 480, 16},
                                           ScrollCase{"TheTextScreen", 0, 400, 16},
                                           ScrollCase{"MoreThanHalfTheBand", 0, 40, 30},
                                           ScrollCase{"TheWholeBand", 100, 116, 16},
                                           ScrollCase{"MoreThanTheBand", 100, 110, 16},
                                           ScrollCase{"CutToTheRaster", -5, 500, 16},
                                           ScrollCase{"NoBand", 10, 10, 4},
                                           ScrollCase{"NoRows", 0, 480, 0}),
                         [](const ::testing::TestParamInfo<ScrollCase>& case_info) {
                           return std::string(case_info.param.name);
                         });

// Rasters reuse the pixels of one destroyed before them: a new one is still all black, and
// copies and moves carry the pixels.
TEST(RasterPixels, ANewRasterIsBlackAndCopiesAndMovesKeepThePixels) {
  const std::vector<std::uint8_t> black(static_cast<std::size_t>(Raster::kWidth) * Raster::kHeight,
                                        0);
  std::vector<std::uint8_t> painted;
  {
    Raster raster;
    raster.clear(12);
    raster.set(639, 479, 3);
    painted = raster.pixels();
    Raster copy(raster);
    EXPECT_EQ(copy.pixels(), painted);
    Raster moved(std::move(copy));
    EXPECT_EQ(moved.pixels(), painted);
    Raster assigned;
    assigned = moved;
    EXPECT_EQ(assigned.pixels(), painted);
  }
  for (int round = 0; round < 3; ++round) {
    Raster fresh;
    EXPECT_EQ(fresh.pixels(), black) << round;
    fresh.clear(static_cast<std::uint8_t>(round + 1));
  }
}

}  // namespace
}  // namespace lobemap
