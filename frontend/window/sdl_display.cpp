#include "frontend/window/sdl_display.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "console/png_file.h"
#include "console/raster.h"
#include "frontend/typed_text.h"

namespace lobemap {
namespace {

constexpr int kWidth = Raster::kWidth;
constexpr int kHeight = Raster::kHeight;
// How long an idle poll waits for an event before it returns nothing. An event ends the wait
// at once, so this only sets how often an idle command loop wakes: 50 times a second.
constexpr int kIdleWaitMs = 20;

// The bell: a short square-wave tone.
constexpr int kBeepHz = 800;
constexpr int kBeepMs = 150;
constexpr std::int16_t kBeepAmplitude = 4000;

// The largest whole-number scale at which the raster fits the display's usable area.
int FittingScale() {
  SDL_Rect area;
  if (SDL_GetDisplayUsableBounds(0, &area) != 0) return 1;
  return std::max(1, std::min(area.w / kWidth, area.h / kHeight));
}

std::optional<Key> KeyOf(SDL_Keycode sym) {
  if (sym >= SDLK_F1 && sym <= SDLK_F10) return Key::Function(static_cast<int>(sym - SDLK_F1) + 1);
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Named(NamedKey::kEnter);
    case SDLK_BACKSPACE:
      return Key::Named(NamedKey::kBackspace);
    case SDLK_ESCAPE:
      return Key::Named(NamedKey::kEscape);
    case SDLK_UP:
      return Key::Named(NamedKey::kUp);
    case SDLK_DOWN:
      return Key::Named(NamedKey::kDown);
    case SDLK_LEFT:
      return Key::Named(NamedKey::kLeft);
    case SDLK_RIGHT:
      return Key::Named(NamedKey::kRight);
    default:
      return std::nullopt;
  }
}

}  // namespace

struct SdlDisplay::Sdl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool closed = false;

  const Screen* screen = nullptr;  // the screen last presented
  const Screen* shown_screen = nullptr;
  std::uint64_t shown_generation = 0;

  bool audio_tried = false;
  SDL_AudioDeviceID audio = 0;
  int audio_rate = 0;

  std::deque<Key> keys;

  bool Open();
  void Close();
  void Upload(const Raster& raster);
  void Render();
  void Handle(const SDL_Event& event);
  [[noreturn]] void EndSession();
  void SaveScreenshot();
  void ToggleFullScreen();
  void Beep();
};

bool SdlDisplay::Sdl::Open() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::cerr << "lobemap: no display: " << SDL_GetError() << "\n";
    return false;
  }
  // Where no real display answers, SDL falls back to drivers that show nothing; a window no
  // one can see or type into is no display (unless SDL_VIDEODRIVER asks for it).
  const std::string driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || *asked == '\0')) {
    std::cerr << "lobemap: no display (no X11, Wayland or KMS/DRM display could be opened)\n";
    SDL_Quit();
    return false;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The picture is small and changes only when the program draws, so SDL's software renderer
  // on the window's own framebuffer serves; starting OpenGL (on Xvfb or a remote display a
  // software OpenGL) would hold the first frame back by a tenth of a second. The environment
  // (SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION) can still ask for another renderer.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const int scale = FittingScale();
  window = SDL_CreateWindow("lobemap", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            kWidth * scale, kHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window != nullptr) {
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer != nullptr) {
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                kWidth, kHeight);
  }
  if (texture == nullptr) {
    std::cerr << "lobemap: cannot open a window: " << SDL_GetError() << "\n";
    Close();
    return false;
  }
  SDL_SetWindowMinimumSize(window, kWidth, kHeight);
  // Letter-boxed at whole-number scales whatever size the window is given.
  SDL_RenderSetLogicalSize(renderer, kWidth, kHeight);
  SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
  SDL_StartTextInput();
  Upload(Raster{});  // black until the program shows its first screen
  Render();
  return true;
}

void SdlDisplay::Sdl::Close() {
  if (audio != 0) SDL_CloseAudioDevice(audio);
  if (texture != nullptr) SDL_DestroyTexture(texture);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (window != nullptr) SDL_DestroyWindow(window);
  audio = 0;
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  SDL_Quit();
}

void SdlDisplay::Sdl::Upload(const Raster& raster) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
  const std::vector<std::uint8_t>& source = raster.pixels();
  for (int y = 0; y < kHeight; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * pitch);
    const std::uint8_t* indices = source.data() + static_cast<std::ptrdiff_t>(y) * kWidth;
    for (int x = 0; x < kWidth; ++x) {
      const Rgb& c = kPalette[indices[x] & 0x0F];
      row[x] = 0xFF000000u | static_cast<std::uint32_t>(c.r) << 16 |
               static_cast<std::uint32_t>(c.g) << 8 | c.b;
    }
  }
  SDL_UnlockTexture(texture);
}

void SdlDisplay::Sdl::Render() {
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
}

