#pragma once
// The raster as a PNG file: 640 x 480, eight bits per pixel, the sixteen-colour palette.
// The same raster always gives the same bytes.

#include <string>

#include "console/raster.h"

namespace lobemap {

// The PNG file's bytes.
std::string EncodePng(const Raster& raster);
// Writes the file through ReplacingFile; raises the numbered file error when it cannot be
// written (75 for a name that is not a regular file), the old file of the name intact.
void WritePng(const Raster& raster, const std::string& path);

// Pictures are compressed at zlib's best level except while a FastPngCompression lives, which
// only the fuzz targets and the soak hold: the pixels are the same, the file larger and made
// many times faster (at the best level the compression is most of the time of a run that
// takes a screenshot). Its end restores what held before it.
class FastPngCompression {
 public:
  FastPngCompression();
  FastPngCompression(const FastPngCompression&) = delete;
  FastPngCompression& operator=(const FastPngCompression&) = delete;
  ~FastPngCompression();

 private:
  bool previous_;
};

}  // namespace lobemap
