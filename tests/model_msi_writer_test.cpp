// The .msi/.pln writer and its reader: what every written file holds by the format's rules
// (checked on the text itself), what reading it back gives, and the forms of real files that
// the reader accepts with a warning.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "model/ascii_text.h"
#include "model/msi_format.h"
#include "model/msi_writer.h"
#include "support/file_bytes.h"

namespace lobemap {
namespace {

using lobemap::testing::ReadBytes;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find("\r\n", pos);
    EXPECT_NE(end, std::string::npos) << "a line without CR LF at " << pos;
    if (end == std::string::npos) break;
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

// The format's rules, checked on the written text without the program's reader: printable
// ASCII, CR LF, NAME first, GAIN with a unit, one COMMENT at most, both blocks of 360 rows at
// 0..359, "angle value" with one blank and two decimals, each block's least value 0.00.
void CheckWrittenRules(const std::string& text, const std::string& what) {
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    ASSERT_TRUE((code >= 32 && code < 127) || c == '\r' || c == '\n') << what << ": " << int{code};
  }
  const std::vector<std::string> lines = Lines(text);
  ASSERT_FALSE(lines.empty()) << what;
  EXPECT_EQ(lines[0].rfind("NAME", 0), 0u) << what;
  int comments = 0;
  std::size_t n = 0;
  for (; n < lines.size() && lines[n].rfind("HORIZONTAL", 0) != 0; ++n) {
    const std::string& line = lines[n];
    EXPECT_EQ(line.find("  "), std::string::npos) << what << ": " << line;
    if (line.rfind("COMMENT", 0) == 0) ++comments;
    if (line.rfind("GAIN ", 0) == 0) {
      EXPECT_TRUE(line.ends_with(" dBi") || line.ends_with(" dBd")) << what << ": " << line;
    }
    if (line.rfind("FREQUENCY ", 0) == 0) {
      EXPECT_EQ(line.find_first_not_of("0123456789.e+-", 10), std::string::npos)
          << what << ": " << line;
    }
  }
  EXPECT_LE(comments, 1) << what;
  for (const char* key : {"HORIZONTAL", "VERTICAL"}) {
    ASSERT_LT(n, lines.size()) << what << ": no " << key;
    ASSERT_EQ(lines[n], std::string(key) + " 360") << what;
    double least = 1e9;
    for (int a = 0; a < 360; ++a) {
      const std::string& row = lines.at(++n);
      const std::string angle = std::to_string(a) + " ";
      ASSERT_EQ(row.rfind(angle, 0), 0u) << what << ": " << row;
      const std::string value = row.substr(angle.size());
      ASSERT_GE(value.size(), 4u) << what << ": " << row;
      EXPECT_EQ(value[value.size() - 3], '.') << what << ": " << row;
      least = std::min(least, std::stod(value));
    }
    EXPECT_EQ(least, 0.0) << what << " " << key;
    ++n;
  }
  EXPECT_EQ(n, lines.size()) << what;
}

// The gain in dBi at a direction of each block, as the engine reads it.
float GainAt(const MsiPattern& p, const std::vector<PatternSample>& block, float angle) {
  const float level = p.gain - (block.empty() ? 0.0f : SampleAt(block, angle));
  return ConvertGain(level, p.gain_unit, GainUnit::kDbi);
}

struct Source {
  const char* what;
  std::string text;
};

void PrintTo(const Source& s, std::ostream* os) {
  *os << s.what;
}

std::vector<Source> Sources() {
  std::vector<Source> sources;
  const std::string dir = std::string(LOBEMAP_FIXTURES) + "/msi";
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().string());
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    sources.push_back({"fixture", ReadBytes(name)});
  }
  sources.push_back({"no vertical, no unit, a band",
                     "NAME x\nFREQUENCY 824-894\nGAIN 13.6\nHORIZONTAL 4\n0 0\n90 3\n180 20\n270 "
                     "3\n"});
  sources.push_back({"neither block through the maximum",
                     "NAME y\nGAIN 10 dBi\nHORIZONTAL 2\n0 1.5\n180 20\nVERTICAL 3\n0 2.25\n10 "
                     "3\n200 30\n"});
  sources.push_back({"gains above GAIN", "NAME z\nGAIN 3 dBd\nHORIZONTAL 2\n0 -1\n180 5\n"});
  sources.push_back({"rows at 359.9999 and 0.1 degrees",
                     "GAIN 5 dBi\nHORIZONTAL 3\n0.1 0\n180 10\n359.9999 0.5\n"});
  sources.push_back({"Latin-1 and UTF-8 text, other keys",
                     "NAME Antenne 6\xB0 T\xC3\xBC rm\nMAKE M\xFCller\nX_KEY a\xB5 b\nGAIN 2 dBi\n"
                     "COMMENT first\nCOMMENT second \xC2\xB0\nHORIZONTAL 1\n0 0\n"});
  return sources;
}

