#pragma once
// The command line of every lobemap program, read one way: the options are declared on a
// CLI::App (CLI11), which takes `--opt VALUE` and `--opt=VALUE`; --help prints the usage on
// standard output, --version the program's version; a wrong call is a plain message.

#include <CLI/CLI.hpp>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lobemap::cli {

// The exit status of a wrong call, in every program.
inline constexpr int kExitBadCall = 2;

// The project's version, as CMake names it.
std::string Version();

// A wrong call: an unknown option, an option without its value, a value it cannot take.
class BadCall : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The help or the version that standard output did not take (a full disk, a closed pipe).
class OutputFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a program's --help says around its options, which CLI11 lists from their declarations.
struct HelpText {
  std::string usage;        // the first line(s), e.g. "Usage: lobemap-calc ANT1 ANT2 [OPTIONS]"
  std::string description;  // what the program does
  std::string footer;       // notes after the options, ending with the exit statuses
};

// An app with the program's name, its help text, --help (-h) and --version.
std::unique_ptr<CLI::App> MakeApp(const std::string& name, const HelpText& help);

// Reads `args` (without the program name) into the options declared on `app`. Returns 0
// after printing the help or the version on `out`, or nothing when the program goes on.
// Throws BadCall for a wrong call, OutputFailure when `out` does not take the help or version.
// Options are taken as text (each program checks its values with messages of its own); `--` ends
// the options.
std::optional<int> Parse(CLI::App& app, const std::vector<std::string>& args, std::ostream& out);

// The arguments of main() without the program name.
std::vector<std::string> Arguments(int argc, char** argv);

}  // namespace lobemap::cli
