#include "console/font.h"

#include <unistd.h>

#ifndef LOBEMAP_FONT_UNCOMPRESSED
#include <zlib.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "files/input_file.h"
#include "model/code_page.h"

#ifndef LOBEMAP_FONT_PATH
#define LOBEMAP_FONT_PATH "/usr/share/consolefonts/Uni2-VGA16.psf.gz"
#endif

namespace lobemap {

namespace {

constexpr int kGlyphHeight = 16;
// A console font is a few kilobytes; anything far larger is not one.
constexpr std::size_t kMaxFontBytes = 4u << 20;

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
  throw std::runtime_error("font " + path + ": " + why);
}

#ifdef LOBEMAP_FONT_UNCOMPRESSED
// The whole file as it is: a build without zlib carries its font uncompressed.
std::vector<unsigned char> ReadFontFile(const std::string& path) {
  try {
    const std::string bytes = ReadInputFile(path, kMaxFontBytes);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
  } catch (const FileReadError& e) {
    throw std::runtime_error(std::string("font ") + e.what());
  }
}
#else
// The whole file, uncompressed when it is gzip data (gzread passes other files through).
std::vector<unsigned char> ReadFontFile(const std::string& path) {
  int fd = -1;
  try {
    fd = OpenInputFile(path, kMaxFontBytes);  // a regular file, opened without waiting
  } catch (const FileReadError& e) {
    throw std::runtime_error(std::string("font ") + e.what());
  }
  gzFile in = gzdopen(fd, "rb");
  if (in == nullptr) {
    ::close(fd);
    Fail(path, "cannot be opened");
  }
  std::vector<unsigned char> data;
  unsigned char chunk[16384];
  for (;;) {
    int n = gzread(in, chunk, sizeof chunk);
    if (n < 0) {
      int code = 0;
      std::string why = gzerror(in, &code);
      gzclose(in);
      Fail(path, why);
    }
    if (n == 0) break;
    data.insert(data.end(), chunk, chunk + n);
    if (data.size() > kMaxFontBytes) {
      gzclose(in);
      Fail(path, "too large for a console font");
    }
  }
  gzclose(in);
  return data;
}
#endif

std::uint32_t Le32(const std::vector<unsigned char>& d, std::size_t at) {
  return static_cast<std::uint32_t>(d[at]) | static_cast<std::uint32_t>(d[at + 1]) << 8 |
         static_cast<std::uint32_t>(d[at + 2]) << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}

// The glyph bitmaps (16 rows of one byte each) and which glyph each code point is drawn with.
struct ParsedFont {
  std::vector<std::array<std::uint8_t, 16>> glyphs;
  std::unordered_map<char32_t, std::size_t> glyph_of;
  bool has_table = false;
};

void ReadBitmaps(const std::vector<unsigned char>& d, std::size_t at, std::size_t count,
                 ParsedFont& font) {
  font.glyphs.resize(count);
  for (std::size_t g = 0; g < count; ++g) {
    for (std::size_t y = 0; y < kGlyphHeight; ++y) font.glyphs[g][y] = d[at + g * kGlyphHeight + y];
  }
}

void MapCodePoint(ParsedFont& font, char32_t cp, std::size_t glyph) {
  font.glyph_of.emplace(cp, glyph);  // the first glyph listed for a code point is kept
}

// Version 1: a 4-byte header, 256 or 512 glyphs, then per glyph 16-bit code points ending in
// 0xFFFF; 0xFFFE starts combining sequences, which the screen does not use.
void ParsePsf1(const std::string& path, const std::vector<unsigned char>& d, ParsedFont& font) {
  unsigned mode = d[2];
  unsigned height = d[3];
  if (height != kGlyphHeight) Fail(path, "glyphs are not 8 x 16");
  std::size_t count = (mode & 0x01) != 0 ? 512 : 256;
  std::size_t at = 4;
  if (d.size() < at + count * kGlyphHeight) Fail(path, "glyph data is cut short");
  ReadBitmaps(d, at, count, font);
  if ((mode & 0x06) == 0) return;
  font.has_table = true;
  at += count * kGlyphHeight;
  for (std::size_t g = 0; g < count && at + 1 < d.size(); ++g) {
    bool in_sequence = false;
    while (at + 1 < d.size()) {
      unsigned v = d[at] | static_cast<unsigned>(d[at + 1]) << 8;
      at += 2;
      if (v == 0xFFFF) break;
      if (v == 0xFFFE) in_sequence = true;
      if (!in_sequence) MapCodePoint(font, v, g);
    }
  }
}

// One UTF-8 character from d at `at`; `at` moves past it. Malformed bytes give no code point.
bool NextUtf8(const std::vector<unsigned char>& d, std::size_t& at, std::size_t end, char32_t& cp) {
  unsigned char b = d[at++];
  int more = b < 0x80             ? 0
             : (b & 0xE0) == 0xC0 ? 1
             : (b & 0xF0) == 0xE0 ? 2
             : (b & 0xF8) == 0xF0 ? 3
                                  : -1;
  if (more < 0) return false;
  cp = more == 0 ? b : b & (0x3F >> more);
  for (int i = 0; i < more; ++i) {
    if (at >= end || (d[at] & 0xC0) != 0x80) return false;
    cp = cp << 6 | (d[at++] & 0x3F);
  }
  return true;
}

// Version 2: a header of 32-bit fields, glyphs of any count, then per glyph UTF-8 code points
// ending in 0xFF; 0xFE starts combining sequences.
void ParsePsf2(const std::string& path, const std::vector<unsigned char>& d, ParsedFont& font) {
  if (d.size() < 32) Fail(path, "header is cut short");
  std::uint32_t header_size = Le32(d, 8);
  std::uint32_t flags = Le32(d, 12);
  std::uint32_t count = Le32(d, 16);
  std::uint32_t bytes_per_glyph = Le32(d, 20);
  std::uint32_t height = Le32(d, 24);
  std::uint32_t width = Le32(d, 28);
  if (width != 8 || height != kGlyphHeight || bytes_per_glyph != kGlyphHeight) {
    Fail(path, "glyphs are not 8 x 16");
  }
  if (count == 0 || count > 65536 || header_size < 32 ||
      d.size() < header_size + std::size_t{count} * kGlyphHeight) {
    Fail(path, "glyph data is cut short");
  }
  ReadBitmaps(d, header_size, count, font);
  if ((flags & 0x01) == 0) return;
  font.has_table = true;
  std::size_t at = header_size + std::size_t{count} * kGlyphHeight;
  for (std::size_t g = 0; g < count && at < d.size(); ++g) {
    bool in_sequence = false;
    while (at < d.size()) {
      if (d[at] == 0xFF) {
        ++at;
        break;
      }
      if (d[at] == 0xFE) {
        in_sequence = true;
        ++at;
        continue;
      }
      char32_t cp = 0;
      if (NextUtf8(d, at, d.size(), cp) && !in_sequence) MapCodePoint(font, cp, g);
    }
  }
}

// The glyph a code page 437 character is drawn with: through the font's Unicode table, or by
// position in a font without one.
const std::array<std::uint8_t, 16>* GlyphFor(const ParsedFont& font, unsigned char ch) {
  if (!font.has_table) return ch < font.glyphs.size() ? &font.glyphs[ch] : nullptr;
  auto found = font.glyph_of.find(Cp437ToUnicode(ch));
  return found == font.glyph_of.end() ? nullptr : &font.glyphs[found->second];
}

}  // namespace

