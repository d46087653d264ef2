#pragma once
// Where things stand on the graphics screen: the colours by name, the panel's prompt line,
// and the centre and scales of the polar diagram.

namespace lobemap {

// The sixteen colours of the palette, by their index.
enum Color : int {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGray = 7,
  kDarkGray = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};

// The panel's prompt line: the dialogs ask at row 12 from column 2, over 20 cells.
inline constexpr int kPromptRow = 12;
inline constexpr int kPanelColumn = 2;
inline constexpr int kPanelWidth = 20;

// The centre of the polar diagram in pixels.
inline constexpr float kPolarCentreX = 400.0f;
inline constexpr float kPolarCentreY = 230.0f;
// Pixels per decade of field value: the frame's rings are drawn at one scale, the traces at a
// slightly smaller one, so a trace of a ring's value runs just inside that ring.
inline constexpr float kRingPixelsPerDecade = 86.9156f;
inline constexpr float kTracePixelsPerDecade = 86.9f;

}  // namespace lobemap
