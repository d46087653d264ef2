#pragma once
// Whole files for the tools: read at once, and written so that they appear only complete.

#include <fstream>
#include <string>
#include <string_view>

namespace lobemap::tools {

// Throws ToolError (failure) naming the file when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// Writes beside the file under a temporary name and renames it into place; on failure nothing
// is left at `path` (an older file there stays as it was). Throws ToolError (failure).
void WriteWholeFile(const std::string& path, const std::string& bytes);

// A file written piece by piece beside its place under a temporary name and renamed into place
// by Commit; until then, and when anything fails, nothing is left at `path`. Throws ToolError
// (failure) naming the file.
class StreamedFile {
 public:
  explicit StreamedFile(std::string path);
  StreamedFile(const StreamedFile&) = delete;
  StreamedFile& operator=(const StreamedFile&) = delete;
  ~StreamedFile();  // removes the temporary file unless committed

  void Write(std::string_view bytes);
  void Commit();

 private:
  [[noreturn]] void Fail();

  std::string path_;
  std::string temp_;
  std::ofstream out_;
  bool committed_ = false;
};

}  // namespace lobemap::tools
