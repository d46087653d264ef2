#pragma once
// What the console shows: the raster of colour indices and, beside it, the text grid that
// remembers the character last written into each cell.

#include "console/raster.h"
#include "console/text_grid.h"

namespace lobemap {

enum class ScreenMode { kText, kGraphics };

struct Screen {
  ScreenMode mode = ScreenMode::kText;
  Raster raster;
  TextGrid text;
};

}  // namespace lobemap
