#pragma once
// The one file channel: at most one open file, read item by item or written line by line.
// Names are short names in the current directory, looked up without regard to letter case.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "files/replacing_file.h"
#include "model/item_reader.h"

namespace lobemap {

// Whether a file of the current directory answers to `name`, for the test "FileExists(name) ==
// name" that loading makes:
// - A short name (at most eight characters before the point and three after it, no directory
//   part, no wildcard) is looked up among the ordinary files of the current directory without
//   regard to letter case. When one matches, the result is `name` itself, in the caller's own
//   spelling, so "ANT1.ANT" finds a file kept as "ant1.ant"; OpenForRead then opens that file.
//   When none matches, the result is "".
// - A name with a directory part is looked up in that directory; the result is the bare name
//   of the matching file (or ""), so it never equals the name.
// - A wildcard name (* or ?) gives the first matching file (or ""), never the name itself.
// - A longer name gives the file found under its cut form (ShortFileName), or "".
// - An empty name, or one that ends in a directory separator, gives the first ordinary file of
//   the directory, in name order (hidden files left out), or "" when it has none.
// Raises 64 for a control character or one of " + , : ; < = > [ ] | (a colon is allowed only
// after a drive letter).
// The names are looked up in `folder` where one is given, in the current directory otherwise.
std::string FileExists(std::string_view name, const std::string& folder = {});

// The name a file is created under: a longer name is cut to eight characters before the (last)
// point and three after it, so that what is saved can be found again; a name with a directory
// part is used as typed.
std::string ShortFileName(std::string_view name);

class FileChannel {
 public:
  // Names without an absolute directory part are those of `folder` ("" for the current
  // directory): a run of the program can work in a folder of its own without changing the
  // process's current directory.
  explicit FileChannel(std::string folder = {}) : folder_(std::move(folder)) {}
  FileChannel(const FileChannel&) = delete;
  FileChannel& operator=(const FileChannel&) = delete;
  const std::string& folder() const { return folder_; }
  ~FileChannel();  // an open file is closed; an unfinished file being written is discarded

  // Opens `name` for reading: the file of exactly that name, else the one that matches it
  // without regard to letter case (as FileExists finds it). The whole file is read at once.
  // Raises 53 (not found), 76 (a directory of the path missing), 75 (a directory, a FIFO, a
  // device: anything but a regular file), 70 (permission), 64 (bad name), 7 (larger than
  // kMaxInputBytes). A file already open is closed first.
  void OpenForRead(std::string_view name);
  // Creates or replaces the file ShortFileName(name); a file that already answers to the name
  // without regard to letter case is the one replaced, keeping its spelling. The file is
  // written through a ReplacingFile: beside its old version under a temporary name, taking the
  // real name only when CloseFile finishes it, so a failure never leaves a partial file or
  // loses the old one. Raises 76, 70 or 64 as OpenForRead does, and 75 for a name that is not
  // a regular file (a directory, a device, a FIFO, a link to anything but a regular file). For both
  // opens a wildcard or an empty name is 64 and a drive letter 76. Reading or writing with no file
  // open for it raises 52.
  void OpenForWrite(std::string_view name);
  bool is_open() const { return out_ != nullptr || reading_; }

  // The items of the file being read, by the rules of ItemReader; 52 when no file is open
  // for reading. A Ctrl-Z ends the file's text.
  std::string ReadItemText();
  double ReadItemNumber();
  std::string ReadTextLine();
  bool AtEndOfFile();
  // The whole text of the file open for reading, up to its Ctrl-Z, whatever has been read.
  std::string_view Text();

  void WriteText(std::string_view s);
  void WriteLine(std::string_view s);  // s, then carriage return and line feed
  void WriteNumber(float x);           // free format and one trailing blank
  void WriteUsing(std::string_view picture, float x);

  // Closes the file. A file being written is flushed to the disk and takes its name; a failure
  // raises its number (61 for a full disk, 57 for an input or output error), removes the
  // unfinished file and leaves the earlier file of that name as it was.
  void CloseFile();

 private:
  std::string folder_;
  ItemReader& reader();  // 52 when no file is open for reading
  void write_raw(std::string_view s);

  std::unique_ptr<ReplacingFile> out_;  // the file being written
  bool reading_ = false;
  ItemReader reader_;  // the text of the file being read
};

}  // namespace lobemap
