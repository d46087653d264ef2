/*
 * Adds the fields of two antennas as phasors at every whole degree, and turns field values into
 * trace points and dB levels. Antenna 1 is the reference with phase 0, so only antenna 2 has an
 * imaginary part. PlotRadius gives the radius that PolarTracePoint expects. Intermediate results
 * are rounded to single and checked step by step, so regrouping a formula can change both the last
 * digits and the place where an overflow is raised.
 */
#include "plot/phasor_sum.h"

#include <cmath>

#include "console/checked_math.h"

namespace lobemap {

namespace {

// Degrees to radians: the long constant for the array phases, the short one for drawing.
constexpr double kArrayRadians = 0.0174532925199433;
constexpr double kDrawRadians = 0.01745329252;
// A wavelength in the length unit of the spacing, times the frequency in MHz.
constexpr float kWaveLengthMhz = 10032.0f;
constexpr float kDegreesPerCycle = 360.0f;
constexpr float kPixelsPerDecade = 86.9f;
constexpr float kLn10 = 2.3025848f;
constexpr float kCentreX = 400.0f;
constexpr float kCentreY = 230.0f;

// degrees / (freq x 360) x 10032: an angle in degrees as a length at this frequency.
float DegreesAsLength(float degrees, float freq_mhz) {
  // For 90 degrees at 100 MHz: 90 / 36000 x 10032 = 25.08, a quarter of the wavelength 100.32.
  const float per_cycle = CheckSingle(freq_mhz * kDegreesPerCycle);
  return CheckSingle(Divide(degrees, per_cycle) * kWaveLengthMhz);
}

}  // namespace

CombinedField ComputeCombinedField(const AzimuthArray& ant1_field,
                                   const AzimuthArray& ant2_field, float spacing_deg,
                                   float phase2_deg, float freq_mhz) {
  CombinedField out;
  const float spacing_len = DegreesAsLength(spacing_deg, freq_mhz);
  const float wave_len = Divide(kWaveLengthMhz, freq_mhz);
  // A float counts these whole numbers exactly, so the loop makes 361 passes and includes 360.
  for (float az = 0; az <= 360.0f; az += 1.0f) {
    const auto i = static_cast<std::size_t>(RoundToInt(az));
    const float a = ToSingle(static_cast<double>(az) * kArrayRadians);
    float path_len = CheckSingle(std::sin(a) * spacing_len);
    const float delay_len = DegreesAsLength(phase2_deg, freq_mhz);
    path_len = CheckSingle(path_len + delay_len);
    // The frequency cancels but for rounding: spacing 180 and delay 90 give 180 + 90 = 270 degrees
    // at azimuth 90. Dropping the sign leaves the magnitude as it is, since the cosine is even and
    // the sine gets squared, but the stored phasor2_im does lose its direction.
    const float phase_deg = std::fabs(CheckSingle(Divide(path_len, wave_len) * kDegreesPerCycle));
    const double phase_rad = static_cast<double>(phase_deg) * kArrayRadians;
    // Overwritten on every pass, so both parts and field_mag are left with their values for
    // azimuth 360.
    out.phasor2_re = ToSingle(static_cast<double>(ant2_field[i]) * std::cos(phase_rad));
    out.phasor2_im = ToSingle(static_cast<double>(ant2_field[i]) * std::sin(phase_rad));
    out.field_mag = PhasorMagnitude(ant1_field[i], out.phasor2_re, out.phasor2_im);
    // Strict comparisons: on equal values the earlier, lower index is kept.
    if (out.field_mag > out.max_field) {
      out.max_field = out.field_mag;
      out.max_az = az;
    }
    if (out.field_mag < out.min_field) {
      out.min_field = out.field_mag;
      out.min_az = az;
    }
    out.result_field[i] = out.field_mag;
  }
  return out;
}

float PhasorMagnitude(float ant1, float phasor2_re, float phasor2_im) {
  const float sum_re = CheckSingle(ant1 + phasor2_re);
  // The squares are checked too, so a sum can overflow here although its root would fit a single.
  // Parts 3 + 1 and 3 give the root of 16 + 9, which is 5.
  const float re_sq = CheckSingle(sum_re * sum_re);
  const float im_sq = CheckSingle(phasor2_im * phasor2_im);
  return Sqrt(CheckSingle(re_sq + im_sq));
}

float PlotRadius(float v) {
  // A field of 10 lies 86.9 from the centre and one of 100 lies 173.8. Up to 1 the logarithm would
  // be zero or negative, so the value itself is the radius.
  if (v > 1.0f) return Ln(std::fabs(v)) * kPixelsPerDecade / kLn10;
  return v;
}

TracePoint PolarTracePoint(float az, float plot_radius) {
  const float b = ToSingle(static_cast<double>(az) * kDrawRadians);
  // Azimuth 0 lies to the side of larger x, and 90 to that of larger y: radius 100 gives (500,
  // 230) and (400, 330).
  const float x = std::cos(b) * plot_radius + kCentreX;
  const float y = std::sin(b) * plot_radius + kCentreY;
  return {x, y};
}

std::optional<float> LevelDb(float field, float split_step) {
  const float reference = CheckSingle(split_step * 10.0f);
  const float ratio = Divide(field, reference);
  // Zero has no logarithm, so the caller gets none. With a split step of 1, a field of 100 has the
  // ratio 10 and the level 10 dB.
  if (ratio == 0.0f) return std::nullopt;
  return Ln(ratio) * 10.0f / kLn10;
}

}  // namespace lobemap
