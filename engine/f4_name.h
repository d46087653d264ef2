#pragma once
// Antenna file names that F4 can load: a short name of one to eight characters, a point and
// at most three more, typed by hand, so letters, digits and the signs that the file names of
// the program's file system take.

#include <functional>
#include <string>
#include <string_view>

namespace lobemap::engine {

// Why F4 cannot load a file of this bare name, in a few words; "" when it can.
std::string F4NameProblem(std::string_view name);

// A name for a file made from `source_stem` with extension `ext` (".ANT") that F4 loads and
// `taken` does not hold: the stem in capitals with only letters, digits, '_' and '-' kept,
// when it is eight characters at most, else cut and ended by ~1, ~2, ... ("PANEL6~1.ANT").
std::string ShortName(std::string_view source_stem, std::string_view ext,
                      const std::function<bool(const std::string&)>& taken);

}  // namespace lobemap::engine