class MsiWritten : public ::testing::TestWithParam<Source> {};

// Written, the file keeps the rules; read back, it gives the source's gains in every direction
// (within the two decimals of the rows and of an offset) and writes again to the same bytes.
TEST_P(MsiWritten, KeepsTheRulesAndReadsBackToTheSameValues) {
  const MsiPattern source = ParseMsi(GetParam().text, "source.msi");
  const std::string text = FormatMsi(source);
  CheckWrittenRules(text, GetParam().what);
  const MsiPattern back = ParseMsi(text, "back.msi");
  EXPECT_TRUE(back.warnings.empty()) << back.warnings.front();
  EXPECT_EQ(back.gain_unit, GainUnit::kDbi);
  EXPECT_TRUE(back.gain_unit_given);
  EXPECT_EQ(FormatMsi(back), text);
  for (int a = 0; a < 360; ++a) {
    const auto angle = static_cast<float>(a);
    EXPECT_NEAR(GainAt(back, back.horizontal, angle), GainAt(source, source.horizontal, angle),
                0.0101f)
        << a;
    EXPECT_NEAR(GainAt(back, back.vertical, angle), GainAt(source, source.vertical, angle), 0.0101f)
        << a;
  }
  // dBd asked for: the same figures 2.15 dB lower.
  const MsiPattern dbd = ParseMsi(FormatMsi(source, GainUnit::kDbd), "dbd.msi");
  EXPECT_EQ(dbd.gain_unit, GainUnit::kDbd);
  EXPECT_NEAR(dbd.gain, back.gain - 2.15f, 0.0051f);
}

INSTANTIATE_TEST_SUITE_P(Sources, MsiWritten, ::testing::ValuesIn(Sources()));

std::string HeaderOf(const std::string& text) {
  return text.substr(0, text.find("HORIZONTAL 360"));
}

