/*
 * Plays a set of inputs into the program as key presses on a headless display and returns the
 * screen it leaves. CalcKeys builds the whole script first; RunCalcSession then makes a folder,
 * puts the two antenna files there under the names the script types, and runs the program in it. A
 * run that failed or beeped becomes a ToolError, so a screen is returned only after neither
 * happened.
 */
#include "tools/calc_session.h"

#include <filesystem>
#include <optional>
#include <sstream>

#include "console/console.h"
#include "engine/call_checks.h"
#include "engine/output_file.h"
#include "engine/pattern_convert.h"
#include "files/standard_stream.h"
#include "files/working_folder.h"
#include "frontend/headless/headless_display.h"
#include "frontend/typed_text.h"
#include "model/text_functions.h"
#include "tools/run_tool.h"

namespace lobemap::tools {

using namespace lobemap::engine;
namespace {

namespace fs = std::filesystem;

void Type(std::vector<ScriptEvent>& keys, std::string_view ascii) {
  for (char c : ascii) keys.push_back(ScriptEvent::Press(Key::Char(static_cast<unsigned char>(c))));
}

// An empty text leaves Enter alone, which is how a number not given reaches its prompt.
void Answer(std::vector<ScriptEvent>& keys, std::string_view ascii) {
  Type(keys, ascii);
  keys.push_back(ScriptEvent::Press(Key::Named(NamedKey::kEnter)));
}

void Press(std::vector<ScriptEvent>& keys, int function_key) {
  keys.push_back(ScriptEvent::Press(Key::Function(function_key)));
}

// An antenna file copied in as given; a pattern (.msi, .pln) converted as lobemap-convert
// converts it (its warnings are given where the diagram is computed).
void CopyInto(const std::string& from, const fs::path& to) {
  CheckInputFile(from);
  std::error_code ec;
  if (KindOfPath(from) == PatternFileKind::kMsi) {
    std::vector<std::string> warnings;
    WriteWholeFile(to.string(), AntennaFileFromPattern(ReadWholeFile(from), from, {}, warnings));
    return;
  }
  // The error_code form keeps a failed copy from throwing filesystem_error, so the message can
  // name the user's file.
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) throw ToolError(kExitFailure, from + ": cannot be read (" + ec.message() + ")");
}

}  // namespace

std::string TypedDescription(const std::string& utf8) {
  std::string cp437;
  for (const TypedChar& c : TypedCharacters(utf8)) {
    if (!c.cp437) {
      throw ToolError(kExitBadInput, "the description holds a character the program cannot show: " +
                                         std::string(c.utf8));
    }
    cp437 += static_cast<char>(*c.cp437);
  }
  // Checked after the conversion, where each character is one byte: an e with an acute accent
  // counts once here, though it takes two bytes in UTF-8.
  CheckDescription(cp437);
  return cp437;
}

std::vector<ScriptEvent> CalcKeys(const CalcInputs& inputs) {
  std::vector<ScriptEvent> keys;
  Press(keys, 4);
  Answer(keys, "ANT1");
  Answer(keys, inputs.az1.typed);
  Answer(keys, inputs.tilt.typed);
  Answer(keys, "ANT2");
  Answer(keys, inputs.az2.typed);
  Press(keys, 1);
  Answer(keys, inputs.spacing.typed);
  Answer(keys, inputs.phase.typed);
  Answer(keys, inputs.freq.typed);
  // A split of 1 presses F7 not at all, a split of 4 three times.
  for (int step = 1; step < inputs.split; ++step) Press(keys, 7);
  if (inputs.plot == CalcPlot::kHorizontal) Press(keys, 2);
  if (inputs.plot == CalcPlot::kVertical) Press(keys, 8);
  if (inputs.save) {
    Press(keys, 6);
    Answer(keys, "");  // the file name: RESULT.ANT
    // The bytes are already code page 437, so those above 127 go through unsigned char to stay
    // positive.
    for (char c : TypedDescription(inputs.description)) {
      keys.push_back(ScriptEvent::Press(Key::Char(static_cast<unsigned char>(c))));
    }
    keys.push_back(ScriptEvent::Press(Key::Named(NamedKey::kEnter)));
  }
  return keys;
}

Screen RunCalcSession(const CalcInputs& inputs) {
  // Built before the folder is made, so a description that cannot be typed is refused with nothing
  // to remove.
  std::vector<ScriptEvent> keys = CalcKeys(inputs);
  // The program's files in a folder of its own, removed on every way out of this function
  // (and on SIGINT, SIGTERM and SIGHUP); the process's current directory stays where it is.
  std::optional<WorkingFolder> work;
  try {
    work.emplace("lobemap-calc");
  } catch (const std::runtime_error& e) {
    throw ToolError(kExitFailure, e.what());
  }
  const fs::path folder = work->path();
  CopyInto(inputs.ant1_path, folder / "ANT1.ANT");
  CopyInto(inputs.ant2_path, folder / "ANT2.ANT");

  std::ostringstream beeps;
  HeadlessDisplay display(std::move(keys), beeps);
  Console console(display, Font::Default(), folder.string());
  ProgramState state;
  const ProgramEnd end = RunProgram(state, console, "");
  // Judged before the beeps, so a run that both failed and beeped reports its error number.
  if (end == ProgramEnd::kFailed) {
    // The program's own screen says only "Error occured:" and the number.
    throw ToolError(kExitFailure, inputs.ant1_path + ", " + inputs.ant2_path + ": " +
                                      ComputationFailure(state.error_number));
  }
  if (!beeps.str().empty())
    throw ToolError(kExitFailure, "the program refused an answer (it beeped)");
  return console.screen();
}

}  // namespace lobemap::tools
