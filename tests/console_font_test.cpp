// The screen font: PSF version 1 and 2 files, plain or gzip-compressed, their Unicode tables
// read into code page 437, the fallback glyph, and the files that are refused.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/font.h"

namespace lobemap {
namespace {

using Bytes = std::vector<unsigned char>;

// A recognisable bitmap for glyph g: its rows are g * 16 + y + 1 (glyphs up to 14 differ).
std::uint8_t GlyphRow(int g, int y) {
  return static_cast<std::uint8_t>(g * 16 + y + 1);
}

void AppendGlyphs(Bytes& out, int count, int height = 16) {
  for (int g = 0; g < count; ++g) {
    for (int y = 0; y < height; ++y) out.push_back(GlyphRow(g % 15, y));
  }
}

void AppendLe32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void AppendLe16(Bytes& out, unsigned v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>(v >> 8));
}

Bytes Psf2Header(std::uint32_t count, std::uint32_t flags, std::uint32_t height = 16,
                 std::uint32_t width = 8) {
  Bytes out = {0x72, 0xB5, 0x4A, 0x86};
  AppendLe32(out, 0);   // version
  AppendLe32(out, 32);  // header size
  AppendLe32(out, flags);
  AppendLe32(out, count);
  AppendLe32(out, height * ((width + 7) / 8));
  AppendLe32(out, height);
  AppendLe32(out, width);
  return out;
}

// Four glyphs: 0 is '?', 1 is 'A' and Greek capital alpha, 2 is capital theta (code page 437
// 0xE9), 3 is 'B' and then a combining sequence holding 'C'.
Bytes SmallPsf2() {
  Bytes out = Psf2Header(4, 1);
  AppendGlyphs(out, 4);
  const Bytes table = {'?',  0xFF, 'A',  0xCE, 0x91, 0xFF, 0xCE, 0x98,
                       0xFF, 'B',  0xFE, 'C',  0xCC, 0x81, 0xFF};
  out.insert(out.end(), table.begin(), table.end());
  return out;
}

class ConsoleFontTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const Bytes& data) {
    const std::string path = ::testing::TempDir() + "lobemap_font_" + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
    return path;
  }
  std::string WriteGzip(const std::string& name, const Bytes& data) {
    const std::string path = ::testing::TempDir() + "lobemap_font_" + name;
    gzFile out = gzopen(path.c_str(), "wb");
    gzwrite(out, data.data(), static_cast<unsigned>(data.size()));
    gzclose(out);
    return path;
  }
  // Whether the font draws ch with glyph g of the test bitmaps (-1: blank).
  static bool Draws(const Font& font, unsigned char ch, int g) {
    for (int y = 0; y < 16; ++y) {
      if (font.row_bits(ch, y) != (g < 0 ? 0 : GlyphRow(g, y))) return false;
    }
    return true;
  }
};

TEST_F(ConsoleFontTest, Version2GlyphsAreFoundThroughTheUnicodeTable) {
  for (bool compressed : {false, true}) {
    const std::string path =
        compressed ? WriteGzip("v2.psf.gz", SmallPsf2()) : Write("v2.psf", SmallPsf2());
    const Font font = Font::Load(path);
    EXPECT_TRUE(Draws(font, 'A', 1)) << compressed;
    EXPECT_TRUE(Draws(font, 0xE9, 2)) << compressed;  // Θ
    EXPECT_TRUE(Draws(font, 'B', 3)) << compressed;
    // 'C' only appears inside a combining sequence; it and 'Z' fall back to the '?' glyph.
    EXPECT_TRUE(Draws(font, 'C', 0)) << compressed;
    EXPECT_TRUE(Draws(font, 'Z', 0)) << compressed;
    EXPECT_TRUE(Draws(font, 0, -1)) << compressed;  // the character 0 is blank
  }
}

TEST_F(ConsoleFontTest, Version1With512GlyphsAndSequences) {
  Bytes font_file = {0x36, 0x04, 0x03, 16};  // 512 glyphs, with a table
  AppendGlyphs(font_file, 512);
  for (int g = 0; g < 512; ++g) {
    if (g == 0) AppendLe16(font_file, '?');
    if (g == 5) {
      AppendLe16(font_file, 0xFFFE);  // a sequence only: 'A' is not glyph 5
      AppendLe16(font_file, 'A');
      AppendLe16(font_file, 0x0301);
    }
    if (g == 301) AppendLe16(font_file, 'A');  // past the first 256 glyphs
    if (g == 302) {
      AppendLe16(font_file, 0x00B0);  // degree sign, code page 437 0xF8
      AppendLe16(font_file, 'D');
    }
    AppendLe16(font_file, 0xFFFF);
  }
  const Font font = Font::Load(WriteGzip("v1.psf.gz", font_file));
  EXPECT_TRUE(Draws(font, 'A', 301 % 15));
  EXPECT_TRUE(Draws(font, 0xF8, 302 % 15));
  EXPECT_TRUE(Draws(font, 'D', 302 % 15));
  EXPECT_TRUE(Draws(font, 'Q', 0));
}

