#pragma once
// Every file read from a path: a regular file, or standard input where "-" is allowed, and no
// larger than a limit far above any real input. A directory, a FIFO, a device or a socket is
// refused at once (the path is opened without blocking and looked at before anything is read),
// so that such a name neither hangs the program nor reads as an empty file.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace lobemap {

inline constexpr std::size_t kMaxInputBytes = std::size_t{64} << 20;  // 64 MB

// A file that cannot be read; what() is "PATH: what is wrong".
class FileReadError : public std::runtime_error {
 public:
  enum class Cause { kSystem, kNotRegular, kTooLarge };
  FileReadError(const std::string& path, Cause cause, int err, const std::string& why);
  Cause cause() const { return cause_; }
  int error() const { return error_; }  // the errno of a kSystem failure

 private:
  Cause cause_;
  int error_;
};

// Opens a regular file for reading and returns its descriptor (blocking, close-on-exec).
// Throws FileReadError for anything else, or for a file larger than `limit`.
int OpenInputFile(const std::string& path, std::size_t limit = kMaxInputBytes);

// The whole of a regular file. Throws FileReadError.
std::string ReadInputFile(const std::string& path, std::size_t limit = kMaxInputBytes);

// As ReadInputFile, and "-" reads standard input to its end (refused past `limit`).
std::string ReadInputOrStdin(const std::string& path, std::size_t limit = kMaxInputBytes);

}  // namespace lobemap
