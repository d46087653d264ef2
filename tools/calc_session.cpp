#include "tools/calc_session.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "console/console.h"
#include "console/text_functions.h"
#include "frontend/headless/headless_display.h"
#include "frontend/typed_text.h"
#include "tools/tool_error.h"

namespace lobemap::tools {
namespace {

namespace fs = std::filesystem;

// A fresh directory that is the current one while the object lives; removed afterwards.
class WorkingDirectory {
 public:
  WorkingDirectory() : previous_(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "lobemap-calc-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw ToolError(kExitFailure,
                      "cannot make a working directory in " + fs::temp_directory_path().string());
    }
    dir_ = pattern;
    fs::current_path(dir_);
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;
  ~WorkingDirectory() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(dir_, ignored);
  }

 private:
  fs::path previous_;
  fs::path dir_;
};

void Type(std::vector<ScriptEvent>& keys, std::string_view ascii) {
  for (char c : ascii) keys.push_back(ScriptEvent::Press(Key::Char(static_cast<unsigned char>(c))));
}

void Answer(std::vector<ScriptEvent>& keys, std::string_view ascii) {
  Type(keys, ascii);
  keys.push_back(ScriptEvent::Press(Key::Named(NamedKey::kEnter)));
}

void Press(std::vector<ScriptEvent>& keys, int function_key) {
  keys.push_back(ScriptEvent::Press(Key::Function(function_key)));
}

void CopyInto(const std::string& from, const fs::path& to) {
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) throw ToolError(kExitFailure, from + ": no such file");
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) throw ToolError(kExitFailure, from + ": cannot be read (" + ec.message() + ")");
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr const char* kResultFile = "RESULT.ANT";

}  // namespace

std::vector<ScriptEvent> CalcKeys(const CalcInputs& inputs) {
  std::vector<ScriptEvent> keys;
  Press(keys, 4);
  Answer(keys, "ANT1");
  Answer(keys, inputs.az1);
  Answer(keys, inputs.tilt);
  Answer(keys, "ANT2");
  Answer(keys, inputs.az2);
  Press(keys, 1);
  Answer(keys, inputs.spacing);
  Answer(keys, inputs.phase);
  Answer(keys, inputs.freq);
  for (int step = 1; step < inputs.split; ++step) Press(keys, 7);
  if (inputs.plot == CalcPlot::kHorizontal) Press(keys, 2);
  if (inputs.plot == CalcPlot::kVertical) Press(keys, 8);
  if (inputs.save) {
    Press(keys, 6);
    Answer(keys, "");  // the file name: RESULT.ANT
    for (const TypedChar& c : TypedCharacters(inputs.description)) {
      if (!c.cp437) {
        throw ToolError(
            kExitBadInput,
            "the description holds a character the program cannot show: " + std::string(c.utf8));
      }
      keys.push_back(ScriptEvent::Press(Key::Char(*c.cp437)));
    }
    keys.push_back(ScriptEvent::Press(Key::Named(NamedKey::kEnter)));
  }
  return keys;
}

CalcSession RunCalcSession(const CalcInputs& inputs) {
  std::vector<ScriptEvent> keys = CalcKeys(inputs);
  const std::string ant1 = fs::absolute(inputs.ant1_path).string();
  const std::string ant2 = fs::absolute(inputs.ant2_path).string();
  const WorkingDirectory work;
  CopyInto(ant1, "ANT1.ANT");
  CopyInto(ant2, "ANT2.ANT");

  std::ostringstream beeps;
  HeadlessDisplay display(std::move(keys), beeps);
  Console console(display);
  CalcSession session;
  const ProgramEnd end = RunProgram(session.state, console, "");
  session.screen = console.screen();
  if (end == ProgramEnd::kFailed) {
    // The program's own screen says only "Error occured:" and the number.
    const int number = session.state.error_number;
    throw ToolError(kExitFailure, inputs.ant1_path + ", " + inputs.ant2_path +
                                      ": the computation fails with " + ErrorMeaning(number) +
                                      " (error " + std::to_string(number) + ")");
  }
  if (!beeps.str().empty())
    throw ToolError(kExitFailure, "the program refused an answer (it beeped)");
  if (inputs.save) session.saved_file = ReadBytes(kResultFile);
  return session;
}

}  // namespace lobemap::tools
