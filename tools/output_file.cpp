/*
 * Reads files whole, and writes them through a temporary file that takes the final name last.
 * WriteWholeFile shows the order of calls: construct, Write, Commit.
 */
#include "tools/output_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "tools/tool_error.h"

namespace lobemap::tools {

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ToolError(kExitFailure, path + ": cannot be opened for reading");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw ToolError(kExitFailure, path + ": cannot be read");
  return text;
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  StreamedFile file(path);
  file.Write(bytes);
  file.Commit();
}

// "a.svg" is written as "a.svg.part" in the same folder. path_ must stay declared before temp_,
// and temp_ before out_, because each initialises the next.
StreamedFile::StreamedFile(std::string path)
    : path_(std::move(path)),
      temp_(path_ + ".part"),
      out_(temp_, std::ios::binary | std::ios::trunc) {
  if (!out_) Fail();
}

StreamedFile::~StreamedFile() {
  if (committed_) return;
  out_.close();
  std::error_code ec;
  // The error code form keeps the destructor from throwing.
  std::filesystem::remove(temp_, ec);
}

void StreamedFile::Write(std::string_view bytes) {
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out_) Fail();
}

void StreamedFile::Commit() {
  // Flushing first brings out write errors still held in the buffer, before an older file is
  // replaced.
  out_.flush();
  if (!out_) Fail();
  out_.close();
  std::error_code ec;
  std::filesystem::rename(temp_, path_, ec);
  if (ec) Fail();
  // Set last, so that after a failed rename the destructor still removes the temporary file.
  committed_ = true;
}

void StreamedFile::Fail() {
  throw ToolError(kExitFailure, path_ + ": cannot be written");
}

}  // namespace lobemap::tools
