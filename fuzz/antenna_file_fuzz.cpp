// Any bytes as an antenna file, read as antenna 1 (tilted 21 degrees, so its vertical section is
// used) and as antenna 2, combined and saved with the model's plain values: every failure must be
// a numbered error of the table, and a saved result must read again with all its figures and
// load as both antennas.
//
// A share of the inputs (every input when the corpus is replayed) also runs the program on the
// file: F4 with both antennas, F2 and F6, then F8 and F6 again, and the second file loaded again.
// The program must stop at the error the model stops at, save at the first F6 the bytes the
// model saves, end normally or in the error handler, and leave no temporary file beside its
// results. A program run draws the frame, the diagrams and the dialogs on its screen, which
// costs about ten times the model's work, so the model alone sees most inputs.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/start_up_snapshot.h"
#include "model/classic_run.h"
#include "model/program_error.h"
#include "tests/support/scripted_display.h"

namespace {

using lobemap::PatternParts;
using lobemap::ProgramEnd;
using lobemap::fuzz::Fail;

constexpr const char* kDescription = "fuzz, result";
constexpr lobemap::Orientation kOrientation1{0, 21};

// One input in this many runs the program too; the replay driver runs it for every input.
constexpr std::uint32_t kProgramShare = 16;

void CheckNumber(int number, const char* step) {
  if (!lobemap::fuzz::IsTableError(number))
    Fail("%s: error number %d is not in the table", step, number);
}

// What the model makes of the file: the saved bytes, or the error that stopped it.
struct ModelEnd {
  std::optional<std::string> saved;
  int error = 0;
};

// The pattern antenna 2 reads from a file antenna 1 read whole: the reading of the horizontal
// part alone stops where the vertical section starts, so one reading of each file serves both.
lobemap::Pattern HorizontalPart(lobemap::Pattern pattern) {
  pattern.vertical.reset();
  return pattern;
}

ModelEnd RunModel(std::string_view bytes) {
  ModelEnd end;
  std::optional<lobemap::ClassicRun> run;
  try {
    const lobemap::Pattern ant1 = lobemap::ReadPattern(bytes, PatternParts::kHorizontalAndVertical);
    run = lobemap::ComputeClassic(ant1, kOrientation1, HorizontalPart(ant1), 0,
                                  lobemap::StartSettings());
  } catch (const lobemap::ProgramError& e) {
    CheckNumber(e.number(), "read and combine");
    end.error = e.number();
    return end;
  }
  const lobemap::SavedResult result = lobemap::ResultToSave(*run, kDescription);
  try {
    end.saved = lobemap::SavedResultBytes(result);
  } catch (const lobemap::ProgramError& e) {
    CheckNumber(e.number(), "save");
    end.error = e.number();
    return end;
  }

  // The saved file as both antennas: it reads with its 37 figures and loads.
  try {
    const lobemap::Pattern back =
        lobemap::ReadPattern(*end.saved, PatternParts::kHorizontalAndVertical);
    if (back.name != kDescription) Fail("the saved file reads with another name");
    if (back.horizontal.size() != lobemap::kHorizontalFigures)
      Fail("the saved file reads with %zu figures", back.horizontal.size());
    const lobemap::ClassicRun reload =
        lobemap::LoadClassic(back, {}, HorizontalPart(back), 0, lobemap::StartSettings());
    if (reload.ant1.name != kDescription || reload.ant2.name != kDescription)
      Fail("the saved file loads with the name \"%s\"", reload.ant1.name.c_str());
    // Read and saved again, the file holds the same figures. Not always the same bytes: a
    // level between -0.005 and 0 dB is written "-0.00" (the picture format keeps the sign of a
    // negative number), reads back as 0 and is written "0.00" the next time; the saved file's
    // format is the classic program's, so the values are compared, not the bytes.
    lobemap::SavedResult again = result;
    for (std::size_t n = 0; n < back.horizontal.size(); ++n)
      again.field[10 * n] = back.horizontal[n];
    const lobemap::Pattern twice = lobemap::ReadPattern(lobemap::SavedResultBytes(again),
                                                        PatternParts::kHorizontalAndVertical);
    if (twice.horizontal != back.horizontal || twice.vertical != back.vertical)
      Fail("the saved file read and saved again holds other figures");
  } catch (const lobemap::ProgramError& e) {
    Fail("the saved file does not read again (error %d)", e.number());
  }
  return end;
}

ProgramEnd Run(lobemap::testing::ScriptedDisplay& display, lobemap::ProgramState& state) {
  return lobemap::fuzz::StartUpSnapshot::Get().Run(state, display);
}

// Loads `name` as both antennas in a fresh run: it must load without a beep and carry the
// description it was saved with.
void CheckLoadsAgain(const char* name, const char* description) {
  lobemap::ProgramState again;
  lobemap::testing::ScriptedDisplay reload;
  reload.press(4).type(std::string(name) + "\n0\n0\n" + name + "\n0\n").press(5);
  const ProgramEnd reload_end = Run(reload, again);
  if (reload_end != ProgramEnd::kClosed || reload.beeps != 0)
    Fail("the saved %s does not load again (error %d)", name, again.error_number);
  if (again.ant1.name != description || again.ant2.name != description)
    Fail("the saved %s loads with the name \"%s\"", name, again.ant1.name.c_str());
}

// The program on the file: the combined diagram saved as RESULT.ANT after F2, then the vertical
// diagram drawn and what the arrays then hold saved as AFTER.ANT.
void RunProgramOnFile(std::string_view bytes, const ModelEnd& model) {
  lobemap::fuzz::EnterFuzzDirectory("antenna");
  lobemap::fuzz::WriteFile("FUZZ.ANT", bytes);

  lobemap::ProgramState state;
  lobemap::testing::ScriptedDisplay display;
  display.press(4).type("fuzz\n0\n21\nfuzz\n0\n");  // both antennas from the file, tilt 21
  display.press(2).press(6).type("\n" + std::string(kDescription) + "\n");
  display.press(8).press(6).type("AFTER\nafter F8\n").press(5);
  const ProgramEnd end = Run(display, state);
  if (end == ProgramEnd::kKeysExhausted) Fail("the keys ran out before F5");
  if (end == ProgramEnd::kFailed) CheckNumber(state.error_number, "load, plot and save");
  if (display.beeps != 0) Fail("the file was refused with a beep");
  if (!model.saved && (end != ProgramEnd::kFailed || state.error_number != model.error))
    Fail("the program ends with error %d where the model stops at %d", state.error_number,
         model.error);

  // RESULT.ANT is there when the model saved, AFTER.ANT when the run closed; nothing else.
  std::vector<std::string> expected{"FUZZ.ANT"};
  if (end == ProgramEnd::kClosed) expected.insert(expected.begin(), "AFTER.ANT");
  if (model.saved) expected.push_back("RESULT.ANT");
  const std::vector<std::string> left = lobemap::fuzz::ListDirectory();
  if (left != expected) Fail("the directory holds %zu files after the run", left.size());

  if (model.saved) {
    if (lobemap::fuzz::ReadFile("RESULT.ANT") != *model.saved)
      Fail("the program saves other bytes than the model");
    std::remove("RESULT.ANT");
  }
  if (end == ProgramEnd::kClosed) {
    CheckLoadsAgain("AFTER", "after F8");
    std::remove("AFTER.ANT");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ModelEnd model = RunModel(bytes);
  if (lobemap::fuzz::InSlowShare(bytes, kProgramShare)) RunProgramOnFile(bytes, model);
  return 0;
}
