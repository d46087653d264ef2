// The figures the engine picks and writes for the tools: the extremes of a diagram, a sweep
// row's cells, a site's power in dB as a share. Each table holds a case a plausible slip would
// get wrong: a tie won by the later index, the vertical diagram's upper edge left out, a level
// written where a CSV cell must stay empty, a dB figure read as a field ratio.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/array_site_file.h"
#include "engine/diagram_report.h"
#include "engine/sweep.h"
#include "support/file_bytes.h"

namespace lobemap::engine {
namespace {

AzimuthArray Flat(float value) {
  AzimuthArray field{};
  field.fill(value);
  return field;
}

// The first index reaching the maximum and the first reaching the minimum win, as the
// program's own F2 report picks them.
TEST(EngineExtremes, TiesGoToTheFirstIndex) {
  AzimuthArray field = Flat(5);
  field[10] = field[20] = 9;
  field[30] = field[40] = 1;
  const Extremes e = FindExtremes(field, 1);
  EXPECT_EQ(e.max_az, 10);
  EXPECT_EQ(e.min_az, 30);
  // A flat diagram: index 0 is both.
  const Extremes flat = FindExtremes(Flat(5), 1);
  EXPECT_EQ(flat.max_az, 0);
  EXPECT_EQ(flat.min_az, 0);
  // With a step of 4 index 10 is not looked at; 20 is.
  EXPECT_EQ(FindExtremes(field, 4).max_az, 20);
}

// The vertical diagram covers the even indices 0 to 20 and 340 to 360: its upper edge, 340,
// counts; 338 and 22 lie outside it.
TEST(EngineExtremes, VerticalCoversTheEvenIndicesNearTheAxis) {
  const struct {
    std::size_t high, low;
    float max_az, min_az;
  } cases[] = {
      {340, 20, 340, 20},  // both edges
      {338, 22, 0, 0},     // just outside: the flat rest, first index 0
      {341, 19, 0, 0},     // odd indices are not drawn
      {360, 2, 360, 2},
  };
  for (const auto& c : cases) {
    AzimuthArray field = Flat(5);
    field[c.high] = 9;
    field[c.low] = 1;
    const Extremes e = FindVerticalExtremes(field);
    EXPECT_EQ(e.max_az, c.max_az) << c.high;
    EXPECT_EQ(e.min_az, c.min_az) << c.low;
  }
}

// A sweep row without a level: "-Inf" in the table, an empty cell in CSV (a spreadsheet reads
// "-Inf" as text).
TEST(EngineSweepRow, AMissingLevelIsAnEmptyCsvCell) {
  const struct {
    std::optional<float> max_db, null_db;
    SweepFormat format;
    const char* row;
  } cases[] = {
      {12.5f, -3.25f, SweepFormat::kCsv, "90,45,12.50,330,-3.25,150\n"},
      {12.5f, std::nullopt, SweepFormat::kCsv, "90,45,12.50,330,,150\n"},
      {std::nullopt, std::nullopt, SweepFormat::kCsv, "90,45,,330,,150\n"},
      {12.5f, std::nullopt, SweepFormat::kTable,
       "      90       45    12.50      330     -Inf      150\n"},
  };
  for (const auto& c : cases) {
    SweepRow row;
    row.spacing_deg = 90;
    row.phase2_deg = 45;
    row.max_db = c.max_db;
    row.max_azimuth = 330;
    row.null_db = c.null_db;
    row.null_azimuth = 150;
    std::string out;
    AppendSweepRow(out, row, c.format);
    EXPECT_EQ(out, c.row);
  }
}

// power_db is a power ratio in dB: -10 dB is a tenth of antenna 1's power, not 10^(-10/20).
TEST(EngineSiteFile, PowerInDbIsAPowerRatio) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "lobemap-power-db-test";
  fs::create_directories(dir);
  const std::string iso = std::string(LOBEMAP_FIXTURES) + "/array/isotropic.msi";
  const struct {
    const char* antenna2;
    double power2;
  } cases[] = {
      {"power_db = -10\n", 0.1},
      {"power_db = 3\n", 1.9952623149688795},  // 10^0.3
      {"power = 0.25\n", 0.25},
  };
  for (const auto& c : cases) {
    const fs::path site = dir / "site.toml";
    testing::WriteBytes(site, "frequency = 300\n[[antenna]]\npattern = \"" + iso +
                                  "\"\n[[antenna]]\npattern = \"" + iso + "\"\n" + c.antenna2);
    const SiteFile file = ReadSiteFile(site.string(), {});
    ASSERT_EQ(file.site.antennas.size(), 2u);
    EXPECT_NEAR(file.site.antennas[1].power / file.site.antennas[0].power, c.power2, 1e-12)
        << c.antenna2;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace lobemap::engine
