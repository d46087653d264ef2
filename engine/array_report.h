#pragma once
// The figures lobemap-array reports of a diagram, as text: levels to two decimals, angles to
// one, and the block of maximum, deepest null, beam width and front-to-back ratio.

#include <string>

#include "model/array_diagram.h"
#include "model/figure_format.h"

namespace lobemap::engine {

// Four lines, each starting with two blanks; `where` names the angle ("bearing", "angle").
std::string FiguresText(const DiagramFigures& f, const std::string& unit, const char* where);

}  // namespace lobemap::engine
