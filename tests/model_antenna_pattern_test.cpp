// Antenna files as values: a pattern read from a file's bytes, what a short or empty file leaves
// to the earlier antenna, and a saved result written as bytes.

#include <gtest/gtest.h>

#include <string>

#include "model/antenna_pattern.h"
#include "model/field_db.h"
#include "model/program_error.h"
#include "model/saved_result.h"
#include "tests/support/program_error_number.h"

namespace lobemap::testing {
namespace {

// "Panel", the figures 0, -1, ..., -36 dB, a note and a vertical section of `vertical` lines.
std::string PanelFile(const std::string& vertical) {
  std::string text = "Panel\r\n";
  for (int n = 0; n <= 36; ++n) text += std::to_string(-n) + "\r\n";
  return text + "made by hand\r\nVERTICAL\r\n" + vertical;
}

TEST(ModelAntennaPattern, ReadsNameFiguresAndVerticalSection) {
  const Pattern p =
      ReadPattern(PanelFile("1\r\n-2.5\r\n3\r\nEND\r\n"), PatternParts::kHorizontalAndVertical);
  EXPECT_EQ(p.name, "Panel");
  ASSERT_EQ(p.horizontal.size(), kHorizontalFigures);
  for (std::size_t n = 0; n < kHorizontalFigures; ++n) {
    EXPECT_EQ(p.horizontal[n], DbToField(-static_cast<float>(n))) << n;  // dB as field values
  }
  ASSERT_TRUE(p.vertical);
  EXPECT_EQ((*p.vertical)[0], 1.0f);
  EXPECT_EQ((*p.vertical)[1], -2.5f);
  EXPECT_EQ((*p.vertical)[2], 3.0f);
  // The item that ends the file ("END") and every figure after it read as 0.
  for (std::size_t n = 3; n < kVerticalFigures; ++n) EXPECT_EQ((*p.vertical)[n], 0.0f) << n;
}

TEST(ModelAntennaPattern, WhatAShortFileLeavesToTheEarlierAntenna) {
  struct Case {
    const char* what;
    std::string bytes;
    PatternParts parts;
    std::optional<std::string> name;
    std::size_t figures;
    bool vertical;
  };
  const Case cases[] = {
      {"empty file", "", PatternParts::kHorizontalAndVertical, std::nullopt, 0, true},
      {"name only", "Dipole\r\n", PatternParts::kHorizontalAndVertical, "Dipole", 0, true},
      {"three figures", "Dipole\r\n1\r\n2\r\n3\r\n", PatternParts::kHorizontal, "Dipole", 3, false},
      {"antenna 2 stops before the section", PanelFile("x\r\n"), PatternParts::kHorizontal, "Panel",
       37, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Pattern p = ReadPattern(c.bytes, c.parts);
    EXPECT_EQ(p.name, c.name);
    EXPECT_EQ(p.horizontal.size(), c.figures);
    EXPECT_EQ(p.vertical.has_value(), c.vertical);

    AzimuthArray field;
    field.fill(7);
    ApplyHorizontal(p, field);
    for (std::size_t i = 0; i <= 360; ++i) {
      const bool replaced = i % 10 == 0 && i / 10 < c.figures;
      if (!replaced) {
        EXPECT_EQ(field[i], 7.0f) << i;  // kept from before
      }
    }
  }
}

TEST(ModelAntennaPattern, ErrorsRaiseTheirNumbers) {
  // 1E39 leaves the single range as it is read; 400 dB does when it becomes a field value.
  EXPECT_EQ(ErrorNumberOf([] { ReadPattern("Big\r\n1E39\r\n", PatternParts::kHorizontal); }),
            kOverflow);
  EXPECT_EQ(ErrorNumberOf([] { ReadPattern("Big\r\n0\r\n400\r\n", PatternParts::kHorizontal); }),
            kOverflow);
  EXPECT_EQ(ErrorNumberOf(
                [] { ReadPattern(PanelFile("1E39\r\n"), PatternParts::kHorizontalAndVertical); }),
            kOverflow);
  // Antenna 2 never reads the section, so its fault there goes unnoticed.
  EXPECT_EQ(ErrorNumberOf([] { ReadPattern(PanelFile("1E39\r\n"), PatternParts::kHorizontal); }),
            0);
}

TEST(ModelAntennaPattern, NamesWithoutAPointGetTheAntennaExtension) {
  const struct {
    const char* typed;
    const char* name;
  } cases[] = {{"", ""},
               {"PLOT", "PLOT.ANT"},
               {"plot", "plot.ANT"},
               {"OUT.TXT", "OUT.TXT"},
               {"PLOT.", "PLOT."}};
  for (const auto& c : cases) EXPECT_EQ(WithAntennaExtension(c.typed), c.name) << c.typed;
}

TEST(ModelSavedResult, SavedBytesReadBackAsTheSameFigures) {
  SavedResult r;
  r.description = "Back, again";
  for (std::size_t i = 0; i <= 360; i += 10) r.field[i] = DbToField(static_cast<float>(i) / 20);
  r.ant1_name = "A\r\nVERTICAL, \"x\"";  // a name that must not read as the marker
  const Pattern p = ReadPattern(SavedResultBytes(r), PatternParts::kHorizontalAndVertical);
  EXPECT_EQ(p.name, "Back, again");
  ASSERT_EQ(p.horizontal.size(), kHorizontalFigures);
  for (std::size_t n = 0; n < kHorizontalFigures; ++n) {
    // Two decimals of dB: 0.00, 0.50, 1.00, ... read back as those figures' field values.
    EXPECT_EQ(p.horizontal[n], DbToField(static_cast<float>(n) / 2)) << n;
  }
  // No header line reads as the marker, so the section is empty: every figure 0.
  for (float v : *p.vertical) EXPECT_EQ(v, 0.0f);
}

// A field value too small for a level raises 5 as its figure is worked out.
TEST(ModelSavedResult, FieldTooSmallForALevelIsIllegalFunctionCall) {
  SavedResult r;
  r.field[10] = 1e-45f;  // a tenth of it is 0, which has no logarithm
  EXPECT_EQ(ErrorNumberOf([&] { SavedResultBytes(r); }), kIllegalFunctionCall);
}

}  // namespace
}  // namespace lobemap::testing
