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

// The whole file, or all of `in` for "-". Throws std::runtime_error naming the file.
std::string ReadInput(const std::string& path, std::istream& in);

// A temporary file of its own, removed with the object.
class TemporaryFile {
 public:
  TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The path to hand a writer: the file itself, or for "-" a temporary file whose bytes
// Finish() copies to `out` once the writer is done.
class OutputPath {
 public:
  OutputPath(std::string path, std::ostream& out);
  const std::string& path() const;
  // Throws std::runtime_error when the bytes cannot be read back.
  void Finish();

 private:
  std::string path_;
  std::ostream& out_;
  std::optional<TemporaryFile> temp_;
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
