#pragma once
// A scripted display that also keeps every text screen it is shown, so a test can see what a
// prompt looked like while the program waited at it.

#include <algorithm>
#include <string>
#include <vector>

#include "support/scripted_display.h"

namespace lobemap::testing {

class RecordingDisplay : public ScriptedDisplay {
 public:
  using ScriptedDisplay::ScriptedDisplay;

  void present(const Screen& screen) override {
    ScriptedDisplay::present(screen);
    std::vector<std::string> rows;
    for (int row = 1; row <= screen.text.rows(); ++row) rows.push_back(screen.text.row_cp437(row));
    if (shown.empty() || shown.back() != rows) shown.push_back(std::move(rows));
  }

  // Whether text row `row` ever read `text` (80 code page 437 characters) on a shown screen.
  bool showed(int row, const std::string& text) const {
    return std::any_of(shown.begin(), shown.end(), [&](const std::vector<std::string>& rows) {
      return row >= 1 && row <= static_cast<int>(rows.size()) &&
             rows[static_cast<std::size_t>(row - 1)] == text;
    });
  }

  std::vector<std::vector<std::string>> shown;
};

}  // namespace lobemap::testing
