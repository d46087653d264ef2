#pragma once
// The text format in which radio planning tools exchange antenna patterns (files ending .msi or
// .pln): "KEY value" header lines, then a HORIZONTAL and a VERTICAL block of "angle value" rows,
// each value an attenuation in dB below the antenna's maximum. Horizontal angles run clockwise
// from the main direction; vertical angle 0 is the horizon, 90 straight down, 270 straight up.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lobemap {

enum class GainUnit { kDbd, kDbi };

inline constexpr float kDbiOverDbd = 2.15f;  // a half-wave dipole's gain over isotropic

std::string_view GainUnitName(GainUnit unit);  // "dBd" or "dBi"
// A gain figure moved from one unit to the other.
float ConvertGain(float gain, GainUnit from, GainUnit to);

// One row of a block: an angle in degrees, 0 up to (not including) 360, and its attenuation.
struct PatternSample {
  float angle = 0;
  float value = 0;
  int line = 0;  // the line of the file the row was read from (0: not read from a file)
  bool operator==(const PatternSample& o) const { return angle == o.angle && value == o.value; }
};

// A header line kept as the file gives it: the antenna's beam widths, front-to-back ratio and
// polarisation (H_WIDTH, V_WIDTH, FRONT_TO_BACK, POLARIZATION) and any key this program does
// not read itself, which are passed on unread.
struct HeaderLine {
  std::string key;  // in capitals
  std::string value;
  bool operator==(const HeaderLine&) const = default;
};

// The header keys that the antenna file's notes keep (other keys are kept as HeaderLine too).
inline constexpr std::string_view kCarriedKeys[] = {"H_WIDTH", "V_WIDTH", "FRONT_TO_BACK",
                                                    "POLARIZATION"};

struct MsiPattern {
  std::string name;
  std::string make;
  std::string frequency;                 // as the file gives it (MHz)
  std::string tilt;                      // as the file gives it
  std::optional<float> electrical_tilt;  // ELECTRICAL_TILT, degrees down
  std::vector<HeaderLine> carried;       // every other key, in file order
  std::vector<std::string> comments;     // one per COMMENT line
  float gain = 0;                        // the maximum, in gain_unit
  GainUnit gain_unit = GainUnit::kDbd;
  bool gain_unit_given = false;           // false: the GAIN line named no unit
  std::vector<PatternSample> horizontal;  // sorted by angle, never empty once read
  std::vector<PatternSample> vertical;    // sorted by angle; empty when there is no block
  // What the reader met that real files do but the format's rules do not (a block without a
  // row count, a row at 360, angles from -180 to 180, ...), read as it says: plain sentences.
  std::vector<std::string> warnings;
};

// A file that cannot be read as a pattern; the message is "FILE:LINE: what is wrong".
class MsiError : public std::runtime_error {
 public:
  MsiError(std::string_view file, int line, std::string_view what);
  int line() const { return line_; }

 private:
  int line_;
};

// Reads a whole file's text (a UTF-8 byte-order mark at its start is skipped). `file` names it
// in messages. Throws MsiError for a missing GAIN or HORIZONTAL, a block given twice, a row
// count that does not match its block header, a value that is not a number, is NaN or is out
// of the range of a single, an angle outside 0 to 360 (or -180 to 180) or given twice, a NUL
// byte (binary data), and lines ending in a carriage return alone. The forms real files use
// beyond the rules are read with a warning in `warnings`: a block header without a row count
// (its rows run to the first line that is no row) or with more after it, "GAIN (dBi) 9.1", a
// row at 360 (the row at 0 again), angles from -180 to 180. A comment this program wrote that
// a block's rows lie some dB further below GAIN than written (kCutOffsetWords) is applied to
// the rows and removed from the comments.
MsiPattern ParseMsi(std::string_view text, std::string_view file);

// The comment item that records how far below GAIN a block's least attenuation lies:
// "VERTICAL peak 0.60 dB below GAIN"; the block's rows are written that much less.
inline constexpr std::string_view kCutOffsetWords = " peak ";
inline constexpr std::string_view kCutOffsetEnd = " dB below GAIN";
// Comment items are written on one COMMENT line, apart by this.
inline constexpr std::string_view kCommentSeparator = "; ";

// The attenuation of a block at any angle: the row at that angle, or the straight line between
// the rows on either side of it, around the circle. The block must not be empty.
float SampleAt(const std::vector<PatternSample>& block, float angle);

}  // namespace lobemap
