#pragma once
// What the diagram tests share: the program state as start-up leaves it, and a graphics
// console on a scripted display whose screen is read back as text and pixels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "console/console.h"
#include "program/program_state.h"
#include "tests/support/scripted_display.h"

namespace lobemap::testing {

// The start-up values: a 10 dB omnidirectional antenna 1, a dummy load as antenna 2.
inline ProgramState StartUpState() {
  ProgramState s;
  SetStartUpValues(s, "");
  return s;
}

// Names parameterised cases by their `name` field.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& case_info) const {
    return case_info.param.name;
  }
};

struct Pixel {
  int x, y;
};

// A console in the graphics mode on a display whose keys the test queues.
struct GraphicsScreen {
  GraphicsScreen() : console(display) { console.SetGraphicsMode(); }
  // Text row `row` in code page 437, trailing blanks removed.
  std::string row(int r) const {
    std::string s = console.screen().text.row_cp437(r);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  int pixel(int x, int y) const { return console.screen().raster.at(x, y); }
  // A trace in colour 15 covers every pixel of `lit` and none of `dark`.
  void expect_trace(const std::vector<Pixel>& lit, const std::vector<Pixel>& dark) const {
    for (const Pixel& p : lit) EXPECT_EQ(pixel(p.x, p.y), 15) << p.x << "," << p.y;
    for (const Pixel& p : dark) EXPECT_EQ(pixel(p.x, p.y), 0) << p.x << "," << p.y;
  }

  ScriptedDisplay display;
  Console console;
};

}  // namespace lobemap::testing