TEST_F(ConsoleFontTest, WithoutATableGlyphsAreTakenByPosition) {
  Bytes font_file = {0x36, 0x04, 0x00, 16};
  AppendGlyphs(font_file, 256);
  const Font font = Font::Load(Write("v1plain.psf", font_file));
  EXPECT_TRUE(Draws(font, 'A', 'A' % 15));
  EXPECT_TRUE(Draws(font, 0xE9, 0xE9 % 15));
}

TEST_F(ConsoleFontTest, WithoutAQuestionMarkMissingCharactersAreBlank) {
  Bytes font_file = Psf2Header(2, 1);
  AppendGlyphs(font_file, 2);
  const Bytes table = {'A', 0xFF, 'B', 0xFF};
  font_file.insert(font_file.end(), table.begin(), table.end());
  const Font font = Font::Load(Write("noquestion.psf", font_file));
  EXPECT_TRUE(Draws(font, 'B', 1));
  EXPECT_TRUE(Draws(font, 'x', -1));
}

TEST_F(ConsoleFontTest, FilesThatAreNotAn8By16FontAreRefused) {
  Bytes short_glyphs = {0x36, 0x04, 0x00, 14};
  AppendGlyphs(short_glyphs, 256, 14);
  Bytes wide = Psf2Header(4, 0, 16, 9);
  wide.resize(wide.size() + 4 * 32, 0);
  Bytes cut = SmallPsf2();
  cut.resize(32 + 40);
  const std::vector<std::pair<std::string, Bytes>> cases = {
      {"short.psf", short_glyphs},
      {"wide.psf", wide},
      {"cut.psf", cut},
      {"text.psf", Bytes{'h', 'e', 'l', 'l', 'o'}},
      {"empty.psf", Bytes{}},
  };
  for (const auto& [name, data] : cases) {
    EXPECT_THROW(Font::Load(Write(name, data)), std::runtime_error) << name;
  }
  EXPECT_THROW(Font::Load(::testing::TempDir() + "lobemap_no_such_font.psf"), std::runtime_error);
}

TEST_F(ConsoleFontTest, TheDefaultFontDrawsTheProgramsCharacters) {
  const Font& font = Font::Default();
  auto glyph = [&](unsigned char ch) {
    std::string rows;
    for (int y = 0; y < 16; ++y) rows += static_cast<char>(font.row_bits(ch, y));
    return rows;
  };
  EXPECT_EQ(glyph(' '), std::string(16, '\0'));
  EXPECT_NE(glyph('A'), glyph('B'));
  const std::vector<unsigned char> shown = {'0', 'A', 'z', 0xE9, 0xF8};  // Θ and °
  for (unsigned char ch : shown) {
    EXPECT_NE(glyph(ch), std::string(16, '\0')) << int{ch};
    EXPECT_NE(glyph(ch), glyph('?')) << int{ch};
  }
  EXPECT_EQ(&Font::Default(), &font);  // loaded once
}

TEST(ConsoleFontPath, TheEnvironmentChoosesAnotherFont) {
  const char* before = std::getenv("LOBEMAP_FONT");
  const std::string saved = before != nullptr ? before : "";
  unsetenv("LOBEMAP_FONT");
  const std::string built_in = Font::DefaultPath();
  EXPECT_FALSE(built_in.empty());
  setenv("LOBEMAP_FONT", "/elsewhere/other.psf", 1);
  EXPECT_EQ(Font::DefaultPath(), "/elsewhere/other.psf");
  setenv("LOBEMAP_FONT", "", 1);
  EXPECT_EQ(Font::DefaultPath(), built_in);
  if (before != nullptr) {
    setenv("LOBEMAP_FONT", saved.c_str(), 1);
  } else {
    unsetenv("LOBEMAP_FONT");
  }
}

}  // namespace
}  // namespace lobemap
