// lobemap_first_frame: waits until a window of the given name shows the polar frame and prints
// the moment it did, as nanoseconds of CLOCK_REALTIME (the clock of `date +%s%N`), so that a
// script that noted the time before starting the program can tell how long the first frame
// took. The frame counts as shown once the pixel row through the frame's centre holds a
// lit pixel: until then the window is black.
//
// usage: lobemap_first_frame [--name NAME] [--timeout SECONDS]
// Exit status 0 when the frame was seen, 1 on timeout, 2 without an X display.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <thread>

namespace {

constexpr int kRasterWidth = 640;
constexpr int kRasterHeight = 480;
constexpr int kCentreRow = 230;

// A window can vanish between finding and reading it; that is no reason to stop.
int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

bool HasName(Display* display, Window window, const std::string& name) {
  char* window_name = nullptr;
  if (XFetchName(display, window, &window_name) == 0 || window_name == nullptr) return false;
  const bool same = name == window_name;
  XFree(window_name);
  return same;
}

// The first viewable window called `name` below `parent`.
std::optional<Window> FindWindow(Display* display, Window parent, const std::string& name) {
  Window root_return = 0;
  Window parent_return = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, parent, &root_return, &parent_return, &children, &count) == 0) {
    return std::nullopt;
  }
  std::optional<Window> found;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) == 0) continue;
    if (attributes.map_state != IsViewable) continue;
    if (HasName(display, children[i], name)) {
      found = children[i];
    } else {
      found = FindWindow(display, children[i], name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

// Whether the row through the frame's centre shows anything but black. The raster is shown
// at a whole-number scale, centred in the window.
bool ShowsFrame(Display* display, Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  const int scale = std::min(attributes.width / kRasterWidth, attributes.height / kRasterHeight);
  if (scale < 1) return false;
  const int left = (attributes.width - kRasterWidth * scale) / 2;
  const int top = (attributes.height - kRasterHeight * scale) / 2;
  const int y = top + kCentreRow * scale + scale / 2;
  XImage* image = XGetImage(display, window, left, y, static_cast<unsigned>(kRasterWidth * scale),
                            1, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  bool lit = false;
  for (int x = 0; x < kRasterWidth * scale && !lit; ++x) {
    lit = (XGetPixel(image, x, 0) & 0xFFFFFFu) != 0;
  }
  XDestroyImage(image);
  return lit;
}

long long RealtimeNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
  std::string name = "lobemap";
  double timeout_s = 20;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--name") == 0) {
      name = argv[i + 1];
    } else if (std::strcmp(argv[i], "--timeout") == 0) {
      timeout_s = std::atof(argv[i + 1]);
    }
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "lobemap_first_frame: cannot open the X display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_s);
  while (std::chrono::steady_clock::now() < deadline) {
    const std::optional<Window> window = FindWindow(display, DefaultRootWindow(display), name);
    if (window && ShowsFrame(display, *window)) {
      std::printf("%lld\n", RealtimeNs());
      XCloseDisplay(display);
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::fprintf(stderr, "lobemap_first_frame: no frame in a window called %s\n", name.c_str());
  XCloseDisplay(display);
  return 1;
}
