#include "files/standard_stream.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <ostream>
#include <stdexcept>

namespace lobemap {
namespace {

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) throw std::runtime_error(path + ": cannot be written");
}

}  // namespace

std::string ReadInput(const std::string& path, std::istream& in) {
  if (IsStandardStream(path)) {
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("standard input cannot be read");
    return bytes;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error(path + ": " + std::strerror(errno));
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) throw std::runtime_error(path + ": cannot be read");
  return bytes;
}

TemporaryFile::TemporaryFile() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lobemap-XXXXXX").string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    throw std::runtime_error("cannot make a temporary file in " +
                             std::filesystem::temp_directory_path().string() + ": " +
                             std::strerror(errno));
  }
  ::close(fd);
  path_ = pattern;
}

TemporaryFile::~TemporaryFile() {
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

OutputPath::OutputPath(std::string path, std::ostream& out) : path_(std::move(path)), out_(out) {
  if (IsStandardStream(path_)) temp_.emplace();
}

const std::string& OutputPath::path() const {
  return temp_ ? temp_->path() : path_;
}

void OutputPath::Finish() {
  if (!temp_) return;
  std::ifstream file(temp_->path(), std::ios::binary);
  out_ << file.rdbuf();
  out_.flush();
  if (!file || !out_) throw std::runtime_error("standard output cannot be written");
}

InputPath::InputPath(std::string path, std::istream& in) : path_(std::move(path)) {
  if (!IsStandardStream(path_)) return;
  temp_.emplace();
  WriteBytes(temp_->path(), ReadInput(path_, in));
}

const std::string& InputPath::path() const {
  return temp_ ? temp_->path() : path_;
}

}  // namespace lobemap