Font Font::Load(const std::string& path) {
  std::vector<unsigned char> data = ReadFontFile(path);
  ParsedFont parsed;
  if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04) {
    ParsePsf1(path, data, parsed);
  } else if (data.size() >= 4 && data[0] == 0x72 && data[1] == 0xB5 && data[2] == 0x4A &&
             data[3] == 0x86) {
    ParsePsf2(path, data, parsed);
  } else {
    Fail(path, "not a PSF console font");
  }
  // A character the font has no glyph for is shown as its question mark, or blank without one;
  // the character 0 is always blank.
  const std::array<std::uint8_t, 16>* fallback = GlyphFor(parsed, '?');
  Font font;
  for (int ch = 1; ch < 256; ++ch) {
    const std::array<std::uint8_t, 16>* glyph = GlyphFor(parsed, static_cast<unsigned char>(ch));
    if (glyph == nullptr) glyph = fallback;
    if (glyph != nullptr) font.glyphs_[static_cast<std::size_t>(ch)] = *glyph;
  }
  if (const auto* zero = GlyphFor(parsed, 0)) font.glyphs_[0] = *zero;
  return font;
}

std::string Font::DefaultPath() {
  const char* chosen = std::getenv("LOBEMAP_FONT");
  return chosen != nullptr && *chosen != '\0' ? chosen : LOBEMAP_FONT_PATH;
}

const Font& Font::Default() {
  static const Font font = Load(DefaultPath());
  return font;
}

}  // namespace lobemap
