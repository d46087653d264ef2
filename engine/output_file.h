#pragma once
// Whole files for the tools: read at once (regular files only, 64 MB at most), and written
// through the program's one file writer so that they appear only complete.

#include <iosfwd>
#include <string>
#include <string_view>

#include "files/replacing_file.h"

namespace lobemap::engine {

// Throws ToolError (failure) naming the file and what is wrong when it cannot be read: missing,
// not a regular file (a directory, a FIFO, a device), larger than 64 MB.
std::string ReadWholeFile(const std::string& path);
// Checks that `path` names a regular file within the size limit, without reading it: throws
// ToolError (failure) "PATH: no such file", "PATH: is a FIFO, not a regular file", ...
void CheckInputFile(const std::string& path);
// Writes through ReplacingFile: on failure the file at `path` (if any) stays as it was and no
// temporary file is left; a target that is not a regular file is refused. Throws ToolError
// (failure) naming the file.
void WriteWholeFile(const std::string& path, const std::string& bytes);
// Writes to `out` (standard output) and flushes it; a write that fails is a ToolError.
void WriteStandardOutput(std::ostream& out, std::string_view bytes);
// A ToolError (failure) when `out` (standard output) has failed: "standard output: cannot be
// written: its reader has closed the pipe", ..., `err` the errno of the failed write.
void CheckStandardOutput(std::ostream& out, int err);
// `bytes` to the file `path`, or to standard output for "-".
void WriteOutput(const std::string& path, const std::string& bytes, std::ostream& out);

// A file written piece by piece through ReplacingFile and renamed into place by Commit; until
// then, and when anything fails, the file at `path` (if any) is as it was and no temporary file
// is left. Throws ToolError (failure) naming the file.
class StreamedFile {
 public:
  explicit StreamedFile(const std::string& path);

  void Write(std::string_view bytes);
  void Commit();

 private:
  ReplacingFile file_;
};

}  // namespace lobemap::engine
