#pragma once
// The one writer of the planning tools' pattern format (.msi, .pln): every pattern file the
// tools and the Python module write is this text, so that any reader of the format takes it
// alike:
//   NAME first; MAKE; FREQUENCY one number in MHz; GAIN with its unit; TILT; ELECTRICAL_TILT in
//   degrees; the source's other header keys; one COMMENT line; HORIZONTAL 360 and VERTICAL 360
//   at whole degrees, each block's least attenuation 0.00.
// Everything is printable ASCII, one blank between fields, two decimals, CR LF line ends.

#include <string>
#include <string_view>

#include "model/msi_format.h"

namespace lobemap {

// The pattern as file text with GAIN in `unit`. Rows are read between the pattern's own rows
// (linear in dB, around the circle, as the engine reads them) at 0, 1, ..., 359 degrees. A
// pattern without a vertical block gets the one the engine uses for it, 0.00 at every angle.
// GAIN is the maximum over both blocks; a block whose own least attenuation lies below it is
// written with that least attenuation 0.00 and the difference in the comment item
// "VERTICAL peak 0.60 dB below GAIN", which ParseMsi applies again. Attenuations are written
// up to 9999.99 dB. What the text gives otherwise than the pattern does (the source's gain
// and unit, a frequency band, a missing vertical block, resampled rows) is said in the comment.
std::string FormatMsi(const MsiPattern& pattern, GainUnit unit = GainUnit::kDbi);

// Whether a text (a NAME) is written as given and reads back the same: printable ASCII, one
// blank between words and none at either end. Any other text is written as AsciiText makes it.
bool WrittenAsGiven(std::string_view text);

}  // namespace lobemap
