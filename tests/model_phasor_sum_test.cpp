// The array sum of all indices at once against the same sum index by index: the same singles,
// bit for bit, and the same errors.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "model/phasor_lanes.h"
#include "model/phasor_sum.h"
#include "tests/support/program_error_number.h"

namespace lobemap {
namespace {

using testing::ErrorNumberOf;

std::uint32_t Bits(float x) {
  std::uint32_t b = 0;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

struct Case {
  AzimuthArray ant1{};
  AzimuthArray ant2{};
  float spacing = 180;
  float phase = 0;
  float freq = 875;
};

// Fields as antenna files give them (0 to a few thousand on the power scale, now and then 0 or
// a tiny value), spacings and phases over several turns, the program's frequencies and others.
std::vector<Case> RandomCases(std::size_t count) {
  std::mt19937 random(20261221);
  std::uniform_real_distribution<float> field(0, 2000);
  std::uniform_real_distribution<float> spacing(0, 400);
  std::uniform_real_distribution<float> phase(-720, 720);
  std::uniform_real_distribution<float> freq(1, 3000);
  std::uniform_int_distribution<int> pick(0, 15);
  std::vector<Case> cases(count);
  for (Case& c : cases) {
    const bool omni = pick(random) == 0;
    const float level = field(random);
    for (std::size_t i = 0; i < kWholeDegrees; ++i) {
      c.ant1[i] = omni ? level : field(random);
      c.ant2[i] = field(random);
      if (pick(random) == 0) c.ant2[i] = 0;
      if (pick(random) == 0) c.ant1[i] = 1e-30f;
    }
    c.spacing = pick(random) == 0 ? 0.0f : spacing(random);
    c.phase = pick(random) == 0 ? 0.0f : phase(random);
    c.freq = pick(random) < 8 ? 875.0f : freq(random);
  }
  return cases;
}

void ExpectSame(const CombinedField& got, const CombinedField& want, std::size_t k) {
  for (std::size_t i = 0; i < kWholeDegrees; ++i) {
    ASSERT_EQ(Bits(got.result_field[i]), Bits(want.result_field[i]))
        << "case " << k << " index " << i;
  }
  EXPECT_EQ(Bits(got.max_field), Bits(want.max_field)) << "case " << k;
  EXPECT_EQ(got.max_az, want.max_az) << "case " << k;
  EXPECT_EQ(Bits(got.min_field), Bits(want.min_field)) << "case " << k;
  EXPECT_EQ(got.min_az, want.min_az) << "case " << k;
  EXPECT_EQ(Bits(got.phasor2_re), Bits(want.phasor2_re)) << "case " << k;
  EXPECT_EQ(Bits(got.phasor2_im), Bits(want.phasor2_im)) << "case " << k;
  EXPECT_EQ(Bits(got.field_mag), Bits(want.field_mag)) << "case " << k;
}

CombinedField Reference(const Case& c) {
  return ComputeCombinedFieldIndexByIndex(c.ant1, c.ant2, c.spacing, c.phase, c.freq);
}

TEST(CombinedFieldLanes, SameSinglesAsIndexByIndex) {
  const std::vector<Case> cases = RandomCases(4000);
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    ExpectSame(ComputeCombinedField(c.ant1, c.ant2, c.spacing, c.phase, c.freq), Reference(c), k);
    if (HasFailure()) return;
  }
}

// Each instruction set's lane sum on its own, where the processor has it: whatever it vouches
// for is the index-by-index result, and it vouches for nearly every case.
TEST(CombinedFieldLanes, EachInstructionSetVouchesForTheSameSingles) {
  struct LaneSumCase {
    const char* name;
    bool available;
    bool (*sum)(const PhasorLaneInput&, PhasorLaneOutput&);
  };
  __builtin_cpu_init();
  const LaneSumCase lane_sums[] = {
      {"avx512", __builtin_cpu_supports("avx512f") != 0, SumPhasorLanesAvx512},
      {"avx2", __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"), SumPhasorLanesAvx2},
  };
  const std::vector<Case> cases = RandomCases(1000);
  for (const LaneSumCase& lane_sum : lane_sums) {
    if (!lane_sum.available) continue;
    std::size_t vouched = 0;
    for (std::size_t k = 0; k < cases.size(); ++k) {
      const Case& c = cases[k];
      const CombinedField want = Reference(c);
      // The per-case terms as the sum takes them: 10032 / freq and degrees / (freq x 360) x
      // 10032, each step a single.
      const float per_cycle = c.freq * 360.0f;
      const float spacing_len = c.spacing / per_cycle * 10032.0f;
      const float delay_len = c.phase / per_cycle * 10032.0f;
      const float wave_len = 10032.0f / c.freq;
      AzimuthArray field{};
      PhasorLaneOutput out;
      out.field_mag = field.data();
      const PhasorLaneInput in{WholeDegreeTables().array_sine.data(),
                               c.ant1.data(),
                               c.ant2.data(),
                               spacing_len,
                               delay_len,
                               wave_len};
      if (!lane_sum.sum(in, out)) continue;
      ++vouched;
      for (std::size_t i = 0; i < kWholeDegrees; ++i) {
        ASSERT_EQ(Bits(field[i]), Bits(want.result_field[i]))
            << lane_sum.name << " case " << k << " index " << i;
      }
      EXPECT_EQ(Bits(out.max_field), Bits(want.max_field)) << lane_sum.name << " case " << k;
      EXPECT_EQ(static_cast<float>(out.max_index), want.max_az) << lane_sum.name << " case " << k;
      EXPECT_EQ(Bits(out.phasor2_re), Bits(want.phasor2_re)) << lane_sum.name << " case " << k;
      EXPECT_EQ(Bits(out.phasor2_im), Bits(want.phasor2_im)) << lane_sum.name << " case " << k;
    }
    // A case is left to the index-by-index sum when one of its 722 phasors lies within 2^-44
    // of a rounding boundary of the singles: about one case in a thousand.
    EXPECT_GT(vouched, cases.size() * 99 / 100) << lane_sum.name;
  }
}

// Values past the vector path's reach: whatever is not finite somewhere, and angles of
// millions of turns, go index by index and come out as there, errors and all.
TEST(CombinedFieldLanes, ErrorsAndFarAnglesAsIndexByIndex) {
  struct ErrorCase {
    const char* name;
    std::function<void(Case&)> setup;
    int error;
  };
  const ErrorCase cases[] = {
      {"Plain", [](Case& c) { c.ant2.fill(100); }, 0},
      // 3e38 + 3e38 at index 200 alone: the sum of the real parts overflows there.
      {"SumOverflowsAtOneIndex",
       [](Case& c) {
         c.ant2.fill(100);
         c.ant1[200] = 3e38f;
         c.ant2[200] = 3e38f;
         c.spacing = 0;
       },
       kOverflow},
      // 2e19 squared leaves the single range.
      {"SquareOverflows",
       [](Case& c) {
         c.ant1.fill(10);
         c.ant2[17] = 2e19f;
       },
       kOverflow},
      // A phase of 1e9 degrees: angles far beyond the vector reduction's range.
      {"FarAngle",
       [](Case& c) {
         c.ant2.fill(50);
         c.phase = 1e9f;
       },
       0},
      {"ZeroFrequency", [](Case& c) { c.freq = 0; }, kDivisionByZero},
      // The phase as a length leaves the single range before any index.
      {"HugePhase",
       [](Case& c) {
         c.phase = 3e38f;
         c.freq = 1e-3f;
       },
       kOverflow},
  };
  for (const ErrorCase& e : cases) {
    Case c;
    c.ant1.fill(100);
    e.setup(c);
    CombinedField got;
    EXPECT_EQ(ErrorNumberOf(
                  [&] { got = ComputeCombinedField(c.ant1, c.ant2, c.spacing, c.phase, c.freq); }),
              e.error)
        << e.name;
    EXPECT_EQ(ErrorNumberOf([&] { Reference(c); }), e.error) << e.name;
    if (e.error == 0) ExpectSame(got, Reference(c), 0);
  }
}

}  // namespace
}  // namespace lobemap
