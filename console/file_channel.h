#pragma once
// The one file channel: at most one open file, read item by item or written line by line.
// Names are short names in the current directory, looked up without regard to letter case.

#include <cstdio>
#include <string>
#include <string_view>

namespace lobemap {

// The first ordinary file of the current directory that matches `name` (an exact match is
// preferred to one that differs only in letter case), or "" when none does. A name longer than
// eight characters before the point or three after it, or one with a directory part or a
// wildcard, is never reported under that name. Raises 64 for characters no file name may hold.
std::string FileExists(std::string_view name);

// The name a file is created under: a longer name is cut to eight characters before the point
// and three after it, so that what is saved can be found again; a name with a directory part
// is used as typed.
std::string ShortFileName(std::string_view name);

class FileChannel {
 public:
  FileChannel() = default;
  FileChannel(const FileChannel&) = delete;
  FileChannel& operator=(const FileChannel&) = delete;
  ~FileChannel();  // an open file is closed; an unfinished file being written is discarded

  void OpenForRead(std::string_view name);
  // The file is written beside its old version under a temporary name and takes the real name
  // only when CloseFile finishes it, so a failure never leaves a partial file or loses the old.
  void OpenForWrite(std::string_view name);
  bool is_open() const { return file_ != nullptr; }

  // The next item as text: leading blanks skipped; ends at a comma or the line end, trailing
  // blanks removed; a double quote runs to the next double quote. Then blanks, and one comma or
  // one line end, are consumed. Raises 62 when nothing can be read.
  std::string ReadItemText();
  // The next item as a number: ends at a comma, a blank or the line end; read like ParseNumber.
  double ReadItemNumber();
  std::string ReadTextLine();  // the rest of the current line, without its line end
  // True when no character is left, only blanks are left, or the next one is Ctrl-Z.
  bool AtEndOfFile();

  void WriteText(std::string_view s);
  void WriteLine(std::string_view s);  // s, then carriage return and line feed
  void WriteNumber(float x);           // free format and one trailing blank
  void WriteUsing(std::string_view picture, float x);

  void CloseFile();  // raises the number of a failure to finish a file being written

 private:
  int peek();
  int get();
  void write_raw(std::string_view s);
  void discard();

  std::FILE* file_ = nullptr;
  bool writing_ = false;
  std::string final_path_;  // the name a file being written takes when it is closed
  std::string temp_path_;
};

}  // namespace lobemap
