#pragma once
// The steps that prepare a loaded antenna, as plain functions on its arrays: the vertical
// diagram made relative to its axis and filled in to tenths of a degree, the horizontal diagram
// filled in to whole degrees, turned to the antenna's azimuth and weighted by the vertical
// diagram for the down-tilt. All arithmetic is single precision, step by step, except the
// exponential of the tilt weighting, which is double.

#include "model/diagram_arrays.h"

namespace lobemap {

inline constexpr float kDegToRad = 0.017453292f;
inline constexpr float kRadToDeg = 57.29578f;
inline constexpr float kTiltLimit = 21;           // degrees, either way
inline constexpr int kAxisEntry = 210;            // vert_field entry of the main axis
inline constexpr float kFlatTiltFactor = 999999;  // tilt_factor for no tilt

// Makes every sample (entries 0, 10, ..., 440) relative to the on-axis sample at entry 210 and
// returns that on-axis value (vert_ref).
float NormaliseVertical(VerticalArray& vert);

// Fills the nine entries between neighbouring samples, linear in dB.
void InterpolateVertical(VerticalArray& vert);

// Fills the nine entries between the values at multiples of 10 degrees, linear in field
// values. Entry 360 is not touched.
void InterpolateHorizontal(AzimuthArray& field);

// The azimuth as the rotation uses it: 0 to 360 unchanged, anything else taken modulo 360
// into [0, 360).
float RotationAzimuth(float azimuth);

// The field turned to `azimuth`: entry a takes field(round(a + z)), or field(round(a + z - 360))
// when a + z is above 360, rounding halves to even.
AzimuthArray Rotate(const AzimuthArray& field, float azimuth);

// The tilt as entered, held between -21 and 21.
float LimitTilt(float tilt_deg);

// 1 / tan(tilt) for a tilt that is not 0 (a negative tilt tilts up), 999999 for none.
float TiltFactor(float tilt_deg);

// The elevation in degrees, seen from the tilted antenna, of the horizontal direction at
// index a: atan(cos(a) / tilt_factor).
float TiltElevation(int a, float tilt_factor);

// The vert_field entry that holds the relative level at elevation e: round(210 - 10 e).
int VerticalEntry(float elevation);

// The rotated field weighted at every index by the vertical level of its elevation:
// e^(v x ln10 / 10) x field, the exponential in double and the product stored as a single.
AzimuthArray TiltWeighted(const AzimuthArray& rotated, const VerticalArray& vert,
                          float tilt_factor);

}  // namespace lobemap
