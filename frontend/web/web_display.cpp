#include "frontend/web/web_display.h"

#include <emscripten.h>

#include <array>

#include "console/raster.h"
#include "model/code_page.h"

// The page's side (page.js). The pixels are colour indices; the palette is 16 RGB triples.
EM_JS(void, lobemap_page_show, (const std::uint8_t* pixels, const std::uint8_t* palette), {
  lobemapPage.show(HEAPU8.subarray(pixels, pixels + 640 * 480),
                   HEAPU8.subarray(palette, palette + 48));
});
EM_JS(int, lobemap_page_take_key, (), { return lobemapPage.takeKey(); });
EM_JS(void, lobemap_page_beep, (), { lobemapPage.beep(); });
EM_JS(void, lobemap_page_sync_files, (), { lobemapPage.syncFiles(); });

namespace lobemap {
namespace {

// How long an idle poll lets the browser run before it looks for a key again, and how often a
// waiting prompt looks.
constexpr int kIdleWaitMs = 20;
constexpr int kWaitStepMs = 10;

constexpr int kFunctionBase = 0x300000;
constexpr int kNamedBase = 0x200000;
constexpr int kLastCodePoint = 0x10FFFF;

const std::array<std::uint8_t, 48>& PaletteBytes() {
  static const std::array<std::uint8_t, 48> bytes = [] {
    std::array<std::uint8_t, 48> b{};
    for (std::size_t i = 0; i < kPalette.size(); ++i) {
      b[3 * i] = kPalette[i].r;
      b[3 * i + 1] = kPalette[i].g;
      b[3 * i + 2] = kPalette[i].b;
    }
    return b;
  }();
  return bytes;
}

std::optional<Key> TakePageKey() {
  for (;;) {
    const int code = lobemap_page_take_key();
    if (code < 0) return std::nullopt;
    // Characters with no code page 437 form are dropped, as the window drops them.
    if (std::optional<Key> key = WebKey(code)) return key;
  }
}

}  // namespace

std::optional<Key> WebKey(int code) {
  if (code >= kFunctionBase + 1 && code <= kFunctionBase + 10)
    return Key::Function(code - kFunctionBase);
  if (code > kNamedBase && code <= kNamedBase + static_cast<int>(NamedKey::kRight)) {
    return Key::Named(static_cast<NamedKey>(code - kNamedBase));
  }
  if (code < 0 || code > kLastCodePoint) return std::nullopt;
  const auto cp = static_cast<char32_t>(code);
  const unsigned char ch = UnicodeToCp437(cp);
  if (ch == '?' && cp != U'?') return std::nullopt;
  return Key::Char(ch);
}

WebDisplay::WebDisplay() {
  Raster black;
  lobemap_page_show(black.pixels().data(), PaletteBytes().data());
}

void WebDisplay::present(const Screen& screen) {
  if (shown_screen_ == &screen && shown_generation_ == screen.raster.generation()) return;
  lobemap_page_show(screen.raster.pixels().data(), PaletteBytes().data());
  shown_screen_ = &screen;
  shown_generation_ = screen.raster.generation();
}

std::optional<Key> WebDisplay::next_key(bool wait) {
  // Whatever the program wrote since it last asked for a key is complete by now.
  lobemap_page_sync_files();
  std::optional<Key> key = TakePageKey();
  if (key || !wait) {
    if (!key) {
      emscripten_sleep(kIdleWaitMs);
      key = TakePageKey();
    }
    return key;
  }
  while (!key) {
    emscripten_sleep(kWaitStepMs);
    key = TakePageKey();
  }
  return key;
}

void WebDisplay::beep() {
  lobemap_page_beep();
}

}  // namespace lobemap
