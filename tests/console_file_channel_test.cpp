// The file channel: finding names, reading items, and writing files that replace the old ones
// only when they are complete.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "files/file_channel.h"
#include "model/program_error.h"
#include "support/file_bytes.h"
#include "support/ordinary_user.h"
#include "support/program_error_number.h"

namespace lobemap {
namespace {

namespace fs = std::filesystem;

using ::lobemap::testing::ErrorNumberOf;

// Runs each test in a fresh, empty current directory.
class FileChannelTest : public ::testing::Test {
 protected:
  // The old current directory is stored before the change, because TearDown has to return to it.
  // The pattern is a local array, not a pointer to a literal, since mkdtemp writes the name it
  // chose over the X characters. Every relative name in the tests then falls inside the new
  // folder.
  void SetUp() override {
    old_dir_ = fs::current_path();
    char pattern[] = "/tmp/lobemap-channel-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::current_path(dir_);
  }
  // The order matters: the small file system is taken off first, so that its mount point can be
  // removed, and the process leaves the folder before the folder is deleted. Errors from the last
  // two steps go into ec, so clean-up throws nothing for them.
  void TearDown() override {
    // MNT_DETACH takes the mount out of the tree at once, even while a file on it is still open.
    if (mounted_) ::umount2((dir_ / "small").c_str(), MNT_DETACH);
    fs::current_path(old_dir_);
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  static void Put(const std::string& name, const std::string& bytes) {
    testing::WriteBytes(name, bytes);
  }
  static std::string Get(const std::string& name) { return testing::ReadBytes(name); }
  static std::set<std::string> Entries(const fs::path& dir = ".") { return testing::NamesIn(dir); }

  fs::path old_dir_;
  fs::path dir_;
  // Set only after mount has succeeded, so TearDown never tries to unmount a plain folder.
  bool mounted_ = false;  // a small file system mounted on "small"
};

// Reads `bytes` item by item: 't' a text item, 'n' a number item, 'l' a text line. Numbers are
// given back with %g.
std::vector<std::string> ReadItems(FileChannel& f, const std::string& kinds) {
  std::vector<std::string> items;
  for (char k : kinds) {
    if (k == 't') {
      items.push_back(f.ReadItemText());
    } else if (k == 'l') {
      items.push_back(f.ReadTextLine());
    } else {
      // Any letter other than t and l lands here. Turning the number into text lets one list of
      // strings hold both sorts of item: 12.5 becomes "12.5" and an empty number "0".
      char buf[32];
      std::snprintf(buf, sizeof buf, "%g", f.ReadItemNumber());
      items.push_back(buf);
    }
  }
  return items;
}

TEST_F(FileChannelTest, ReadsItems) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string kinds;
    std::vector<std::string> items;
    bool at_end;  // after the items
  };
  // A number item ends at a blank as well as at a comma, while a text item ends at a comma or a
  // line end. So in "Yagi, 3 el" the text read takes "Yagi", the next two number reads take 3 and
  // then "el", which counts as 0, and -1.5 comes from the following line. Blanks left at the end
  // count as the end of the file only when no line end follows them; with one, they are still an
  // empty item.
  const std::vector<Case> cases = {
      {"crlf", "abc, def \r\nxyz\r\n", "ttt", {"abc", "def", "xyz"}, true},
      {"lf alone", "abc, def \nxyz\n", "ttt", {"abc", "def", "xyz"}, true},
      {"cr alone", "abc\rxyz\r", "tt", {"abc", "xyz"}, true},
      {"no final line end", "abc", "t", {"abc"}, true},
      {"leading and trailing blanks", "  \tVERTICAL  \r\n", "t", {"VERTICAL"}, true},
      {"quote across commas and lines",
       "\"a, b\r\nc\"  ,next\r\n",
       "tt",
       {"a, b\r\nc", "next"},
       true},
      {"quote never closed", "\"abc\r\n", "t", {"abc\r\n"}, true},
      {"empty line is one text item", "a\r\n\r\nb\r\n", "ttt", {"a", "", "b"}, true},
      {"empty line is one number", "1\r\n\r\n3\r\n", "nnn", {"1", "0", "3"}, true},
      {"numbers between blanks and commas",
       "1 2,3  ,4\r\n5",
       "nnnnn",
       {"1", "2", "3", "4", "5"},
       true},
      {"a comma first is an empty number", ",5\r\n", "nn", {"0", "5"}, true},
      {"number with a unit, and a word", "12.5MHz x\r\n", "nn", {"12.5", "0"}, true},
      {"name with a comma, then numbers",
       "Yagi, 3 el\r\n-1.5\r\n",
       "tnnn",
       {"Yagi", "3", "0", "-1.5"},
       true},
      {"ctrl-z ends the file",
       "1\r\n2\r\n\x1a"
       "3\r\n",
       "nn",
       {"1", "2"},
       true},
      {"ctrl-z inside a line",
       "ab\x1a"
       "cd\r\n",
       "t",
       {"ab"},
       true},
      {"only blanks after the last line", "1\r\n2\r\n  \t ", "nn", {"1", "2"}, true},
      {"a blank line before the end", "1\r\n   \r\n", "n", {"1"}, false},
      {"a blank line is an empty item", "1\r\n   \r\n", "nt", {"1", ""}, true},
      {"more items follow", "1,2\r\n", "n", {"1"}, false},
      {"text line keeps commas and blanks",
       "first line, a \r\nsecond\r\n",
       "lt",
       {"first line, a ", "second"},
       true},
      {"text line after an item", "x,rest of it\nnext", "tlt", {"x", "rest of it", "next"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("ITEMS.TXT", c.bytes);
    FileChannel f;
    f.OpenForRead("ITEMS.TXT");
    EXPECT_EQ(ReadItems(f, c.kinds), c.items);
    // Checked straight after the last item, so the read must already have consumed the comma or
    // line end behind it; a line end left over would make the file look unfinished.
    EXPECT_EQ(f.AtEndOfFile(), c.at_end);
    f.CloseFile();
    EXPECT_FALSE(f.is_open());
  }
}

TEST_F(FileChannelTest, ReadingPastTheEndIsInputPastEnd) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string kinds;  // read first, without error
    char last;          // the read that fails
  };
  // In the last two cases bytes do remain, but none that make an item: three blanks with no line
  // end, and a Ctrl-Z, which ends the file whatever comes after it.
  const std::vector<Case> cases = {
      {"empty file, text", "", "", 't'},          {"empty file, number", "", "", 'n'},
      {"empty file, line", "", "", 'l'},          {"after the last item", "1\r\n", "n", 'n'},
      {"only blanks left", "1\r\n   ", "n", 't'}, {"only ctrl-z left", "x\r\n\x1a\r\n", "t", 't'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("SHORT.TXT", c.bytes);
    FileChannel f;
    f.OpenForRead("SHORT.TXT");
    ReadItems(f, c.kinds);
    // The end must be reported before the failing read, so that a loop testing AtEndOfFile first
    // never runs into the error.
    EXPECT_TRUE(f.AtEndOfFile());
    EXPECT_EQ(ErrorNumberOf([&] { ReadItems(f, std::string(1, c.last)); }), kInputPastEnd);
  }
}

TEST_F(FileChannelTest, FileExistsAnswersWithoutRegardToCase) {
  Put("ant1.ant", "a");
  Put("ANT2.ANT", "b");
  Put("Mixed.Ant", "c");
  Put("longername.ant", "d");
  Put("LONGERNA.ANT", "e");
  // A point sorts before the letters, so this file would be the answer to the empty name if hidden
  // files were counted.
  Put(".hidden", "f");
  fs::create_directory("dir.ant");
  fs::create_directory("sub");
  Put("sub/x.ant", "g");
  fs::create_directory("empty");
  struct Case {
    const char* name;
    const char* result;
  };
  // Name order is by character code, capitals before small letters. "A*.ANT" matches both ant1.ant
  // and ANT2.ANT, and ANT2.ANT comes first although 1 is less than 2. A plain name comes back in
  // the caller's spelling, cut to eight and three characters; a name with a folder part comes back
  // as it is on the disk, so "sub\X.ANT" gives "x.ant".
  const Case cases[] = {
      {"ant1.ant", "ant1.ant"},
      {"ANT1.ANT", "ANT1.ANT"},  // the caller's spelling, so loading accepts it
      {"ant2.ant", "ant2.ant"},
      {"MIXED.ANT", "MIXED.ANT"},
      {"ant3.ant", ""},
      {"ant1", ""},
      {"dir.ant", ""},                     // a directory is no ordinary file
      {"longername.ant", "longerna.ant"},  // found under its cut name, never its own
      {"toolongname.ant", ""},
      {"ant1.ants", "ant1.ant"},
      {"sub/x.ant", "x.ant"},  // a directory part is never reported
      {"sub\\X.ANT", "x.ant"},
      {"A*.ANT", "ANT2.ANT"},  // a wildcard gives the first match in name order
      {"ant?.ant", "ANT2.ANT"},
      {"z*", ""},
      {"", "ANT2.ANT"},  // any file: the first in name order, hidden files left out
      {"sub/", "x.ant"},
      {"empty/", ""},
      {"C:ANT1.ANT", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FileExists(c.name), c.result);
  }
}

TEST_F(FileChannelTest, FileExistsRefusesCharactersNoNameMayHold) {
  // A colon is accepted only after a single leading letter: "ab:c", ":x" and "1:x" are refused,
  // while "c:x.ant" below raises nothing. The wildcards * and ? are not in this list, because here
  // they are a search and not an error.
  for (const char* name : {"a+b.ant", "a,b", "a;b", "a<b", "a=b", "a>b", "a[b", "a]b", "a|b",
                           "\"x\"", "a\tb", "a\x7f", "ab:c", ":x", "1:x"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ErrorNumberOf([&] { FileExists(name); }), kBadFileName);
  }
  EXPECT_EQ(ErrorNumberOf([] { FileExists("c:x.ant"); }), 0);
}

TEST_F(FileChannelTest, OpenForReadPrefersTheExactName) {
  // The two names differ in case alone, so this test needs a file system that tells them apart.
  Put("case.ant", "lower\r\n");
  Put("CASE.ANT", "upper\r\n");
  Put("other.ant", "other\r\n");
  struct Case {
    const char* name;
    const char* first_item;
  };
  const Case cases[] = {
      {"case.ant", "lower"},
      {"CASE.ANT", "upper"},
      {"Case.Ant", "upper"},  // no exact match: the first in name order
      {"OTHER.ANT", "other"},
  };
  // One channel serves all the cases, so each first item also shows that nothing unread from the
  // previous file is carried over.
  FileChannel f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.OpenForRead(c.name);  // opening again closes the file before
    EXPECT_EQ(f.ReadItemText(), c.first_item);
  }
  f.CloseFile();
}

TEST_F(FileChannelTest, OpenErrors) {
  Put("plain.ant", "x");
  fs::create_directory("dir.ant");
  struct Case {
    const char* name;
    int number;
  };
  // A file used as a folder gives the same error as a folder that does not exist.
  const Case cases[] = {
      {"missing.ant", kFileNotFound},
      {"nodir/x.ant", kPathNotFound},
      {"plain.ant/x.ant", kPathNotFound},
      {"dir.ant", kPathFileAccessError},
      {"a+b.ant", kBadFileName},
      {"a*.ant", kBadFileName},
      {"", kBadFileName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileChannel f;
    EXPECT_EQ(ErrorNumberOf([&] { f.OpenForRead(c.name); }), c.number);
    EXPECT_FALSE(f.is_open());
    if (std::string(c.name) != "dir.ant") {
      // Writing may create a file, so the one name that was merely not found now succeeds and 0 is
      // expected; the other names fail just as they do for reading. The read is tried first, since
      // this write creates missing.ant.
      EXPECT_EQ(ErrorNumberOf([&] { f.OpenForWrite(c.name); }),
                c.number == kFileNotFound ? 0 : c.number);
      // Also reached after a refused open, so closing a channel with nothing open must raise no
      // error.
      f.CloseFile();
    }
  }
  EXPECT_EQ(ErrorNumberOf([] { FileChannel().ReadItemText(); }), kBadFileNameOrNumber);
  EXPECT_EQ(ErrorNumberOf([] { FileChannel().WriteLine("x"); }), kBadFileNameOrNumber);
}

TEST_F(FileChannelTest, UnreadableFileIsPermissionDenied) {
  Put("secret.ant", "x");
  fs::permissions(".", fs::perms::all);  // the ordinary user may look in the folder
  // Root is not held back by permission bits, so the open runs as an ordinary user. Only root can
  // give the file away, and only then is it needed.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown("secret.ant", testing::kNobody, testing::kNobody), 0);
  }
  fs::permissions("secret.ant", fs::perms::none);
  bool skipped = false;
  const int error = testing::AsOrdinaryUser(
      [] { return ErrorNumberOf([] { FileChannel().OpenForRead("secret.ant"); }); }, &skipped);
  if (skipped) GTEST_SKIP() << "cannot run as an ordinary user here";
  EXPECT_EQ(error, kPermissionDenied);
}

// A run in a folder of its own: the channel finds, reads and writes its short names there,
// while the process's current directory (and a file of the same name in it) is left alone. An
// absolute name is used as it stands.
TEST_F(FileChannelTest, AFolderGivenIsWhereShortNamesAre) {
  fs::create_directory("work");
  const std::string work = (dir_ / "work").string();
  // The same name, in another case, exists in both folders with different contents, so the item
  // read tells which folder was used.
  Put("work/ant1.ant", "Inside\r\n");
  Put("ANT1.ANT", "Outside\r\n");
  EXPECT_EQ(FileExists("ANT1.ANT", work), "ANT1.ANT");
  EXPECT_EQ(FileExists("OTHER.ANT", work), "");
  EXPECT_EQ(FileExists("", work), "ant1.ant");  // the folder's first file
  FileChannel f(work);
  f.OpenForRead("ANT1.ANT");
  EXPECT_EQ(f.ReadItemText(), "Inside");
  // Opening for writing ends the reading of ANT1.ANT on the same channel.
  f.OpenForWrite("RESULT.ANT");
  f.WriteLine("Saved");
  f.CloseFile();
  EXPECT_EQ(Get("work/RESULT.ANT"), "Saved\r\n");
  EXPECT_EQ(Entries(), (std::set<std::string>{"ANT1.ANT", "work"}));
  f.OpenForRead((dir_ / "ANT1.ANT").string());
  EXPECT_EQ(f.ReadItemText(), "Outside");
  EXPECT_EQ(fs::current_path(), dir_);
}

TEST_F(FileChannelTest, WritesLinesWithCarriageReturns) {
  FileChannel f;
  f.OpenForWrite("RESULT.ANT");
  f.WriteLine("Test array");
  // The picture is seven characters wide, so 10 is padded to "  10.00". WriteNumber has no fixed
  // width: 45 gets a blank in place of its sign and one after it, and -2.5 only the one after.
  f.WriteUsing("####.##", 10.0f);
  f.WriteLine("");
  f.WriteLine("");
  f.WriteText("Azimuth 1:");
  f.WriteNumber(45.0f);
  f.WriteLine("");
  f.WriteText("Tilt deg :");
  f.WriteNumber(-2.5f);
  f.WriteLine("");
  f.CloseFile();
  EXPECT_EQ(Get("RESULT.ANT"),
            "Test array\r\n  10.00\r\n\r\nAzimuth 1: 45 \r\nTilt deg :-2.5 \r\n");
  EXPECT_EQ(Entries(), std::set<std::string>{"RESULT.ANT"});  // no temporary file left

  // And it reads back item by item.
  f.OpenForRead("RESULT.ANT");
  // The blanks round the number and after 45 are dropped, and the empty line comes back as an
  // empty text item.
  EXPECT_EQ(ReadItems(f, "tntt"),
            (std::vector<std::string>{"Test array", "10", "", "Azimuth 1: 45"}));
}

TEST_F(FileChannelTest, ReplacesTheOldFileOnlyWhenClosed) {
  Put("OLD.ANT", "old\r\n");
  FileChannel f;
  f.OpenForWrite("OLD.ANT");
  f.WriteLine("new");
  EXPECT_EQ(Get("OLD.ANT"), "old\r\n");
  f.CloseFile();
  EXPECT_EQ(Get("OLD.ANT"), "new\r\n");
  EXPECT_EQ(Entries(), std::set<std::string>{"OLD.ANT"});
}

TEST_F(FileChannelTest, NamesAFileIsWrittenUnder) {
  struct Case {
    const char* existing;  // "" for none
    const char* name;
    const char* written;
  };
  const Case cases[] = {
      {"", "RESULT.ANT", "RESULT.ANT"},
      {"result.ant", "RESULT.ANT", "result.ant"},  // the file that answers is replaced
      {"", "LONGERNAME.ANTENNA", "LONGERNA.ANT"},
      {"", "NOPOINTLONGNAME", "NOPOINTL"},
      {"", "a.longext", "a.lon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (*c.existing) Put(c.existing, "old");
    FileChannel f;
    f.OpenForWrite(c.name);
    f.WriteLine("new");
    f.CloseFile();
    // Comparing the whole folder shows that no temporary file is left and, in the second case,
    // that no RESULT.ANT appeared beside result.ant.
    EXPECT_EQ(Entries(), std::set<std::string>{c.written});
    EXPECT_EQ(Get(c.written), "new\r\n");
    // The next case must start from an empty folder, or this file could answer to its name.
    fs::remove(c.written);
  }
  // A name with a folder part is returned uncut. With several points, only what follows the last
  // one counts as the extension.
  EXPECT_EQ(ShortFileName("sub/longername.antenna"), "sub/longername.antenna");
  EXPECT_EQ(ShortFileName("a.b.antenna"), "a.b.ant");
}

TEST_F(FileChannelTest, AnUnfinishedFileIsDiscarded) {
  Put("KEEP.ANT", "old\r\n");
  {
    FileChannel f;
    f.OpenForWrite("KEEP.ANT");
    f.WriteLine("partial");
    f.OpenForWrite("NEW.ANT");  // closes and so finishes KEEP.ANT
    f.WriteLine("partial");
  }  // the program ended with NEW.ANT open
  EXPECT_EQ(Get("KEEP.ANT"), "partial\r\n");
  EXPECT_EQ(Entries(), std::set<std::string>{"KEEP.ANT"});
}

TEST_F(FileChannelTest, AReadOnlyDirectoryKeepsTheOldFile) {
  fs::create_directory("ro");
  Put("ro/OLD.ANT", "old\r\n");
  fs::permissions(".", fs::perms::all);  // the ordinary user may look in the folder
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown("ro", testing::kNobody, testing::kNobody), 0);
  }
  // Replacing a file needs write permission on its folder, not on the file. Only the open is
  // tried, so the refusal must come there, before anything is written.
  fs::permissions("ro", fs::perms::owner_read | fs::perms::owner_exec);
  bool skipped = false;
  const int error = testing::AsOrdinaryUser(
      [] { return ErrorNumberOf([] { FileChannel().OpenForWrite("ro/OLD.ANT"); }); }, &skipped);
  if (skipped) GTEST_SKIP() << "cannot run as an ordinary user here";
  EXPECT_EQ(error, kPermissionDenied);
  EXPECT_EQ(Get("ro/OLD.ANT"), "old\r\n");
  EXPECT_EQ(Entries("ro"), std::set<std::string>{"OLD.ANT"});
}

