// What the design search builds again in kept buffers, setting after setting: an array
// assigned anew, its power integral in kept buffers and a judgement judged into an old one are
// to the bit those built afresh, whatever was built in them before, and a failed assignment
// leaves nothing behind.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/array_goals.h"
#include "model/array_diagram.h"
#include "model/array_power.h"
#include "model/array_site.h"
#include "support/fixture_pattern.h"

namespace lobemap {
namespace {

// n antennas of `pattern` along the east axis, `spacing_m` apart, each fed `step_deg` later than
// the one before, at 300 MHz in dBi.
ArraySite Line(const std::string& pattern, int n, double spacing_m, double step_deg) {
  ArraySite site;
  site.frequency_mhz = 300;
  site.unit = GainUnit::kDbi;
  for (int i = 0; i < n; ++i) {
    ArrayAntenna a;
    a.pattern = testing::FixturePattern(pattern);
    a.position = {spacing_m * i, 0, 0};
    a.phase = step_deg * i;
    a.power = 1 + 0.5 * i;
    site.antennas.push_back(a);
  }
  return site;
}

// The array's gains toward a spread of directions, and its power balance, are those of `fresh`.
void ExpectSameArray(const Array& reused, const Array& fresh) {
  for (double elevation : {-60.0, -5.0, 0.0, 12.5, 80.0}) {
    for (double bearing = 0; bearing < 360; bearing += 7.5) {
      ASSERT_EQ(reused.GainDb(bearing, elevation), fresh.GainDb(bearing, elevation))
          << "bearing " << bearing << ", elevation " << elevation;
    }
  }
  const PowerBalance& a = reused.power();
  const PowerBalance& b = fresh.power();
  EXPECT_EQ(a.applied, b.applied);
  EXPECT_EQ(a.scale, b.scale);
  EXPECT_EQ(a.own_mean, b.own_mean);
  EXPECT_EQ(a.product_mean, b.product_mean);
  EXPECT_EQ(a.antenna_means, b.antenna_means);
  EXPECT_EQ(a.elevation_nodes, b.elevation_nodes);
  EXPECT_EQ(reused.shares(), fresh.shares());
}

// One array and one set of integral buffers through sites of other sizes, spans (so other
// sphere grids) and integrals, each step against the array built afresh.
TEST(ArrayReuse, AnArrayAssignedAgainIsTheArrayBuiltAfresh) {
  struct Step {
    ArraySite site;
    PowerIntegral integral;
  };
  const std::vector<Step> steps = {
      {Line("msi/panel_t6.msi", 1, 0, 0), PowerIntegral::kIntegrated},
      {Line("array/isotropic.msi", 4, 0.25, 90), PowerIntegral::kIntegrated},
      // Eight wavelengths across: more rings than the grid of the step before.
      {Line("array/isotropic.msi", 4, 8.0, 45), PowerIntegral::kIntegrated},
      // Without the integral the levels are the pattern product: no scale is left over.
      {Line("array/isotropic.msi", 4, 8.0, 45), PowerIntegral::kSkipped},
      {Line("msi/panel_t6.msi", 3, 0.5, 120), PowerIntegral::kIntegrated},
      {Line("msi/panel_t6.msi", 1, 0, 0), PowerIntegral::kIntegrated},
  };
  BalanceBuffers buffers;
  Array reused(steps.front().site, steps.front().integral, &buffers);
  for (std::size_t k = 0; k < steps.size(); ++k) {
    SCOPED_TRACE("step " + std::to_string(k));
    reused.Assign(steps[k].site, steps[k].integral, &buffers);
    const Array fresh(steps[k].site, steps[k].integral);
    ExpectSameArray(reused, fresh);
    if (steps[k].integral == PowerIntegral::kIntegrated) {
      EXPECT_EQ(buffers.grid.elevation_nodes, fresh.power().elevation_nodes);
    }
  }
}

// A site refused mid-way through Assign names the antenna and value as the constructor always
// has; the array assigned next is whole.
TEST(ArrayReuse, ARefusedSiteNamesItsAntennaAndLeavesNothingBehind) {
  struct Refused {
    const char* what;
    void (*spoil)(ArrayAntenna&);
    const char* message;
  };
  const Refused cases[] = {
      {"no power", [](ArrayAntenna& a) { a.power = 0; },
       "antenna 2: the power share must be above 0"},
      {"a power not finite", [](ArrayAntenna& a) { a.power = std::nan(""); },
       "antenna 2: the power is not a finite number"},
      {"a phase not finite",
       [](ArrayAntenna& a) { a.phase = std::numeric_limits<double>::infinity(); },
       "antenna 2: a value is not a finite number"},
  };
  const ArraySite good = Line("array/isotropic.msi", 3, 0.4, 60);
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.what);
    BalanceBuffers buffers;
    Array reused(Line("msi/panel_t6.msi", 2, 1.0, 30), PowerIntegral::kIntegrated, &buffers);
    ArraySite bad = good;
    c.spoil(bad.antennas[1]);
    try {
      reused.Assign(bad, PowerIntegral::kIntegrated, &buffers);
      ADD_FAILURE() << "the site was taken";
    } catch (const ArraySiteError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    reused.Assign(good, PowerIntegral::kIntegrated, &buffers);
    ExpectSameArray(reused, Array(good));
  }
}

// Goals of every kind judged into the judgement of another setting (with other levels, and
// other goals before it) are those judged afresh, details and all.
TEST(ArrayReuse, AJudgementJudgedIntoAnOldOneIsTheFreshJudgement) {
  engine::ArrayGoals goals;
  goals.horizontal = {engine::ParseGoal("--null", "270:30"), engine::ParseGoal("--max", "90"),
                      engine::ParseGoal("--floor", "90:20:2"),
                      engine::ParseGoal("--ratio", "90:270:20")};
  goals.mask = engine::BearingMask{"mask.csv", {{0, std::nullopt, -3}, {360, -40, -3}}};
  goals.beam_tilt_deg = 2;
  goals.upper_sidelobe_db = 15;
  goals.null_fill_pct = 5;
  ArraySite stack = Line("msi/panel_t6.msi", 4, 0, 0);
  for (std::size_t i = 0; i < stack.antennas.size(); ++i) {
    stack.antennas[i].position = {0, 0, 0.8 * static_cast<double>(i)};
    stack.antennas[i].phase = 25.0 * static_cast<double>(i);
  }
  const Array first(Line("array/isotropic.msi", 4, 0.25, 90));
  const Array second(stack);
  for (bool details : {true, false}) {
    SCOPED_TRACE(details ? "with details" : "without details");
    engine::JudgeBuffers buffers;
    engine::ArrayJudgement reused;
    engine::ArrayGoals fewer;
    fewer.horizontal = {engine::ParseGoal("--max", "0")};
    engine::JudgeArrayInto(first, fewer, details, buffers, reused);
    engine::JudgeArrayInto(first, goals, details, buffers, reused);
    engine::JudgeArrayInto(second, goals, details, buffers, reused);
    const engine::ArrayJudgement fresh = engine::JudgeArray(second, goals, details);
    EXPECT_EQ(reused.merit, fresh.merit);
    EXPECT_EQ(reused.horizontal.levels, fresh.horizontal.levels);
    ASSERT_EQ(reused.goals.size(), fresh.goals.size());
    for (std::size_t g = 0; g < fresh.goals.size(); ++g) {
      SCOPED_TRACE(fresh.goals[g].goal);
      EXPECT_EQ(reused.goals[g].goal, fresh.goals[g].goal);
      EXPECT_EQ(reused.goals[g].bound, fresh.goals[g].bound);
      EXPECT_EQ(reused.goals[g].value, fresh.goals[g].value);
      EXPECT_EQ(reused.goals[g].residuals, fresh.goals[g].residuals);
      EXPECT_EQ(reused.goals[g].detail, fresh.goals[g].detail);
      EXPECT_EQ(fresh.goals[g].detail.empty(), !details);
    }
  }
}

}  // namespace
}  // namespace lobemap
