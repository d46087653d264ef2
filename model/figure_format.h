#pragma once
// The figures every report, CSV, SVG, sweep row and pattern file writes, formatted in one place:
// levels to two decimals, report angles to one, CSV numbers to nine significant digits, short
// numbers to six, and the degree sign. Each is printf's conversion of the double given, so a
// single widened to double prints as the single it was.

#include <string>

namespace lobemap {

// The degree sign in UTF-8.
inline constexpr const char kDegree[] = "\xC2\xB0";

// A level in dB (or any value to two decimals): "13.68", "-3.40"; "-inf" and "inf" where there
// is no finite value.
std::string Level(double level);
// A reported angle to one decimal: "15.0".
std::string Angle(double angle);
// A CSV number: nine significant digits, enough to give back any single exactly ("%.9g").
std::string CsvNumber(double value);
// A short number for text: six significant digits, -0 written as 0 ("%.6g").
std::string ShortNumber(double value);
// A fraction to three decimals, as a relative field E / Emax: "0.707".
std::string Thousandths(double value);
// A percentage to one decimal, without the sign: "10.3".
std::string Percent(double value);
// A frequency or other setting as typed: the fewest digits that printf's %g gives.
std::string PlainNumber(double value);

}  // namespace lobemap
