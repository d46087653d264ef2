// The preparation steps of a loaded antenna on plain arrays: vertical normalisation and
// interpolation, horizontal interpolation, rotation and tilt weighting.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/orientation.h"
#include "model/program_error.h"

namespace lobemap {
namespace {

// A field whose entry i holds i, so a rotated entry names the entry it was taken from.
AzimuthArray IdentityField() {
  AzimuthArray f{};
  for (std::size_t i = 0; i <= 360; ++i) f[i] = static_cast<float>(i);
  return f;
}

TEST(AntennaOrientationTest, VerticalSamplesBecomeRelativeToTheAxis) {
  VerticalArray vert{};
  vert[0] = 2;
  vert[210] = 5;
  vert[300] = -4;
  vert[5] = 9;  // between samples: not a sample, left for the interpolation

  EXPECT_EQ(NormaliseVertical(vert), 5.0f);
  EXPECT_EQ(vert[0], -3.0f);
  EXPECT_EQ(vert[210], 0.0f);
  EXPECT_EQ(vert[300], -9.0f);
  EXPECT_EQ(vert[440], -5.0f);
  EXPECT_EQ(vert[5], 9.0f);
}

TEST(AntennaOrientationTest, VerticalInterpolationIsLinearInDb) {
  VerticalArray vert{};
  vert.fill(77);  // every in-between entry is overwritten
  for (std::size_t k = 0; k <= 440; k += 10) vert[k] = 0;
  vert[200] = -3;
  vert[430] = -20;
  vert[440] = -10;

  InterpolateVertical(vert);
  EXPECT_FLOAT_EQ(vert[205], -1.5f);
  EXPECT_FLOAT_EQ(vert[201], -2.7f);
  EXPECT_FLOAT_EQ(vert[209], -0.3f);
  EXPECT_FLOAT_EQ(vert[195], -1.5f);  // from 0 at 190 down to -3 at 200
  EXPECT_FLOAT_EQ(vert[435], -15.0f);
  EXPECT_FLOAT_EQ(vert[439], -11.0f);
  EXPECT_EQ(vert[440], -10.0f);
  EXPECT_EQ(vert[1], 0.0f);
}

TEST(AntennaOrientationTest, HorizontalInterpolationIsLinearInFieldValues) {
  AzimuthArray f{};
  f.fill(-1);
  for (std::size_t i = 0; i <= 360; i += 10) f[i] = 10;
  f[10] = 100;
  f[350] = 20;
  f[360] = 40;

  InterpolateHorizontal(f);
  EXPECT_FLOAT_EQ(f[1], 19.0f);
  EXPECT_FLOAT_EQ(f[5], 55.0f);  // linear in dB would give 31.6
  EXPECT_FLOAT_EQ(f[9], 91.0f);
  EXPECT_FLOAT_EQ(f[15], 55.0f);
  EXPECT_FLOAT_EQ(f[355], 30.0f);
  EXPECT_FLOAT_EQ(f[359], 38.0f);
  EXPECT_EQ(f[360], 40.0f);  // entry 360 is a sample, never filled in
  EXPECT_EQ(f[100], 10.0f);
}

struct RotationCase {
  float azimuth;
  int index;
  float source;  // the entry of the unrotated field that lands at `index`
};

TEST(AntennaOrientationTest, RotationTakesEachIndexFromItsTurnedEntry) {
  const RotationCase cases[] = {
      {0, 0, 0},
      {0, 180, 180},
      {0, 360, 360},
      {90, 0, 90},
      {90, 270, 360},
      {90, 271, 1},
      {90, 360, 90},
      // Halves round to the even neighbour: entry 2 is taken twice, entry 1 never.
      {0.5f, 0, 0},
      {0.5f, 1, 2},
      {0.5f, 2, 2},
      {0.5f, 3, 4},
      {0.5f, 360, 0},
      {360, 0, 360},
      {360, 1, 1},
      {360, 359, 359},
      // Outside 0 to 360 the azimuth is taken modulo 360.
      {-90, 0, 270},
      {-90, 90, 360},
      {-90, 91, 1},
      {400, 0, 40},
      {400, 320, 360},
      {400, 321, 1},
      {-360, 10, 10},
      {720, 10, 10},
      {-0.5f, 0, 360},
  };
  const AzimuthArray f = IdentityField();
  for (const RotationCase& c : cases) {
    const AzimuthArray r = Rotate(f, c.azimuth);
    EXPECT_EQ(r[static_cast<std::size_t>(c.index)], c.source)
        << "azimuth " << c.azimuth << " index " << c.index;
  }
}

TEST(AntennaOrientationTest, AzimuthOutsideTheCircleTurnsLikeItsEquivalent) {
  const AzimuthArray f = IdentityField();
  EXPECT_EQ(Rotate(f, -90), Rotate(f, 270));
  EXPECT_EQ(Rotate(f, 400), Rotate(f, 40));
  EXPECT_EQ(Rotate(f, -1000.5f), Rotate(f, 79.5f));
  EXPECT_EQ(Rotate(f, 1e9f), Rotate(f, RotationAzimuth(1e9f)));
  EXPECT_GE(RotationAzimuth(-1e-7f), 0.0f);
  EXPECT_LE(RotationAzimuth(-1e-7f), 360.0f);
}

TEST(AntennaOrientationTest, TiltIsHeldWithinTwentyOneDegreesEitherWay) {
  const struct {
    float entered, held;
  } cases[] = {{30, 21}, {21, 21}, {20.5f, 20.5f}, {0, 0}, {-3, -3}, {-21, -21}, {-30, -21}};
  for (const auto& c : cases) EXPECT_EQ(LimitTilt(c.entered), c.held) << c.entered;
}

TEST(AntennaOrientationTest, TiltFactorIsTheCotangentForBothDirections) {
  EXPECT_EQ(TiltFactor(0), 999999.0f);
  EXPECT_NEAR(TiltFactor(21), 2.6050891f, 2e-6f);   // 1 / tan(21 degrees)
  EXPECT_NEAR(TiltFactor(3), 19.081137f, 2e-5f);    // 1 / tan(3 degrees)
  EXPECT_NEAR(TiltFactor(-3), -19.081137f, 2e-5f);  // an up-tilt
  EXPECT_NEAR(TiltFactor(-21), -2.6050891f, 2e-6f);
}

struct TiltEntryCase {
  float tilt;
  int index;
  int entry;  // the vert_field entry the weighting reads at `index`
};

TEST(AntennaOrientationTest, WeightingReadsTheElevationOfEachDirection) {
  const TiltEntryCase cases[] = {
      {21, 0, 0},
      {21, 180, 420},
      {21, 90, 210},
      {21, 270, 210},
      {21, 360, 0},
      {3, 0, 180},
      {3, 60, 195},
      {3, 120, 225},
      {10, 45, 139},
      // An up-tilt looks the other way: above the axis toward 180, below toward 0.
      {-3, 0, 240},
      {-3, 180, 180},
      {-21, 0, 420},
      {-21, 180, 0},
      {0, 0, 210},
      {0, 180, 210},
      {0, 90, 210},
  };
  for (const TiltEntryCase& c : cases) {
    const float factor = TiltFactor(c.tilt);
    EXPECT_EQ(VerticalEntry(TiltElevation(c.index, factor)), c.entry)
        << "tilt " << c.tilt << " index " << c.index;
  }
}

TEST(AntennaOrientationTest, TiltWeightingScalesByTheVerticalLevel) {
  AzimuthArray rotated{};
  rotated.fill(100);
  rotated[0] = 50;
  VerticalArray vert{};
  vert[0] = -10;    // 21 degrees above the axis
  vert[420] = -20;  // 21 degrees below it

  const AzimuthArray w = TiltWeighted(rotated, vert, TiltFactor(LimitTilt(30)));
  EXPECT_FLOAT_EQ(w[0], 5.0f);     // 50 at -10 dB
  EXPECT_FLOAT_EQ(w[360], 10.0f);  // 100 at -10 dB
  EXPECT_FLOAT_EQ(w[180], 1.0f);   // 100 at -20 dB
  EXPECT_EQ(w[90], 100.0f);        // on the axis, 0 dB
}

TEST(AntennaOrientationTest, NoTiltLeavesTheDiagramUnchanged) {
  AzimuthArray rotated = IdentityField();
  rotated[0] = 3.25f;
  VerticalArray vert{};
  for (std::size_t k = 0; k <= 440; ++k) vert[k] = -static_cast<float>(k) / 7.0f;
  vert[210] = 0;
  EXPECT_EQ(TiltWeighted(rotated, vert, TiltFactor(0)), rotated);
}

TEST(AntennaOrientationTest, WeightingExponentialIsDouble) {
  AzimuthArray rotated{};
  rotated.fill(100);
  VerticalArray vert{};
  vert[210] = -19.1f;
  const AzimuthArray w = TiltWeighted(rotated, vert, TiltFactor(0));
  // 100 x 10^(-1.91) = 1.23026877, whose nearest single is 1.23026872; a single-precision
  // exponential gives 1.23026907.
  EXPECT_EQ(w[0], 1.23026872f);
  EXPECT_EQ(w[200], 1.23026872f);
}

TEST(AntennaOrientationTest, WeightingThatOverflowsRaisesOverflow) {
  AzimuthArray rotated{};
  rotated.fill(1e30f);
  VerticalArray vert{};
  vert[210] = 200;  // 10^20 times 10^30 leaves the single range
  try {
    TiltWeighted(rotated, vert, TiltFactor(0));
    FAIL() << "no error";
  } catch (const ProgramError& e) {
    EXPECT_EQ(e.number(), kOverflow);
  }
}

}  // namespace
}  // namespace lobemap