// The header a source gets: its unit and figure, its frequency, its tilt and keys in ASCII.
TEST(MsiWriter, HeaderLines) {
  struct Case {
    std::string source_header;
    std::string written_header;
  };
  const Case cases[] = {
      {"NAME a\nGAIN 13.60 dBd\n", "NAME a\r\nGAIN 15.75 dBi\r\nCOMMENT Source gain: 13.6 dBd\r\n"},
      {"NAME a\nGAIN 13.6\n",
       "NAME a\r\nGAIN 15.75 dBi\r\nCOMMENT Source gain: 13.6 with no unit, read as dBd\r\n"},
      {"NAME a\nFREQUENCY 824-894\nGAIN 1 dBi\n",
       "NAME a\r\nFREQUENCY 859\r\nGAIN 1.00 dBi\r\nCOMMENT Frequency band: 824-894, written as "
       "its middle\r\n"},
      {"NAME a\nFREQUENCY 450 MHz\nGAIN 1 dBi\n", "NAME a\r\nFREQUENCY 450\r\nGAIN 1.00 dBi\r\n"},
      {"NAME a\nFREQUENCY 1.8 GHz\nGAIN 1 dBi\n",
       "NAME a\r\nFREQUENCY 1800\r\nGAIN 1.00 dBi\r\nCOMMENT Frequency: 1.8 GHz\r\n"},
      {"NAME a\nGAIN 1 dBi\nELECTRICAL_TILT 4.5 deg\nPOLARIZATION +45\n",
       "NAME a\r\nGAIN 1.00 dBi\r\nTILT ELECTRICAL\r\nELECTRICAL_TILT 4.5\r\nPOLARIZATION +45\r\n"},
      {"Omni \xB1"
       "5\xB0\nGAIN 1 dBi\nTILT MECHANICAL\nx_width 10\xB0\n",
       "NAME Omni +/-5deg\r\nGAIN 1.00 dBi\r\nTILT MECHANICAL\r\nX_WIDTH 10deg\r\n"},
      // A key that would read as one of the writer's own goes into the comment.
      {"NAME a\nGAIN 1 dBi\nG\xC3\x84IN 7\n", "NAME a\r\nGAIN 1.00 dBi\r\nCOMMENT GAIN 7\r\n"},
      {"NAME a\nGAIN 1 dBi\nCOMMENT one\nCOMMENT two\n",
       "NAME a\r\nGAIN 1.00 dBi\r\nCOMMENT one; two\r\n"},
      // An item made from the source's text keeps its "; " from splitting it on reading: a part
      // would be taken for the writer's offset of a block.
      {"NAME a\nFREQUENCY 900; VERTICAL peak 5.00 dB below GAIN\nGAIN 1 dBi\nG\xC3\x84IN 7; x\n",
       "NAME a\r\nFREQUENCY 900\r\nGAIN 1.00 dBi\r\nCOMMENT Frequency: 900, VERTICAL peak 5.00 "
       "dB below GAIN; GAIN 7, x\r\n"},
      // A fuzz input: a carried value "7 ; 8" came back as "7; 8" when written again.
      {"NAME a\nGAIN 1 dBi\nG\xC3\x84IN 7 ; 8\n",
       "NAME a\r\nGAIN 1.00 dBi\r\nCOMMENT GAIN 7 , 8\r\n"},
  };
  std::string blocks;
  for (const char* key : {"HORIZONTAL", "VERTICAL"}) {
    blocks += std::string(key) + " 360\n";
    for (int a = 0; a < 360; ++a) blocks += std::to_string(a) + " 0\n";
  }
  for (const Case& c : cases) {
    const std::string written = FormatMsi(ParseMsi(c.source_header + blocks, "h.msi"));
    EXPECT_EQ(HeaderOf(written), c.written_header) << c.source_header;
    // Read back, the same rows (all 0.00) and the same text written again.
    const MsiPattern back = ParseMsi(written, "w.msi");
    EXPECT_TRUE(std::all_of(back.vertical.begin(), back.vertical.end(),
                            [](const PatternSample& row) { return row.value == 0.0f; }))
        << c.source_header;
    EXPECT_EQ(FormatMsi(back), written) << c.source_header;
  }
}

// A block that does not pass through GAIN is written with its least value 0.00 and its offset
// in the comment; reading applies the offset again.
TEST(MsiWriter, OffsetOfABlockBelowTheMaximumIsRestored) {
  MsiPattern p;
  p.name = "offset";
  p.gain = 10;
  p.gain_unit = GainUnit::kDbi;
  p.gain_unit_given = true;
  for (int a = 0; a < 360; ++a) {
    const auto angle = static_cast<float>(a);
    p.horizontal.push_back({angle, a == 0 ? 0.0f : 5.0f});
    p.vertical.push_back({angle, 3.0f + 0.01f * angle});
  }
  const std::string text = FormatMsi(p);
  EXPECT_NE(text.find("\r\nCOMMENT VERTICAL peak 3.00 dB below GAIN\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nVERTICAL 360\r\n0 0.00\r\n1 0.01\r\n"), std::string::npos);
  const MsiPattern back = ParseMsi(text, "o.msi");
  EXPECT_TRUE(back.comments.empty());  // the offset is applied, not kept as a comment
  for (std::size_t a = 0; a < 360; ++a) {
    EXPECT_NEAR(back.vertical[a].value, p.vertical[a].value, 1e-4f);
  }
  EXPECT_EQ(FormatMsi(back), text);
}

