/*
 * Turns failures into the messages and exceptions a tool ends with, putting a program error number
 * into words. FileErrorMessage looks at the path again after the failure, so the detail it adds
 * describes the file as it is now, not as it was when the error occurred.
 */
#include "engine/tool_error.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <ostream>

#include "files/replacing_file.h"

namespace lobemap::engine {

std::string ComputationFailure(int error_number) {
  return "the computation fails with " + ErrorMeaning(error_number) + " (error " +
         std::to_string(error_number) + ")";
}

std::string FileErrorMessage(const std::string& path, int error_number) {
  std::string message = path + ": file error " + std::to_string(error_number) + " (" +
                        ErrorMeaning(error_number) + ")";
  struct stat st {};
  if (error_number == 75 && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    message += ": " + FileKindName(st.st_mode) + ", not a regular file";
  }
  // Permission is refused alike on a file system mounted read-only: say which it is.
  const std::string folder = std::filesystem::path(path).parent_path().string();
  struct statvfs fs {};
  // An empty folder means a bare name, which lies in the current directory, so "." is asked about.
  if (error_number == 70 && ::statvfs(folder.empty() ? "." : folder.c_str(), &fs) == 0 &&
      (fs.f_flag & ST_RDONLY) != 0) {
    message += ": the file system is mounted read-only";
  }
  return message;
}

ToolError BadCall(const std::string& message) {
  return ToolError(kExitBadInput, message);
}

}  // namespace lobemap::engine
