// lobemap-convert -d DIR: which files already in the folder a batch replaces. A file converted
// into a folder notes its source's canonical path and SHA-256; a file converted from another
// source (another path, or the same path with other bytes) is kept and the new one goes under
// the next free name, unless --force. Two vendors' files of one name, a batch given in another
// order, the same source again, an edited source, notes of an earlier converter, and the note
// read back by every reader of the two formats.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "antenna/antenna_file.h"
#include "antenna_test_support.h"
#include "engine/pattern_convert.h"
#include "model/msi_format.h"
#include "model/msi_words.h"
#include "model/msi_writer.h"
#include "model/source_note.h"
#include "support/convert_tool.h"
#include "tools/convert_command.h"
#include "tools/source_identity.h"

namespace lobemap::tools {

using namespace lobemap::engine;
namespace {

namespace fs = std::filesystem;
using lobemap::testing::InTempDir;
using lobemap::testing::NamesIn;
using lobemap::testing::ReadBytes;
using lobemap::testing::RunConvertTool;
using lobemap::testing::TextLines;
using lobemap::testing::ToolRun;
using lobemap::testing::WriteBytes;

const std::string kFixtures = std::string(LOBEMAP_FIXTURES) + "/msi/";

// The antenna's name, the first line of an antenna file.
std::string NameIn(const std::string& path) {
  return TextLines(ReadBytes(path)).at(0);
}

class SourceNote : public InTempDir {};

TEST_F(SourceNote, IdentityReadsBackThroughBothFormats) {
  // FIPS 180-2, appendix B.1: the SHA-256 of "abc".
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  const std::string hash = Sha256Hex("");  // e3b0c442... (FIPS 180-2's empty message)
  ASSERT_EQ(hash.substr(0, 8), "e3b0c442");
  // Paths with what would split an item or a comment, or not survive ASCII or code page 437.
  const std::string paths[] = {
      "/data/vendor A/PANEL.msi",
      "/data/a,b;c\"d'e%41/P.msi",
      "/data/Ant\xC3\xA9nnes \xE2\x82\xAC/P (1).msi",
      "/data/x) sha256 y/P.msi",
  };
  for (const std::string& path : paths) {
    const SourceIdentity identity{path, hash};
    const std::string note = ConvertedFromNote(SourceText("P.msi", identity));
    const auto read = ReadConvertedFromNote(note);
    ASSERT_TRUE(read) << note;
    EXPECT_EQ(read->name, "P.msi");
    EXPECT_EQ(read->identity, identity) << note;
    // In an antenna file's notes, read back as every tool reads them.
    AntennaFigures figures;
    figures.name = "P";
    figures.notes = {note};
    WriteBytes("P.ANT", AntennaFileText(figures));
    EXPECT_EQ(LoadAntennaFile("P.ANT").notes.at(37), note);  // after the 37 figures
    // As an item of a pattern's COMMENT line.
    MsiPattern pattern;
    pattern.name = "P";
    pattern.horizontal = {{0, 0}};
    pattern.comments = {note, "made by hand"};
    const MsiPattern back = ParseMsi(FormatMsi(pattern), "p.msi");
    ASSERT_FALSE(back.comments.empty());
    EXPECT_EQ(msi::CommentItemsOf(back.comments[0]).at(0), note);
  }
  // A note of the name alone, as IN OUT and earlier converters write it; a part in brackets
  // that is no identity (a short hash, a relative path) is part of the name.
  const std::string relative = "P (file://a/b sha256 " + std::string(64, 'a') + ")";
  struct Case {
    std::string note;
    std::optional<std::string> name;  // none: not a conversion's note
  };
  const Case cases[] = {
      {"Converted from PANEL.msi", "PANEL.msi"},
      {"Converted from P (file:///a sha256 12)", "P (file:///a sha256 12)"},
      {"Converted from " + relative, relative},
      {"Comment  : Converted from PANEL.msi", std::nullopt},
      {"converted from PANEL.msi", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto read = ReadConvertedFromNote(c.note);
    ASSERT_EQ(read.has_value(), c.name.has_value()) << c.note;
    if (!read) continue;
    EXPECT_EQ(read->name, *c.name);
    EXPECT_FALSE(read->identity) << c.note;
  }
}

// Two makers' panels, both PANEL.msi, in folders of their own.
class ToolsConvertFolder : public InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    fs::create_directories("vendorA");
    fs::create_directories("vendorB");
    fs::copy_file(kFixtures + "panel_t6.msi", "vendorA/PANEL.msi");  // ACME Panel 65/17 T6
    fs::copy_file(kFixtures + "omni_6.pln", "vendorB/PANEL.msi");    // OMNI 6dBd collinear
  }
  std::string Canonical(const std::string& path) const { return fs::canonical(path).string(); }
};

constexpr const char* kPanelA = "ACME Panel 65/17 T6";
constexpr const char* kPanelB = "OMNI 6dBd collinear";

TEST_F(ToolsConvertFolder, AnotherVendorsFileOfTheSameNameIsKept) {
  ASSERT_EQ(RunConvertTool({"-d", "out", "vendorA/PANEL.msi"}).status, 0);
  const std::string first = ReadBytes("out/PANEL.ANT");
  // The note names the source's path and bytes.
  EXPECT_EQ(TextLines(first).at(38), "Converted from PANEL.msi (file://" +
                                         Canonical("vendorA/PANEL.msi") + " sha256 " +
                                         Sha256Hex(ReadBytes("vendorA/PANEL.msi")) + ")");

  const ToolRun run = RunConvertTool({"-d", "out", "vendorB/PANEL.msi"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "vendorB/PANEL.msi -> out/PANEL~1.ANT\n");
  EXPECT_EQ(run.err,
            "lobemap-convert: vendorB/PANEL.msi: warning: out/PANEL.ANT holds the conversion of "
            "another file, " +
                Canonical("vendorA/PANEL.msi") +
                " and is kept; written as out/PANEL~1.ANT (--force replaces out/PANEL.ANT)\n");
  EXPECT_EQ(ReadBytes("out/PANEL.ANT"), first);
  EXPECT_EQ(NameIn("out/PANEL~1.ANT"), kPanelB);

  // Each again: its own file is replaced, without a word.
  for (const char* input : {"vendorA/PANEL.msi", "vendorB/PANEL.msi"}) {
    const ToolRun again = RunConvertTool({"-d", "out", input});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.err, "") << input;
  }
  EXPECT_EQ(NamesIn("out"), (std::set<std::string>{"PANEL.ANT", "PANEL~1.ANT"}));
  EXPECT_EQ(ReadBytes("out/PANEL.ANT"), first);
  EXPECT_EQ(NameIn("out/PANEL~1.ANT"), kPanelB);
}

TEST_F(ToolsConvertFolder, ABatchInAnotherOrderKeepsEachSourcesName) {
  ToolRun run = RunConvertTool({"-d", "out", "vendorA/PANEL.msi", "vendorB/PANEL.msi"});
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "vendorA/PANEL.msi -> out/PANEL.ANT\n"
            "vendorB/PANEL.msi -> out/PANEL~1.ANT\n");
  run = RunConvertTool({"-d", "out", "vendorB/PANEL.msi", "vendorA/PANEL.msi"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "vendorB/PANEL.msi -> out/PANEL~1.ANT\n"
            "vendorA/PANEL.msi -> out/PANEL.ANT\n");
  EXPECT_EQ(NameIn("out/PANEL.ANT"), kPanelA);
  EXPECT_EQ(NameIn("out/PANEL~1.ANT"), kPanelB);
  // The same with --force: a source's own file is found before another's is replaced.
  run = RunConvertTool({"-d", "out", "--force", "vendorB/PANEL.msi", "vendorA/PANEL.msi"});
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(NameIn("out/PANEL.ANT"), kPanelA);
  EXPECT_EQ(NameIn("out/PANEL~1.ANT"), kPanelB);
  EXPECT_EQ(NamesIn("out").size(), 2u);
}

// A source whose bytes changed is another source: its earlier conversion is kept (the folder's
// sites may use it) until --force replaces it; --force also replaces another path's conversion,
// but never a file that is no conversion.
TEST_F(ToolsConvertFolder, AnEditedSourceAndForce) {
  ASSERT_EQ(RunConvertTool({"-d", "out", "vendorA/PANEL.msi"}).status, 0);
  const std::string before = Sha256Hex(ReadBytes("vendorA/PANEL.msi"));
  WriteBytes("vendorA/PANEL.msi",
             ReadBytes("vendorA/PANEL.msi") + "COMMENT second issue of the datasheet\n");
  const std::string after = Sha256Hex(ReadBytes("vendorA/PANEL.msi"));
  const std::string was = "the conversion of " + Canonical("vendorA/PANEL.msi") +
                          " as it was before (SHA-256 " + before.substr(0, 12) + "..., now " +
                          after.substr(0, 12) + "...)";
  ToolRun run = RunConvertTool({"-d", "out", "vendorA/PANEL.msi"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "vendorA/PANEL.msi -> out/PANEL~1.ANT\n");
  EXPECT_EQ(run.err, "lobemap-convert: vendorA/PANEL.msi: warning: out/PANEL.ANT holds " + was +
                         " and is kept; written as out/PANEL~1.ANT (--force replaces "
                         "out/PANEL.ANT)\n");
  fs::remove("out/PANEL~1.ANT");

  run = RunConvertTool({"-d", "out", "--force", "vendorA/PANEL.msi"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "vendorA/PANEL.msi -> out/PANEL.ANT\n");
  EXPECT_EQ(run.err,
            "lobemap-convert: vendorA/PANEL.msi: warning: replaces out/PANEL.ANT, which "
            "held " +
                was + " (--force)\n");
  EXPECT_NE(ReadBytes("out/PANEL.ANT").find("second issue"), std::string::npos);

  run = RunConvertTool({"-d", "out", "--force", "vendorB/PANEL.msi"});
  EXPECT_EQ(run.out, "vendorB/PANEL.msi -> out/PANEL.ANT\n");
  EXPECT_EQ(NameIn("out/PANEL.ANT"), kPanelB);

  WriteBytes("out/OMNI_6.ANT", "Someone else's file\r\n");
  fs::copy_file(kFixtures + "omni_6.pln", "omni_6.pln");
  run = RunConvertTool({"-d", "out", "--force", "omni_6.pln"});
  EXPECT_EQ(run.out, "omni_6.pln -> out/OMNI_6~1.ANT\n");
  EXPECT_EQ(ReadBytes("out/OMNI_6.ANT"), "Someone else's file\r\n");

  // --force is for a folder.
  run = RunConvertTool({"vendorA/PANEL.msi", "P.ANT", "--force"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "lobemap-convert: --force goes with -d DIR or an OUT that is a folder\n");
}

// An antenna file into a folder becomes a pattern, which keeps the note in its comment.
TEST_F(ToolsConvertFolder, PatternsMadeInAFolderAreKnownAgain) {
  ASSERT_EQ(RunConvertTool({"vendorA/PANEL.msi", "vendorA/PANEL.ANT"}).status, 0);
  ASSERT_EQ(RunConvertTool({"vendorB/PANEL.msi", "vendorB/PANEL.ANT"}).status, 0);
  ToolRun run = RunConvertTool({"-d", "out", "vendorA/PANEL.ANT", "vendorB/PANEL.ANT"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string mapping =
      "vendorA/PANEL.ANT -> out/PANEL.msi\n"
      "vendorB/PANEL.ANT -> out/PANEL-2.msi\n";
  EXPECT_EQ(run.out, mapping);
  run = RunConvertTool({"-d", "out", "vendorA/PANEL.ANT", "vendorB/PANEL.ANT"});
  EXPECT_EQ(run.out, mapping);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(NamesIn("out").size(), 2u);
  // The pattern reads as before, and back into an antenna file the note is a comment.
  EXPECT_EQ(ParseMsi(ReadBytes("out/PANEL.msi"), "PANEL.msi").name, kPanelA);
  ASSERT_EQ(RunConvertTool({"out/PANEL.msi", "BACK.ANT"}).status, 0);
  const LoadedAntenna back = LoadAntennaFile("BACK.ANT");
  EXPECT_EQ(back.notes.at(37), "Converted from PANEL.msi");
  EXPECT_TRUE(std::any_of(back.notes.begin(), back.notes.end(), [](const std::string& note) {
    return note.starts_with("Comment  : Converted from PANEL.ANT (file:///");
  }));
  ASSERT_TRUE(back.vertical);
}

// The files converted into a folder load in the program as any other antenna file.
TEST_F(ToolsConvertFolder, TheProgramLoadsTheNotedFile) {
  ASSERT_EQ(RunConvertTool({"-d", "out", "vendorA/PANEL.msi"}).status, 0);
  ASSERT_EQ(RunConvertTool({"vendorA/PANEL.msi", "PLAIN.ANT"}).status, 0);
  lobemap::testing::ScriptedDisplay display;
  Console console(display);
  ProgramState noted;
  ProgramState plain;
  ReadAntennaFile(noted, console, "out/PANEL.ANT", 1);
  ReadAntennaFile(plain, console, "PLAIN.ANT", 1);
  EXPECT_EQ(noted.ant1.name, kPanelA);
  EXPECT_EQ(noted.ant1.field, plain.ant1.field);
  EXPECT_EQ(noted.ant1.vert_field, plain.ant1.vert_field);
}

// A note of an earlier converter gives the bare name alone: it is the same source while the
// batch has one file of that name (as before); with two, neither may take it.
TEST_F(ToolsConvertFolder, NotesOfAnEarlierConverter) {
  const auto legacy = [](const std::string& input, const std::string& output) {
    ASSERT_EQ(RunConvertTool({input, output}).status, 0);  // IN OUT notes the name alone
    ASSERT_EQ(TextLines(ReadBytes(output)).at(38), "Converted from PANEL.msi");
  };
  fs::create_directory("out");
  legacy("vendorA/PANEL.msi", "out/PANEL.ANT");
  ToolRun run = RunConvertTool({"-d", "out", "vendorB/PANEL.msi"});
  EXPECT_EQ(run.out, "vendorB/PANEL.msi -> out/PANEL.ANT\n");
  EXPECT_EQ(NameIn("out/PANEL.ANT"), kPanelB);

  legacy("vendorA/PANEL.msi", "out/PANEL.ANT");
  legacy("vendorB/PANEL.msi", "out/PANEL~1.ANT");
  run = RunConvertTool({"-d", "out", "vendorB/PANEL.msi", "vendorA/PANEL.msi"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "vendorB/PANEL.msi -> out/PANEL~2.ANT\n"
            "vendorA/PANEL.msi -> out/PANEL~3.ANT\n");
  EXPECT_EQ(run.err.find("lobemap-convert: vendorB/PANEL.msi: warning: out/PANEL.ANT holds a "
                         "conversion of a file named PANEL.msi by an earlier lobemap-convert, "
                         "which did not note which one (2 files of this batch have that name) "
                         "and is kept; written as out/PANEL~2.ANT"),
            0u)
      << run.err;
  EXPECT_EQ(NameIn("out/PANEL.ANT"), kPanelA);
  EXPECT_EQ(NameIn("out/PANEL~1.ANT"), kPanelB);
}

}  // namespace
}  // namespace lobemap::tools
