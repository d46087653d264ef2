/*
 * Prepares two antenna diagrams sampled every ten entries and combines them into one field for a
 * given azimuth and tilt. The vertical samples must be normalised before the gaps are filled,
 * because normalising touches only multiples of 10. The horizontal field is filled and rotated,
 * then TiltWeighted scales each direction by a level looked up in the finished vertical array.
 */
#include "model/orientation.h"

#include <cmath>

#include "model/checked_math.h"
#include "model/program_error.h"

namespace lobemap {

namespace {

// An index computed from an angle must land inside its array; anything else is a subscript
// fault rather than a read of foreign memory.
template <typename Array>
float EntryAt(const Array& array, int index) {
  if (index < 0 || index >= static_cast<int>(array.size())) {
    throw ProgramError(kSubscriptOutOfRange);
  }
  return array[static_cast<std::size_t>(index)];
}

}  // namespace

float NormaliseVertical(VerticalArray& vert) {
  // Copied first, because the loop sets entry 210 itself to 0 and later samples would then have
  // nothing subtracted.
  const float vert_ref = vert[kAxisEntry];
  for (std::size_t k = 0; k <= 440; k += 10) {
    vert[k] = CheckSingle(vert[k] - vert_ref);
  }
  return vert_ref;
}

void InterpolateVertical(VerticalArray& vert) {
  for (std::size_t k = 0; k <= 430; k += 10) {
    const float rise = CheckSingle(vert[k + 10] - vert[k]);
    const float step = Divide(rise, 10.0f);
    for (std::size_t m = 1; m <= 9; ++m) {
      const float offset = static_cast<float>(m) * step;
      // Built from the sample at k, so rounding does not accumulate: samples 0 and -5 give -1.5 at
      // m = 3.
      vert[k + m] = vert[k] + offset;
    }
  }
}

void InterpolateHorizontal(AzimuthArray& field) {
  for (std::size_t n = 0; n <= 35; ++n) {
    const std::size_t base = 10 * n;
    const float rise = CheckSingle(field[base + 10] - field[base]);
    const float step = Divide(rise, 10.0f);
    for (std::size_t m = 1; m <= 9; ++m) {
      const float offset = static_cast<float>(m) * step;
      field[base + m] = field[base] + offset;
    }
  }
}

float RotationAzimuth(float azimuth) {
  if (azimuth >= 0.0f && azimuth <= 360.0f) return azimuth;
  float z = std::fmod(azimuth, 360.0f);
  // fmod keeps the sign: -30 stays -30 and becomes 330 here.
  if (z < 0.0f) z += 360.0f;
  return z;
}

AzimuthArray Rotate(const AzimuthArray& field, float azimuth) {
  const float z = RotationAzimuth(azimuth);
  AzimuthArray rotation_buffer{};
  for (std::size_t a = 0; a <= 360; ++a) {
    const float s = static_cast<float>(a) + z;
    int source = 0;
    // With z at most 360, one subtraction is enough: a = 350 and z = 20 read entry 10.
    if (s > 360.0f) {
      const float wrapped = s - 360.0f;
      source = RoundToInt(static_cast<double>(wrapped));
    } else {
      source = RoundToInt(static_cast<double>(s));
    }
    rotation_buffer[a] = EntryAt(field, source);
  }
  return rotation_buffer;
}

float LimitTilt(float tilt_deg) {
  if (tilt_deg > kTiltLimit) return kTiltLimit;
  if (tilt_deg < -kTiltLimit) return -kTiltLimit;
  return tilt_deg;
}

float TiltFactor(float tilt_deg) {
  // The tangent of 0 has no reciprocal; the large constant keeps TiltElevation near 0, on the axis
  // entry.
  if (tilt_deg == 0.0f) return kFlatTiltFactor;
  const float angle = tilt_deg * kDegToRad;
  const float tangent = std::tan(angle);
  return Divide(1.0f, tangent);
}

float TiltElevation(int a, float tilt_factor) {
  const float angle = static_cast<float>(a) * kDegToRad;
  const float cosine = std::cos(angle);
  const float ratio = Divide(cosine, tilt_factor);
  const float radians = std::atan(ratio);
  return radians * kRadToDeg;
}

// Entries fall as elevation rises: tilt 10 gives entry 110 at a = 0 and 310 at a = 180.
int VerticalEntry(float elevation) {
  const float tenths = 10.0f * elevation;
  const float entry = static_cast<float>(kAxisEntry) - tenths;
  return RoundToInt(static_cast<double>(entry));
}

AzimuthArray TiltWeighted(const AzimuthArray& rotated, const VerticalArray& vert,
                          float tilt_factor) {
  AzimuthArray weighted{};
  for (std::size_t a = 0; a <= 360; ++a) {
    weighted[a] = rotated[a];
    const float e = TiltElevation(static_cast<int>(a), tilt_factor);
    const float v = EntryAt(vert, VerticalEntry(e));
    // Turns dB into a factor: 0 leaves the field unchanged, -10 multiplies it by 0.1.
    const double exponent = static_cast<double>(v) * 2.302585093 / 10.0;
    const double level = std::exp(exponent);
    const double product = level * static_cast<double>(weighted[a]);
    weighted[a] = ToSingle(product);
  }
  return weighted;
}

}  // namespace lobemap
