/*
 * Builds the input of one design search: antenna 1 goes in as a finished field, antenna 2 as a
 * bare pattern with its azimuth given apart, and the goals are parsed from option text.
 */
#include "bench/worked_search.h"

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "bench/bench_support.h"
#include "model/antenna_pattern.h"
#include "model/loaded_antenna.h"

namespace lobemap::bench {
namespace {

// A file that cannot be opened gives an empty string here, not an error.
std::string Bytes(std::string_view name) {
  std::ifstream in{std::string(name), std::ios::binary};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

engine::DesignArray WorkedSearchArray() {
  engine::DesignArray array;
  array.ant1_field =
      LoadAntenna1(StartAntenna1(),
                   ReadPattern(Bytes(kFile1), PatternParts::kHorizontalAndVertical), {90, 0})
          .field;
  array.ant2_pattern = ReadPattern(Bytes(kFile2), PatternParts::kHorizontal);
  array.phase = {0, 360};
  array.spacing = {30, 270};
  // Equal ends hold a value fixed, so only phase and spacing vary.
  array.split = {1, 1};
  array.azimuth2 = {90, 90};
  return array;
}

std::vector<engine::DesignGoal> WorkedSearchGoals() {
  return {engine::ParseGoal("--null-az", "270"), engine::ParseGoal("--max-az", "90")};
}

}  // namespace lobemap::bench
