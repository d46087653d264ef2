/*
 * Reads, checks and writes whole files for the tools, and turns the file layer's FileReadError and
 * FileWriteError into ToolError with kExitFailure, so that callers meet one kind of exception.
 * WriteOutput chooses between standard output and a file. File bytes go out in one ReplaceFile
 * call, or piece by piece through a StreamedFile, whose Write calls must be followed by Commit.
 */
#include "engine/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <ostream>

#include "engine/tool_error.h"
#include "files/input_file.h"
#include "files/replacing_file.h"
#include "files/standard_stream.h"

namespace lobemap::engine {

std::string ReadWholeFile(const std::string& path) {
  try {
    return ReadInputFile(path);
  } catch (const FileReadError& e) {
    throw ToolError(kExitFailure, e.what());
  }
}

void CheckInputFile(const std::string& path) {
  try {
    ::close(OpenInputFile(path));
  } catch (const FileReadError& e) {
    // ENOENT alone gets this short wording; other causes, system errors such as EACCES included,
    // keep the reader's own text.
    if (e.cause() == FileReadError::Cause::kSystem && e.error() == ENOENT) {
      throw ToolError(kExitFailure, path + ": no such file");
    }
    throw ToolError(kExitFailure, e.what());
  }
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  try {
    ReplaceFile(path, bytes);
  } catch (const FileWriteError& e) {
    throw ToolError(kExitFailure, e.what());
  }
}

namespace {

// A function of its own so that the error is translated while file_ is being initialized, before
// the constructor's body.
ReplacingFile OpenReplacing(const std::string& path) {
  try {
    return ReplacingFile(path);
  } catch (const FileWriteError& e) {
    throw ToolError(kExitFailure, e.what());
  }
}

}  // namespace

StreamedFile::StreamedFile(const std::string& path) : file_(OpenReplacing(path)) {}

void StreamedFile::Write(std::string_view bytes) {
  try {
    file_.Write(bytes);
  } catch (const FileWriteError& e) {
    throw ToolError(kExitFailure, e.what());
  }
}

void StreamedFile::Commit() {
  try {
    file_.Commit();
  } catch (const FileWriteError& e) {
    throw ToolError(kExitFailure, e.what());
  }
}

void CheckStandardOutput(std::ostream& out, int err) {
  if (!out) throw ToolError(kExitFailure, StandardOutputFailure(err));
}

void WriteStandardOutput(std::ostream& out, std::string_view bytes) {
  // Cleared because a stream that has already failed writes nothing and sets no errno; an old
  // value would then be reported as the reason.
  errno = 0;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Buffered bytes may meet their error only here, so the check comes after the flush.
  out.flush();
  CheckStandardOutput(out, errno);
}

void WriteOutput(const std::string& path, const std::string& bytes, std::ostream& out) {
  if (path == "-") {
    WriteStandardOutput(out, bytes);
  } else {
    WriteWholeFile(path, bytes);
  }
}

}  // namespace lobemap::engine
