#pragma once
// The one way a file is written: under a temporary name beside the target, flushed to the disk,
// then renamed over the target, so that the target is always either the old file or the whole
// new one, whoever else writes the same name at the same time.
//
// - The target may be missing (a new file gets the usual mode, 0666 less the umask), a regular
//   file (the new one keeps its permission bits, and its owner and group where the process may
//   set them), or a symbolic link to a regular file (the file it points to is replaced, the
//   link stays a link). Anything else, a directory, a device, a FIFO, a socket, a link to one
//   of these or a link to nothing, is refused and left alone.
// - The temporary file is created exclusively (as by mkstemp) and locked; it is removed on any
//   failure, on SIGINT, SIGTERM or SIGHUP, and by a later save in the folder after a SIGKILL
//   (see unfinished_files.h).

#include <sys/stat.h>
#include <sys/types.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "model/program_error.h"

namespace lobemap {

// A file that cannot be written. The old file of that name is as it was and nothing is left.
class FileWriteError : public std::runtime_error {
 public:
  // `err` is the errno of the failed call, or 0 when the target was refused for what it is.
  FileWriteError(const std::string& path, int err, const std::string& why);
  const std::string& path() const { return path_; }
  int error() const { return error_; }
  bool refused() const { return error_ == 0; }

 private:
  std::string path_;
  int error_;
};

// The program's error number for a failed write: 75 (path or file access error) for a target
// refused for what it is, else the number of the system's error (61 for a full disk, 70 for
// permission, 53 where the folder is missing, ...).
ErrorNumber ErrorNumberOfWrite(const FileWriteError& e);

// "a directory", "a FIFO", "a character device", ... for the file type bits of `mode`.
std::string FileKindName(mode_t mode);

// Saves are flushed to the disk (fsync of the file and of its folder) except while an
// UnsyncedSaves lives: the fuzz targets and the soak hold one, trading durability for speed in
// folders they throw away. Its end restores what held before it.
class UnsyncedSaves {
 public:
  UnsyncedSaves();
  UnsyncedSaves(const UnsyncedSaves&) = delete;
  UnsyncedSaves& operator=(const UnsyncedSaves&) = delete;
  ~UnsyncedSaves();

 private:
  bool previous_;
};

class ReplacingFile {
 public:
  // Checks the target and creates the temporary file. Throws FileWriteError.
  explicit ReplacingFile(const std::string& path);
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  ~ReplacingFile();  // an unfinished file is discarded

  void Write(std::string_view bytes);  // throws FileWriteError; the file is then discarded
  // Flushes, syncs, renames over the target and syncs the folder. Throws FileWriteError.
  void Commit();
  void Discard() noexcept;
  bool is_open() const { return fd_ >= 0; }

 private:
  [[noreturn]] void Fail(int err, const std::string& why);
  void Drain();  // writes out the buffer

  std::string path_;    // as given, for messages
  std::string target_;  // the path renamed over: a link's target, resolved
  std::string dir_;     // the folder of target_ ("" or ending in '/')
  std::string temp_;
  int fd_ = -1;
  int slot_ = -1;
  bool replaced_ = false;  // whether a file of the name was there, with these attributes:
  struct stat old_ {};
  std::string buffer_;
};

// Writes `bytes` to `path` through a ReplacingFile.
void ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace lobemap
