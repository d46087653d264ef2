// Sweeps on a pool of threads: the rows in their order whatever the thread count, each the row
// of its setting run on its own, streamed, and an error ending the sweep where it occurs.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "antenna_test_support.h"
#include "engine/ordered_work.h"
#include "engine/tool_error.h"
#include "support/calc_tool.h"
#include "tools/calc_command.h"

namespace lobemap::tools {

using namespace lobemap::engine;
namespace {

using lobemap::testing::Calc;
using lobemap::testing::InTempDir;
using lobemap::testing::Lines;
using lobemap::testing::RunCalcTool;
using lobemap::testing::WritePanelAntenna;

// --- Work in order ----------------------------------------------------------------------

// Pieces that take a random while, so that later ones often finish first.
void SlowPiece(std::size_t k, std::string& text) {
  thread_local std::mt19937 random(static_cast<unsigned>(k));
  std::this_thread::sleep_for(std::chrono::microseconds(random() % 200));
  text += std::to_string(k) + "\n";
}

TEST(RunInOrder, PiecesArriveInTheirOrder) {
  struct Case {
    std::size_t pieces;
    unsigned threads;
  };
  for (const Case c :
       {Case{0, 1}, Case{1, 1}, Case{50, 1}, Case{50, 2}, Case{300, 8}, Case{3, 8}}) {
    std::string want;
    for (std::size_t k = 0; k < c.pieces; ++k) want += std::to_string(k) + "\n";
    std::string got;
    std::size_t writes = 0;
    RunInOrder(c.pieces, c.threads, SlowPiece, [&](const std::string& text) {
      got += text;
      ++writes;
    });
    EXPECT_EQ(got, want) << c.pieces << " pieces on " << c.threads << " threads";
    EXPECT_EQ(writes, c.pieces);
  }
}

// Piece 7 fails half way: what it made before is written, then nothing more, and the error
// comes out of the call.
TEST(RunInOrder, AFailingPieceEndsTheRunAfterWhatCameBefore) {
  for (unsigned threads : {1u, 2u, 8u}) {
    std::string got;
    const auto make = [](std::size_t k, std::string& text) {
      SlowPiece(k, text);
      if (k == 7) throw std::runtime_error("piece 7");
    };
    EXPECT_THROW(RunInOrder(40, threads, make, [&](const std::string& text) { got += text; }),
                 std::runtime_error);
    EXPECT_EQ(got, "0\n1\n2\n3\n4\n5\n6\n7\n") << threads << " threads";
  }
}

// --- Sweeps ---------------------------------------------------------------------------------

class Sweeps : public InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    WritePanelAntenna(dir() / "PANEL.ANT");
  }
};

// The sweeps of the table at 1, 2 and 8 threads give the same bytes, and every row is the row
// that its setting gives as a sweep of one setting.
TEST_F(Sweeps, RowsAreThoseOfSingleSettingsAtAnyThreadCount) {
  struct SweepCase {
    const char* name;
    std::vector<std::string> args;
    std::size_t rows;
    std::size_t every;  // every so many rows are checked against their single setting
  };
  const SweepCase cases[] = {
      {"PhaseBySpacingCsv",
       {"--az2", "90", "--phase", "0:359:1", "--spacing", "0:40:10", "--csv", "-"},
       1800,
       97},
      {"TableWithSplit",
       {"--az1", "20", "--phase", "-90:90:45", "--spacing", "30:270:60", "--split", "3"},
       25,
       1},
      {"PhysicalFractions",
       {"--physical", "--phase", "0:1:0.125", "--spacing", "90:91:0.5", "--csv", "-"},
       27,
       1},
      {"OtherFrequency", {"--freq", "98.5", "--phase", "0:350:50", "--csv", "-"}, 8, 1},
  };
  for (const SweepCase& c : cases) {
    std::vector<std::string> args = {"PANEL.ANT", "PANEL.ANT"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string first;
    for (const char* threads : {"1", "2", "8"}) {
      std::vector<std::string> run = args;
      run.insert(run.end(), {"-j", threads});
      const Calc calc = RunCalcTool(run);
      ASSERT_EQ(calc.status, 0) << c.name << ": " << calc.err;
      if (first.empty()) first = calc.out;
      EXPECT_EQ(calc.out, first) << c.name << " at " << threads << " threads";
    }
    const std::vector<std::string> rows = Lines(first);
    ASSERT_EQ(rows.size(), c.rows + 1) << c.name;
    const bool csv = c.args.back() == "-";
    for (std::size_t r = 1; r < rows.size(); r += c.every) {
      // The setting as the row prints it: 9 significant digits give the single back.
      std::istringstream cells(rows[r]);
      std::string spacing;
      std::string phase;
      if (csv) {
        std::getline(cells, spacing, ',');
        std::getline(cells, phase, ',');
      } else {
        cells >> spacing >> phase;
      }
      std::vector<std::string> one = args;
      for (std::size_t k = 2; k + 1 < one.size(); ++k) {
        if (one[k] == "--spacing") one[k + 1] = spacing + ":" + spacing + ":1";
        if (one[k] == "--phase") one[k + 1] = phase + ":" + phase + ":1";
      }
      if (std::find(one.begin(), one.end(), "--spacing") == one.end()) {
        one.insert(one.end(), {"--spacing", spacing + ":" + spacing + ":1"});
      }
      const Calc single = RunCalcTool(one);
      ASSERT_EQ(single.status, 0) << single.err;
      ASSERT_EQ(Lines(single.out).size(), 2u) << c.name;
      EXPECT_EQ(Lines(single.out)[1], rows[r]) << c.name << " row " << r;
    }
  }
}

// An overflow at one setting: the rows before it are written to standard output, the message
// names the setting, and a CSV file is not left behind half written.
TEST_F(Sweeps, AnErrorEndsTheSweepAtItsSetting) {
  const std::vector<std::string> args = {"PANEL.ANT", "PANEL.ANT", "--freq",  "0.001",
                                         "--spacing", "0:0:1",     "--phase", "0:3e38:1e38"};
  const Calc out = RunCalcTool(args);
  EXPECT_EQ(out.status, kExitFailure);
  EXPECT_EQ(Lines(out.out).size(), 2u);  // the header and the row of phase 0
  EXPECT_NE(out.err.find("spacing 0, phase 9.99999968e+37"), std::string::npos) << out.err;
  EXPECT_NE(out.err.find("error 6 (overflow)"), std::string::npos) << out.err;

  std::vector<std::string> to_file = args;
  to_file.insert(to_file.end(), {"--csv", "rows.csv", "-j", "4"});
  EXPECT_EQ(RunCalcTool(to_file).status, kExitFailure);
  EXPECT_FALSE(std::filesystem::exists("rows.csv"));
  EXPECT_FALSE(std::filesystem::exists("rows.csv.part"));
}

TEST_F(Sweeps, ThreadCountMustBeAWholeNumber) {
  for (const char* bad : {"0", "-1", "two", "1.5", "100000"}) {
    const Calc calc = RunCalcTool({"PANEL.ANT", "PANEL.ANT", "--phase", "0:90:45", "-j", bad});
    EXPECT_EQ(calc.status, kExitBadInput) << bad;
    EXPECT_NE(calc.err.find("-j is a number of threads"), std::string::npos) << calc.err;
  }
}

}  // namespace
}  // namespace lobemap::tools