TEST_F(FileChannelTest, AFullDiskKeepsTheOldFile) {
  fs::create_directory("small");
  // The mount is tried only as root, and the condition stops at the first failure.
  if (::geteuid() != 0 || ::mount("lobemap-test", "small", "tmpfs", 0, "size=16k") != 0) {
    GTEST_SKIP() << "a small file system cannot be mounted here";
  }
  mounted_ = true;
  Put("small/OLD.ANT", "old\r\n");
  FileChannel f;
  // Open, writes and close are caught together, because buffering decides which of them meets the
  // full disk.
  const int number = ErrorNumberOf([&] {
    f.OpenForWrite("small/OLD.ANT");
    const std::string line(99, 'x');
    // Each line takes 99 characters and a line end of two, so 1000 lines make 101,000 bytes
    // against the 16,384 available.
    for (int i = 0; i < 1000; ++i) f.WriteLine(line);  // 100 kB
    f.CloseFile();
  });
  EXPECT_EQ(number, kDiskFull);
  // The failure itself must close the channel and remove the partial file, since no further call
  // is made before the folder is checked.
  EXPECT_FALSE(f.is_open());
  EXPECT_EQ(Get("small/OLD.ANT"), "old\r\n");
  EXPECT_EQ(Entries("small"), std::set<std::string>{"OLD.ANT"});
}

}  // namespace
}  // namespace lobemap
