/*
 * Each public function hands its value and one fixed printf format to a shared helper, which
 * prints into a local buffer and returns the text as a string.
 */
#include "model/figure_format.h"

#include <cmath>
#include <cstdio>

namespace lobemap {
namespace {

std::string Printed(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

}  // namespace

std::string Level(double level) {
  // NaN compares false with 0, so it too is written as "inf".
  if (!std::isfinite(level)) return level < 0 ? "-inf" : "inf";
  return Printed("%.2f", level);
}

std::string Angle(double angle) {
  return Printed("%.1f", angle);
}

std::string CsvNumber(double value) {
  return Printed("%.9g", value);
}

std::string ShortNumber(double value) {
  return Printed("%.6g", value == 0 ? 0.0 : value);
}

std::string Thousandths(double value) {
  return Printed("%.3f", value);
}

std::string Percent(double value) {
  return Printed("%.1f", value);
}

std::string PlainNumber(double value) {
  return Printed("%g", value);
}

}  // namespace lobemap
