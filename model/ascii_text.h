#pragma once
// Text brought down to printable ASCII for files that other programs read byte by byte.

#include <string>
#include <string_view>

namespace lobemap {

// The text in printable ASCII: UTF-8 is decoded where it is valid, any other byte is taken as
// Windows-1252 (Latin-1 with the printer's quotes and dashes at 0x80 to 0x9F); letters with
// accents lose them, the degree sign becomes "deg", a few signs become their spelled forms
// ("+/-", "u", "(c)"), anything else '?'. Control characters and runs of blanks become one
// blank, and blanks at either end are removed.
std::string AsciiText(std::string_view bytes);

}  // namespace lobemap
