// Antenna files: the dB and field conversions, the item rules of reading, and the lines that
// writing produces.

#include "antenna/antenna_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "model/field_db.h"
#include "model/program_error.h"
#include "tests/antenna_test_support.h"

namespace lobemap::testing {
namespace {

// Lines "0", "-1", ..., "-last" from `first`, each ended with `eol`.
std::string ValueLines(int first, int last, std::string_view eol = "\r\n") {
  std::string out;
  for (int n = first; n <= last; ++n) {
    // The sign is written apart from the digits, so 0 comes out as "0" and not "-0", while `n`
    // itself stays positive: ValueLines(5, 36) starts with "-5".
    if (n != 0) out += '-';
    out += std::to_string(n);
    out += eol;
  }
  return out;
}

// The horizontal figures -0 to -36 dB, as a full file writes them.
std::vector<std::optional<float>> FullHorizontal() {
  std::vector<std::optional<float>> db;
  // Entry n is the figure that reading stores at field[10 * n], so 37 entries reach from index 0
  // to index 360.
  for (int n = 0; n <= 36; ++n) db.push_back(-static_cast<float>(n));
  return db;
}

// Counting from 100 keeps these values apart from both the 7 that the reading test fills in
// beforehand and the 0 expected for a missing sample.
std::vector<float> Samples(int count) {
  std::vector<float> v;
  for (int n = 0; n < count; ++n) v.push_back(static_cast<float>(100 + n));
  return v;
}

// The file text for Samples(count). It ends right after the last line end with no empty line
// behind it, and in that form the last sample is lost: 10 lines yield the 9 samples 100 to 108.
std::string SampleLines(int count) {
  std::string out;
  for (int n = 0; n < count; ++n) out += std::to_string(100 + n) + "\r\n";
  return out;
}

// One pair checked in both directions. The field is 10 x e^(db x 2.3025848 / 10), so 0 dB is a
// field of 10, and the shortened constant puts 10 dB slightly below 100.
struct ConversionCase {
  float db;
  float field;  // worked in single precision with ln 10 as 2.3025848
};

TEST(AntennaFileTest, DbAndFieldConvertBothWays) {
  const ConversionCase cases[] = {
      {0, 10},
      {10, 99.9999847f},  // 10 x e^2.3025848
      {-10, 1.00000024f},
      {20, 999.999634f},  // 10 x e^4.6051696; with the exact ln 10 it would be 1000
      {30, 9999.99121f},
      {3, 19.9526234f},
      {-3.5f, 4.46683645f},
      {-110, 1.00000203e-10f},
  };
  for (const ConversionCase& c : cases) {
    // This comparison is relative (4 units in the last place), which suits fields from 1e-10 to
    // nearly 10000; the way back uses an absolute tolerance because dB figures stay small.
    EXPECT_FLOAT_EQ(DbToField(c.db), c.field) << c.db << " dB";
    EXPECT_NEAR(FieldToDb(c.field), c.db, 1e-4f) << c.field;
  }
  // Single-precision numbers near 20 lie about 1.9e-6 apart, so this tolerance accepts one value
  // only. A conversion using the exact ln 10 would give 20 and fail here.
  EXPECT_NEAR(FieldToDb(1000), 20.0000038f, 1e-6f);  // 10 x ln(100) / 2.3025848
}

TEST(AntennaFileTest, ConversionsOutsideTheirRangeRaise) {
  struct {
    float value;
    bool to_field;
    ErrorNumber number;
  } cases[] = {
      {400, true, kOverflow},            // 10^41 is beyond the single range
      {385, true, kOverflow},            // 10^39.5 passes e^x but not the factor 10
      {0, false, kIllegalFunctionCall},  // no dB figure for a zero field
      {-1, false, kIllegalFunctionCall},
  };
  for (const auto& c : cases) {
    try {
      if (c.to_field) {
        DbToField(c.value);
      } else {
        FieldToDb(c.value);
      }
      // Reached only when the conversion returned normally. It records the failure without leaving
      // the loop, so the remaining cases still run.
      ADD_FAILURE() << "no error for " << c.value;
    } catch (const ProgramError& e) {
      EXPECT_EQ(e.number(), c.number) << c.value;
    }
  }
  // 10^-39 lies below the normal single range, so the result may be a denormal number or plain
  // zero; the check accepts both.
  EXPECT_GE(DbToField(-400), 0.0f);  // a vanishing field is no error
}

struct ReadCase {
  const char* what;
  std::string bytes;
  std::string name;
  std::vector<std::optional<float>> horizontal_db;  // entries 0, 10, ...; missing: unchanged
  std::vector<float> vertical;                      // samples 0, 1, ...; missing: 0
};

class AntennaFileReadTest : public AntennaConsoleTest {};

TEST_F(AntennaFileReadTest, FirstAntennaFollowsTheItemRules) {
  // Name and 37 figures complete the horizontal part, so whatever a case appends to `head` is met
  // where the reader looks for the marker, not as further figures.
  const std::string head = "Panel\r\n" + ValueLines(0, 36);
  const ReadCase cases[] = {
      {"name and 37 values only", head, "Panel", FullHorizontal(), {}},
      {"empty file keeps everything", "", "10 dB OMNI", {}, {}},
      {"early end keeps later entries", "Short\r\n0\r\n-1\r\n-2\r\n", "Short", {0, -1, -2}, {}},
      {"no marker", head + "Notes, more notes\r\nline two\r\n", "Panel", FullHorizontal(), {}},
      {"45 samples ending the file: the last is 0", head + "VERTICAL\r\n" + SampleLines(45),
       "Panel", FullHorizontal(), Samples(44)},
      {"45 samples and an empty line", head + "VERTICAL\r\n" + SampleLines(45) + "\r\n", "Panel",
       FullHorizontal(), Samples(45)},
      {"few samples", head + "free text\r\nVERTICAL\r\n" + SampleLines(10), "Panel",
       FullHorizontal(), Samples(9)},
      {"name with a comma",
       "Yagi, 12 el\r\n" + ValueLines(0, 36),
       "Yagi",
       [] {
         // The name ends at the comma, and the rest of its line supplies two figures: "12" and
         // then "el", which counts as 0. The value lines therefore start at the third entry, and
         // only 0 to -34 fit into the 37.
         std::vector<std::optional<float>> db{12, 0};
         for (int n = 0; n <= 34; ++n) db.push_back(-static_cast<float>(n));
         return db;
       }(),
       {}},
      {"quoted name keeps its comma",
       "\"Panel, 90 deg\"\r\n" + ValueLines(0, 36),
       "Panel, 90 deg",
       FullHorizontal(),
       {}},
      {"several values on a line",
       "Multi\r\n0,-1,-2 -3   -4\r\n" + ValueLines(5, 36),
       "Multi",
       FullHorizontal(),
       {}},
      {"empty line is a value of 0", "Gap\r\n-5\r\n\r\n-7\r\n", "Gap", {-5, 0, -7}, {}},
      {"LF-only line ends",
       "Panel\n" + ValueLines(0, 36, "\n") + "VERTICAL\n1\n2\n\n",
       "Panel",
       FullHorizontal(),
       {1, 2}},
      {"blanks after the last value",
       "Panel\r\n" + ValueLines(0, 35) + "-36   ",
       "Panel",
       FullHorizontal(),
       {}},
      {"blank line at the end", head + "   ", "Panel", FullHorizontal(), {}},
      {"blanks after the last sample",
       head + "VERTICAL\r\n1\r\n2\r\n3   ",
       "Panel",
       FullHorizontal(),
       {1, 2}},
      {"Ctrl-Z ends the file",
       "Panel\r\n" + ValueLines(0, 9) + "\x1a" + ValueLines(10, 36),
       "Panel",
       {0, -1, -2, -3, -4, -5, -6, -7, -8, -9},
       {}},
      {"marker with blanks around",
       head + "   VERTICAL   \r\n5\r\n6\r\n\r\n",
       "Panel",
       FullHorizontal(),
       {5, 6}},
      {"marker in mixed case", head + "Vertical\r\n5\r\n6\r\n\r\n", "Panel", FullHorizontal(), {}},
      {"marker followed by words",
       head + "VERTICAL data\r\n5\r\n6\r\n\r\n",
       "Panel",
       FullHorizontal(),
       {}},
      {"samples split only at commas",
       head + "VERTICAL\r\n1 2,-3\r\n4.5\r\n\r\n",
       "Panel",
       FullHorizontal(),
       {12, -3, 4.5f}},
      {"sample that is not a number",
       head + "VERTICAL\r\nabc\r\n5dB\r\n\r\n",
       "Panel",
       FullHorizontal(),
       {0, 5}},
      {"empty sample line",
       head + "VERTICAL\r\n1\r\n\r\n3\r\n\r\n",
       "Panel",
       FullHorizontal(),
       {1, 0, 3}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes("T.ANT", c.bytes);
    // The cases share one state, and the check for 100 below relies on fields that an earlier case
    // has not changed.
    Restart();
    state.ant1.vert_field.fill(7);  // every sample is rewritten, present or not

    ReadAntennaFile(state, console, "T.ANT", 1);

    EXPECT_EQ(state.ant1.name, c.name);
    for (std::size_t n = 0; n <= 36; ++n) {
      // A figure the file did not supply leaves the 100 of the initial antenna. After "Short" with
      // three figures, indexes 0, 10 and 20 are converted and 30 onwards still hold 100.
      const float expected =
          n < c.horizontal_db.size() && c.horizontal_db[n] ? DbToField(*c.horizontal_db[n]) : 100;
      EXPECT_EQ(state.ant1.field[10 * n], expected) << "value " << n;
      // For n = 36 the in-between index would be 365, past the last entry, 360.
      if (n < 36) {
        EXPECT_EQ(state.ant1.field[10 * n + 5], 100.0f);  // in between: untouched
      }
    }
    for (std::size_t n = 0; n <= 44; ++n) {
      // Unlike the horizontal entries, samples that were not read become 0 instead of keeping
      // their earlier value.
      const float expected = n < c.vertical.size() ? c.vertical[n] : 0;
      EXPECT_EQ(state.ant1.vert_field[10 * n], expected) << "sample " << n;
    }
    EXPECT_EQ(state.ant2.field, initial().ant2.field);
    EXPECT_FALSE(console.file().is_open());
  }
}

TEST_F(AntennaFileReadTest, SecondAntennaStopsAfterTheHorizontalValues) {
  WriteBytes("B.ANT", "Second\r\n" + ValueLines(0, 36) + "VERTICAL\r\n5\r\n6\r\n\r\n");
  // The file does hold samples after a marker. Had they been read for antenna 2, a 5, a 6 or the 0
  // of a missing sample would replace some of these sevens.
  state.ant1.vert_field.fill(7);
  ReadAntennaFile(state, console, "B.ANT", 2);

  EXPECT_EQ(state.ant2.name, "Second");
  for (std::size_t n = 0; n <= 36; ++n) {
    EXPECT_EQ(state.ant2.field[10 * n], DbToField(-static_cast<float>(n)));
  }
  // Still the initial value. A converted -110 dB would be 1.00000203e-10, so the exact comparison
  // tells the two apart.
  EXPECT_EQ(state.ant2.field[5], 1e-10f);
  for (float v : state.ant1.vert_field) ASSERT_EQ(v, 7.0f);
  EXPECT_EQ(state.ant1.name, "10 dB OMNI");
  EXPECT_EQ(state.ant1.field, initial().ant1.field);
  EXPECT_FALSE(console.file().is_open());
}

TEST_F(AntennaFileReadTest, FigureBeyondTheSingleRangeRaisesOverflow) {
  // The bad figure comes second, so it belongs to field[10], which is checked at the end.
  WriteBytes("BIG.ANT", "Big\r\n0\r\n400\r\n");
  try {
    ReadAntennaFile(state, console, "BIG.ANT", 1);
    FAIL() << "no error";
  } catch (const ProgramError& e) {
    EXPECT_EQ(e.number(), kOverflow);
  }
  EXPECT_EQ(state.ant1.field[10], 100.0f);  // nothing infinite was stored
}

class AntennaFileWriteTest : public AntennaConsoleTest {};

TEST(AntennaDescriptionLine, QuotesWhatWouldNotReadBackWhole) {
  const struct {
    const char* description;
    const char* line;
  } cases[] = {
      {"Two bay array", "Two bay array"},
      {"", ""},
      {"Panel 90 deg \"wide\"", "Panel 90 deg \"wide\""},  // a quote inside is harmless
      {"Two bay array, 90 deg", "\"Two bay array, 90 deg\""},
      {"  \"Big\" panel", "\"  'Big' panel\""},  // a leading quote would end the name early
      {"a,\"b\"", "\"a,'b'\""},
  };
  // A comma or a leading quote, even after blanks, puts the whole text in quotes. Double quotes
  // inside then turn into apostrophes, since they would close the quoted name too soon.
  for (const auto& c : cases) EXPECT_EQ(DescriptionLine(c.description), c.line) << c.description;
}

// Splits at CR LF only, so "A\r\n\r\n" gives "A" and "", with no extra entry for the end of the
// text. A last line without its line end is marked, which makes a comparison with the expected
// text fail.
std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start) + "<no line end>");
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST_F(AntennaFileWriteTest, EntriesWithoutAFigureRepeatThePreviousLine) {
  state.result_field.fill(0);
  state.result_field[10] = 100;         // 10 dB
  state.result_field[20] = 0;           // repeats 10.00
  state.result_field[30] = -5;          // repeats 10.00
  state.result_field[40] = 4.4668359f;  // -3.5 dB
  state.result_field[5] = 1000;         // not a multiple of 10: not written

  WriteAntennaFile(state, console, "OUT.ANT", "Test, with comma");
  const std::vector<std::string> lines = SplitCrLf(ReadBytes("OUT.ANT"));

  // One description line, 37 figures, two empty lines and seven lines about the antennas make 47.
  // The figure for index 10 * n is in lines[n + 1]. The assertion stops the test before a shorter
  // list is indexed.
  ASSERT_EQ(lines.size(), 47u);
  EXPECT_EQ(lines[0], "\"Test, with comma\"");  // quoted, so it reads back whole
  EXPECT_EQ(lines[1], "   0.00");               // no figure yet: 0
  EXPECT_EQ(lines[2], "  10.00");
  EXPECT_EQ(lines[3], "  10.00");
  EXPECT_EQ(lines[4], "  10.00");
  EXPECT_EQ(lines[5], "  -3.50");
  EXPECT_EQ(lines[6], "  -3.50");
  // Index 360, the last figure: the -3.50 from index 40 has been carried through all the zero
  // entries after it.
  EXPECT_EQ(lines[37], "  -3.50");
  EXPECT_EQ(lines[38], "");
  EXPECT_EQ(lines[39], "");
  EXPECT_EQ(lines[40], "Antenna 1:10 dB OMNI");
  EXPECT_EQ(lines[46], "Delay    : 0 ");
  EXPECT_FALSE(console.file().is_open());
}

TEST_F(AntennaFileWriteTest, ValueLinesReadBackAsTheirFields) {
  state.result_field.fill(0);
  state.result_field[0] = 100;
  state.result_field[90] = 1;
  state.result_field[180] = 1000;
  WriteAntennaFile(state, console, "BACK.ANT", "Back");
  // Reading into antenna 2 stops after the 37 figures, so the text lines that follow them in the
  // file play no part.
  ReadAntennaFile(state, console, "BACK.ANT", 2);

  EXPECT_EQ(state.ant2.name, "Back");
  // The lines hold 10.00, 10.00, -10.00, 20.00 and 20.00.
  EXPECT_EQ(state.ant2.field[0], DbToField(10));
  // Compared with the converted figure and not with 100, because the field passes through the
  // two-decimal text and comes back as about 99.99998.
  EXPECT_EQ(state.ant2.field[80], DbToField(10));  // repeated figure
  EXPECT_EQ(state.ant2.field[90], DbToField(-10));
  EXPECT_EQ(state.ant2.field[180], DbToField(20));
  EXPECT_EQ(state.ant2.field[360], DbToField(20));
  // The round trip costs about two units in the last place, which this looser comparison allows.
  EXPECT_FLOAT_EQ(state.ant2.field[0], 100);
}

}  // namespace
}  // namespace lobemap::testing