// Forms real files use beyond the rules: read, with a warning that names what was met.
TEST(MsiReader, RealFormsAreReadWithAWarning) {
  struct Case {
    const char* what;
    std::string text;
    const char* warning;
    std::vector<PatternSample> horizontal;
    float gain;
    GainUnit unit;
  };
  const Case cases[] = {
      {"no row count",
       "GAIN 3\nHORIZONTAL\n0 0\n90 2\nVERTICAL 1\n0 0\n",
       "HORIZONTAL (line 2) gives no row count: its 2 rows are read up to the first line that is "
       "no row",
       {{0, 0}, {90, 2}},
       3,
       GainUnit::kDbd},
      {"no row count, to the end",
       "GAIN 3\nHORIZONTAL\n0 0\n90 2\n",
       "HORIZONTAL (line 2) gives no row count: its 2 rows are read up to the first line that is "
       "no row",
       {{0, 0}, {90, 2}},
       3,
       GainUnit::kDbd},
      {"words after the count",
       "GAIN 3\nHORIZONTAL 2 0\n0 0\n90 2\n",
       "line 2: HORIZONTAL 2 is followed by \"0\", passed over",
       {{0, 0}, {90, 2}},
       3,
       GainUnit::kDbd},
      {"unit before the figure",
       "GAIN (dBi) 9.1\nHORIZONTAL 1\n0 0\n",
       "line 1: GAIN gives its unit before the figure ((dBi) 9.1)",
       {{0, 0}},
       9.1f,
       GainUnit::kDbi},
      {"a row at 360 and none at 0",
       "GAIN 3\nHORIZONTAL 2\n90 2\n360 1\n",
       "line 4: HORIZONTAL row at 360 read as the row at 0",
       {{0, 1}, {90, 2}},
       3,
       GainUnit::kDbd},
      {"rows at 0 and 360 alike",
       "GAIN 3\nHORIZONTAL 3\n0 1\n90 2\n360 1\n",
       "line 5: HORIZONTAL row at 360 read as the row at 0",
       {{0, 1}, {90, 2}},
       3,
       GainUnit::kDbd},
      {"angles from -180 to 180",
       "GAIN 3\nHORIZONTAL 4\n-180 20\n-90 6\n0 0\n180 20\n",
       "HORIZONTAL counts its angles from -180 to 180: read with -90 as 270",
       {{0, 0}, {180, 20}, {270, 6}},
       3,
       GainUnit::kDbd},
  };
  for (const Case& c : cases) {
    const MsiPattern p = ParseMsi(c.text, "f.msi");
    ASSERT_FALSE(p.warnings.empty()) << c.what;
    EXPECT_EQ(p.warnings[0], c.warning) << c.what;
    EXPECT_EQ(p.horizontal, c.horizontal) << c.what;
    EXPECT_FLOAT_EQ(p.gain, c.gain) << c.what;
    EXPECT_EQ(p.gain_unit, c.unit) << c.what;
  }
  // The rules' own form gives no warning.
  EXPECT_TRUE(ParseMsi("GAIN 3 dBi\nHORIZONTAL 1\n0 0\n", "f.msi").warnings.empty());
}

// A block of 100,000 rows (the most a block may declare) is read; the check for angles given
// twice still finds one at the end.
TEST(MsiReader, TheLargestBlock) {
  std::string text = "GAIN 0\nHORIZONTAL 100000\n";
  for (int i = 0; i < 100000; ++i) text += std::to_string(i * 0.0036) + " 1\n";
  EXPECT_EQ(ParseMsi(text, "big.msi").horizontal.size(), 100000u);
  text.replace(text.rfind('\n', text.size() - 2) + 1, std::string::npos, "0 2\n");
  try {
    ParseMsi(text, "big.msi");
    ADD_FAILURE() << "accepted a repeated angle";
  } catch (const MsiError& e) {
    EXPECT_EQ(std::string(e.what()), "big.msi:100002: angle given twice: 0");
  }
}

TEST(AsciiText, EveryByteBecomesPrintableAscii) {
  struct Case {
    std::string in;
    const char* out;
  };
  const Case cases[] = {
      {"Tilt 6\xC2\xB0", "Tilt 6deg"},              // UTF-8 degree sign
      {"Tilt 6\xB0", "Tilt 6deg"},                  // the same in Latin-1
      {"M\xFCller \xE9t\xE9", "Muller ete"},        // Latin-1 letters lose their accents
      {"\x93quoted\x94 \x96 x", "\"quoted\" - x"},  // Windows-1252 quotes and dash
      {"a\tb  c\r", "a b c"},                       // controls and runs of blanks: one blank
      {"\xE2\x82\xAC 5 \xE6\x97\xA5", "EUR 5 ?"},   // a sign spelled, a letter with no ASCII
      {"  edge  ", "edge"},
  };
  for (const Case& c : cases) EXPECT_EQ(AsciiText(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace lobemap
