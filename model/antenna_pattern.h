#pragma once
// An antenna file read from its bytes: a name, 37 horizontal gains in dB every 10 degrees, free
// text, the marker VERTICAL and up to 45 vertical gains in dB, one per degree of elevation.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/diagram_arrays.h"
#include "model/item_reader.h"

namespace lobemap {

// The item that ends the free text of a file and starts its vertical section.
inline constexpr std::string_view kVerticalMarker = "VERTICAL";

inline constexpr std::size_t kHorizontalFigures = 37;  // at 0, 10, ..., 360 degrees
inline constexpr std::size_t kVerticalFigures = 45;    // entries 0, 10, ..., 440 of vert_field
using VerticalFigures = std::array<float, kVerticalFigures>;

// What a file holds for one antenna, as far as the file goes.
struct Pattern {
  // None for an empty file: the antenna keeps the name it had.
  std::optional<std::string> name;
  // The field values of the horizontal figures the file holds, from 0 degrees on; fewer than
  // 37 when the file ends early, and the antenna then keeps its earlier values at the rest.
  std::vector<float> horizontal;
  // The vertical figures in dB, read for antenna 1 only: a figure the file does not hold, and
  // the one that ends the file, is 0.
  std::optional<VerticalFigures> vertical;
};

// Which parts of a file are read: antenna 2 stops after its horizontal figures.
enum class PatternParts { kHorizontal, kHorizontalAndVertical };

// Reads a file's bytes item by item (a Ctrl-Z ends the text). Raises the numbered error where
// an item cannot be read: 6 for a figure beyond the single range or one whose field value is.
Pattern ReadPattern(std::string_view bytes, PatternParts parts);
// The same from a reader the caller keeps, so that after an error it can say on which line the
// failing item stands (ItemReader::item_line).
Pattern ReadPattern(ItemReader& file, PatternParts parts);

// The horizontal figures of a pattern put in their entries 0, 10, ... of `field`; entries the
// pattern holds no figure for keep their values.
void ApplyHorizontal(const Pattern& pattern, AzimuthArray& field);

// The vertical figures put in their entries 0, 10, ..., 440 of `vert`.
void ApplyVertical(const VerticalFigures& figures, VerticalArray& vert);

// A figure line of an antenna file: the gain in dB as "####.##", then carriage return and line
// feed.
std::string FigureLine(float db);

// An antenna file's name as the dialogs complete it: a name without a point gets ".ANT"; an
// empty name stays empty.
std::string WithAntennaExtension(std::string_view name);

}  // namespace lobemap
