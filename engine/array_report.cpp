#include "engine/array_report.h"

#include <cmath>
#include <cstdio>

namespace lobemap::engine {

std::string FiguresText(const DiagramFigures& f, const std::string& unit, const char* where) {
  std::string s;
  s += "  maximum                " + Level(f.max_level) + " " + unit + " at " + where + " " +
       Angle(f.max_angle) + kDegree + "\n";
  s += "  deepest null           " + Level(f.null_level) + " " + unit + " at " + where + " " +
       Angle(f.null_angle) + kDegree + "\n";
  s += "  half-power beam width  " +
       (f.beam_width ? Angle(*f.beam_width) + kDegree
                     : std::string("none (within 3 dB all round)")) +
       "\n";
  s += "  front-to-back ratio    " + Level(f.front_to_back) + " dB\n";
  return s;
}

}  // namespace lobemap::engine
