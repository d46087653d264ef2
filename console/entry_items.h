#pragma once
// What a line typed at a prompt holds: one text item or one number.

#include <optional>
#include <string>
#include <string_view>

namespace lobemap {

// The text item of a line, blanks around it removed; a quoted item is the text between its
// quotes (up to the end of the line when the closing quote is missing). Nothing when the line
// holds more than one item.
std::optional<std::string> TextItem(std::string_view line);

// The number a line holds (an empty line is 0), or nothing when the line is not one number
// that fits a single.
std::optional<float> NumberItem(std::string_view line);

}  // namespace lobemap
