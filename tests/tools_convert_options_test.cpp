// lobemap-convert's command line read into its options: each option's value where it belongs,
// and the wrong calls refused before any file is touched.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/convert_tool.h"
#include "tools/convert_options.h"

namespace lobemap::tools {
namespace {

using lobemap::testing::RunConvertTool;
using lobemap::testing::ToolRun;

std::string Shown(const std::vector<std::string>& args) {
  std::string shown;
  for (const std::string& a : args) shown += a + " ";
  return shown;
}

// Only the arguments are read: no file named here needs to exist (none is a folder).
TEST(ToolsConvertOptions, EachOptionGoesWhereItBelongs) {
  struct Case {
    std::vector<std::string> args;
    std::function<bool(const ConvertOptions&)> holds;
  };
  const Case cases[] = {
      {{"a.msi", "B.ANT"},
       [](const ConvertOptions& o) {
         return o.inputs == std::vector<std::string>{"a.msi"} && o.output == "B.ANT" &&
                !o.settings.unit && !o.settings.reference && !o.from && !o.to && !o.force &&
                o.dir.empty();
       }},
      {{"a.msi", "B.ANT", "--dbi"},
       [](const ConvertOptions& o) { return o.settings.unit == GainUnit::kDbi; }},
      {{"a.msi", "B.ANT", "--dbd"},
       [](const ConvertOptions& o) { return o.settings.unit == GainUnit::kDbd; }},
      // A flag given false is the flag left out, so it excludes nothing.
      {{"a.msi", "B.ANT", "--dbi=false", "--dbd"},
       [](const ConvertOptions& o) { return o.settings.unit == GainUnit::kDbd; }},
      {{"a.msi", "B.ANT", "--vertical-zenith"},
       [](const ConvertOptions& o) { return o.settings.reference == VerticalReference::kZenith; }},
      {{"a.msi", "B.ANT", "--vertical-horizon"},
       [](const ConvertOptions& o) { return o.settings.reference == VerticalReference::kHorizon; }},
      {{"A.ANT", "b.msi", "--polarization=+45", "--vertical-from", "V.ANT"},
       [](const ConvertOptions& o) {
         return o.polarization == "+45" && o.vertical_from == "V.ANT";
       }},
      {{"-", "-", "--from", "ant", "--to=pln"},
       [](const ConvertOptions& o) {
         return o.from == PatternFileKind::kAntenna && o.to == PatternFileKind::kMsi;
       }},
      // A value given twice: the last wins, as in lobemap-calc and lobemap-array.
      {{"a.msi", "B.ANT", "--from", "ant", "--from", "pln"},
       [](const ConvertOptions& o) { return o.from == PatternFileKind::kMsi; }},
      // An empty format names none: the extension tells.
      {{"a.msi", "B.ANT", "--from", ""}, [](const ConvertOptions& o) { return !o.from; }},
      {{"-d", "out", "a.msi", "--force", "b.pln"},
       [](const ConvertOptions& o) {
         return o.dir == "out" && o.force && o.output.empty() &&
                o.inputs == std::vector<std::string>{"a.msi", "b.pln"};
       }},
  };
  for (const Case& c : cases) {
    ConvertOptions options;
    std::ostringstream out;
    EXPECT_FALSE(ParseConvertArguments(c.args, options, out).has_value()) << Shown(c.args);
    EXPECT_TRUE(c.holds(options)) << Shown(c.args);
  }
}

TEST(ToolsConvertOptions, WrongCallsAreStatusTwoWithTheirMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* message;  // the whole of standard error, or its start where it ends with "..."
  };
  const Case cases[] = {
      {{"-d", "", "a.msi"}, "lobemap-convert: -d needs a folder\n"},
      {{"-d", "out"}, "lobemap-convert: -d needs the files to convert\n"},
      {{"-d", "out", "--to", "ant", "a.msi"},
       "lobemap-convert: --from and --to go with IN OUT, not with -d\n"},
      {{"-d", "out", "a.msi", "-"}, "lobemap-convert: -d converts files, not standard input\n"},
      {{"a.msi", "B.ANT", "--to", "txt"}, "lobemap-convert: --to is msi, pln or ant, not: txt\n"},
      {{"A.ANT", "-", "--from", "ant"},
       "lobemap-convert: --to names the format of standard output: msi, pln or ant\n"},
      {{"a.msi", "B.ANT", "--dbd", "--dbi"},
       "lobemap-convert: --dbi and --dbd exclude each other\n"},
      {{"a.msi", "B.ANT", "--force=maybe"},
       "lobemap-convert: --force is a flag (true or false), not: maybe\n"},
  };
  for (const Case& c : cases) {
    const ToolRun run = RunConvertTool(c.args);
    EXPECT_EQ(run.status, 2) << Shown(c.args);
    const std::string message = c.message;
    const std::size_t dots = message.rfind("...");
    if (dots == std::string::npos) {
      EXPECT_EQ(run.err, message) << Shown(c.args);
    } else {
      EXPECT_EQ(run.err.rfind(message.substr(0, dots), 0), 0u) << run.err;
    }
    EXPECT_EQ(run.out, "") << Shown(c.args);
  }
}

}  // namespace
}  // namespace lobemap::tools
