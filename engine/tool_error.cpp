#include "engine/tool_error.h"

#include <sys/stat.h>

#include <ostream>

#include "files/replacing_file.h"

namespace lobemap::engine {

std::string ErrorMeaning(int error_number) {
  switch (error_number) {
    case 5:
      return "an argument the computation cannot take";
    case 6:
      return "overflow";
    case 7:
      return "out of memory";
    case 9:
      return "an index outside an array";
    case 11:
      return "division by zero";
    case 52:
      return "bad file name or number";
    case 53:
      return "file not found";
    case 57:
      return "device input or output error";
    case 61:
      return "disk full";
    case 62:
      return "input past the end of a file";
    case 64:
      return "bad file name";
    case 70:
      return "permission denied";
    case 71:
      return "disk not ready";
    case 75:
      return "path or file access error";
    case 76:
      return "path not found";
    default:
      return "error " + std::to_string(error_number);
  }
}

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
  return message;
}

ToolError BadCall(const std::string& message) {
  return ToolError(kExitBadInput, message);
}

}  // namespace lobemap::engine
