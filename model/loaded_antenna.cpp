/*
 * Each load works on a copy of the antenna held before, so a name the pattern lacks carries over,
 * and the caller's antenna is untouched when a step raises an error. Both ends of the circle are
 * made equal before the horizontal field is filled in, and the turn to the azimuth comes after
 * that.
 */
#include "model/loaded_antenna.h"

#include "model/orientation.h"

namespace lobemap {

Antenna1 StartAntenna1() {
  Antenna1 antenna;
  antenna.name = "10 dB OMNI";
  antenna.field.fill(100);
  return antenna;
}

Antenna2 StartAntenna2() {
  Antenna2 antenna;
  antenna.name = "Dummy load";
  // About -110 dB by FieldToDb, 10 x log10(1E-10 / 10); not zero, for which that function raises
  // 5.
  antenna.field.fill(1E-10f);
  return antenna;
}

Antenna1 LoadAntenna1(const Antenna1& earlier, const Pattern& pattern,
                      const Orientation& orientation) {
  Antenna1 antenna = earlier;
  if (pattern.name) antenna.name = *pattern.name;
  ApplyHorizontal(pattern, antenna.field);
  // The file's value for 0 degrees holds at both ends of the circle.
  antenna.field[360] = antenna.field[0];
  ApplyVertical(pattern.vertical.value_or(VerticalFigures{}), antenna.vert_field);

  antenna.vert_ref = NormaliseVertical(antenna.vert_field);
  InterpolateVertical(antenna.vert_field);

  InterpolateHorizontal(antenna.field);
  const AzimuthArray rotation_buffer = Rotate(antenna.field, orientation.azimuth);
  const float tilt_factor = TiltFactor(LimitTilt(orientation.tilt_deg));
  // Weighting comes last: it takes the field already turned, and the vertical diagram already
  // normalised and filled in.
  antenna.field = TiltWeighted(rotation_buffer, antenna.vert_field, tilt_factor);
  return antenna;
}

Antenna2 LoadAntenna2(const Antenna2& earlier, const Pattern& pattern, float azimuth) {
  Antenna2 antenna = earlier;
  if (pattern.name) antenna.name = *pattern.name;
  antenna.field = Rotate(Antenna2FieldUnturned(earlier.field, pattern), azimuth);
  return antenna;
}

AzimuthArray Antenna2FieldUnturned(const AzimuthArray& earlier, const Pattern& pattern) {
  AzimuthArray field = earlier;
  ApplyHorizontal(pattern, field);
  // The file's value for 360 degrees holds at both ends of the circle.
  field[0] = field[360];
  InterpolateHorizontal(field);
  return field;
}

}  // namespace lobemap
