#pragma once
// A pattern fixture (.msi, .pln) as the array engine reads it, by its path below the fixtures.

#include <string>

#include "model/array_pattern.h"
#include "model/msi_format.h"
#include "support/file_bytes.h"

namespace lobemap::testing {

inline AntennaPattern FixturePattern(const std::string& name) {
  const std::string path = std::string(LOBEMAP_FIXTURES) + "/" + name;
  return PatternFromMsi(ParseMsi(ReadBytes(path), path));
}

}  // namespace lobemap::testing
