#pragma once
// "-" in place of a file name: standard input for a file that is read, standard output for
// one that is written. Readers and writers that take a path get a temporary file instead.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace lobemap {

inline bool IsStandardStream(std::string_view path) {
  return path == "-";
}

// What went wrong when standard output took no more, after "standard output: cannot be
// written": "its reader has closed the pipe" for EPIPE, "the disk is full" for ENOSPC, the
// system's words for another error, nothing for 0.
std::string StandardOutputFailure(int err);

// The whole file, or all of `in` for "-". Throws std::runtime_error naming the file.
std::string ReadInput(const std::string& path, std::istream& in);

// The folder for temporary files: $TMPDIR, or /tmp without it. Throws std::runtime_error in
// plain words when it is not a folder ("TMPDIR names /x, which does not exist").
std::string TemporaryFolder();

// A temporary file of its own in TemporaryFolder(), removed with the object, and like a save's
// temporary file (unfinished_files.h) removed on SIGINT, SIGTERM and SIGHUP and, after the
// process was killed outright, by the next temporary file made there.
class TemporaryFile {
 public:
  TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
  int slot_ = -1;
};

// The path to hand a reader: the file itself, or for "-" a temporary file holding all of `in`.
class InputPath {
 public:
  InputPath(std::string path, std::istream& in);
  const std::string& path() const;

 private:
  std::string path_;
  std::optional<TemporaryFile> temp_;
};

}  // namespace lobemap