void SdlDisplay::Sdl::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:  // the close button, or an interrupt from the terminal
      EndSession();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) EndSession();
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        Render();
      }
      break;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_F11) {
        if (event.key.repeat == 0) ToggleFullScreen();
      } else if (event.key.keysym.sym == SDLK_PRINTSCREEN) {
        if (event.key.repeat == 0) SaveScreenshot();
      } else if (std::optional<Key> key = KeyOf(event.key.keysym.sym)) {
        keys.push_back(*key);
      }
      break;
    case SDL_TEXTINPUT:
      // Characters come as text, so the keyboard layout and dead keys are the system's.
      for (const TypedChar& typed : TypedCharacters(event.text.text)) {
        if (typed.cp437) keys.push_back(Key::Char(*typed.cp437));
      }
      break;
    default:
      break;
  }
}

// The window goes at once; the closing sequence that follows is left in the terminal.
void SdlDisplay::Sdl::EndSession() {
  closed = true;
  SDL_HideWindow(window);
  throw SessionEnd{SessionEnd::Reason::kWindowClosed};
}

void SdlDisplay::Sdl::ToggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Render();
}

// Saves the raster as LOBEMAP1.PNG, LOBEMAP2.PNG, ... in the current directory, taking the
// first name no file has; the name is claimed with O_EXCL, so no file is ever overwritten.
void SdlDisplay::Sdl::SaveScreenshot() {
  if (screen == nullptr) return;
  for (int n = 1; n < 100000; ++n) {
    const std::string name = "LOBEMAP" + std::to_string(n) + ".PNG";
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      std::cerr << "lobemap: cannot save " << name << ": " << std::strerror(errno) << "\n";
      return;
    }
    ::close(fd);
    try {
      WritePng(screen->raster, name);
      std::cerr << "lobemap: screen saved as " << name << "\n";
    } catch (const std::exception& e) {
      ::unlink(name.c_str());
      std::cerr << "lobemap: cannot save " << name << " (" << e.what() << ")\n";
    }
    return;
  }
}

namespace {

// The audio drivers the bell tries, in order: the sound servers, which fail without a word
// where none runs, and ALSA only where the machine has a sound card, since ALSA's library
// writes its own complaints to standard error when it finds none. SDL_AUDIODRIVER in the
// environment still chooses another.
std::string BellAudioDrivers() {
  std::string drivers = "pipewire,pulseaudio";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec)) {
    if (entry.path().filename().string().rfind("pcmC", 0) == 0) return drivers + ",alsa";
  }
  return drivers;
}

}  // namespace

void SdlDisplay::Sdl::Beep() {
  if (!audio_tried) {
    audio_tried = true;
    SDL_SetHint(SDL_HINT_AUDIODRIVER, BellAudioDrivers().c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (audio == 0) return;
    audio_rate = have.freq;
    SDL_PauseAudioDevice(audio, 0);
  }
  if (audio == 0) return;
  const int count = audio_rate * kBeepMs / 1000;
  const int half_period = std::max(1, audio_rate / (2 * kBeepHz));
  std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    samples[static_cast<std::size_t>(i)] =
        (i / half_period) % 2 == 0 ? kBeepAmplitude : static_cast<std::int16_t>(-kBeepAmplitude);
  }
  SDL_ClearQueuedAudio(audio);
  SDL_QueueAudio(audio, samples.data(), static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
}

SdlDisplay::SdlDisplay() : sdl_(std::make_unique<Sdl>()) {
  if (!sdl_->Open()) sdl_.reset();
}

SdlDisplay::~SdlDisplay() {
  if (sdl_) sdl_->Close();
}

bool SdlDisplay::has_graphics() const {
  return sdl_ != nullptr;
}

void SdlDisplay::present(const Screen& screen) {
  if (!sdl_ || sdl_->closed) return;
  sdl_->screen = &screen;
  if (sdl_->shown_screen == &screen && sdl_->shown_generation == screen.raster.generation()) {
    return;
  }
  sdl_->Upload(screen.raster);
  sdl_->shown_screen = &screen;
  sdl_->shown_generation = screen.raster.generation();
  sdl_->Render();
}

std::optional<Key> SdlDisplay::next_key(bool wait) {
  // Without a window nothing can be typed: a run that waits for a key is over.
  if (!sdl_ || sdl_->closed) {
    if (wait) throw SessionEnd{SessionEnd::Reason::kWindowClosed};
    return std::nullopt;
  }
  // One wait serves both cases: it returns at once when an event is queued, and otherwise
  // lets an idle command loop rest a few milliseconds instead of spinning.
  SDL_Event event;
  if (sdl_->keys.empty()) {
    if (wait) {
      while (sdl_->keys.empty() && SDL_WaitEvent(&event)) sdl_->Handle(event);
    } else if (SDL_WaitEventTimeout(&event, kIdleWaitMs)) {
      sdl_->Handle(event);
      while (sdl_->keys.empty() && SDL_PollEvent(&event)) sdl_->Handle(event);
    }
  }
  if (sdl_->keys.empty()) return std::nullopt;
  const Key key = sdl_->keys.front();
  sdl_->keys.pop_front();
  return key;
}

void SdlDisplay::beep() {
  if (sdl_ && !sdl_->closed) sdl_->Beep();
}

}  // namespace lobemap
