/*
 * Lets code that needs a file name work on standard input too. InputPath passes an ordinary path
 * through; for "-" it makes a TemporaryFile, drains the stream with ReadInput and writes the bytes
 * there. TemporaryFile gets its folder from TemporaryFolder and sweeps stale files from it before
 * making its own.
 */
#include "files/standard_stream.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <istream>
#include <iterator>
#include <ostream>
#include <stdexcept>

#include "files/error_words.h"
#include "files/unfinished_files.h"

namespace lobemap {
namespace {

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so a write that fails only then also shows in the test
  // below.
  file.close();
  if (!file) throw std::runtime_error(path + ": cannot be written");
}

std::string Named(bool given, const std::string& dir) {
  return given ? "TMPDIR names " + dir : dir;
}

}  // namespace

std::string StandardOutputFailure(int err) {
  const std::string message = "standard output: cannot be written";
  return err == 0 ? message : message + ": " + ErrorWords(err);
}

std::string ReadInput(const std::string& path, std::istream& in) {
  if (IsStandardStream(path)) {
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("standard input cannot be read");
    return bytes;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error(path + ": " + ErrorWords(errno));
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) throw std::runtime_error(path + ": cannot be read");
  return bytes;
}

std::string TemporaryFolder() {
  const char* env = std::getenv("TMPDIR");
  const bool given = env != nullptr && *env != '\0';
  const std::string dir = given ? env : "/tmp";
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) {
    // Kept at once, because building the message may change errno.
    const int err = errno;
    throw std::runtime_error("cannot make a temporary file: " + Named(given, dir) + ", which " +
                             (err == ENOENT ? std::string("does not exist")
                                            : std::string("cannot be used: ") + ErrorWords(err)));
  }
  if (!S_ISDIR(st.st_mode)) {
    throw std::runtime_error("cannot make a temporary file: " + Named(given, dir) +
                             ", which is not a folder");
  }
  // The name template is appended directly, so /tmp becomes /tmp/. dir is never empty here, which
  // back() needs.
  return dir.back() == '/' ? dir : dir + "/";
}

TemporaryFile::TemporaryFile() {
  const std::string dir = TemporaryFolder();
  RemoveStaleUnfinishedFiles(dir);
  std::string pattern = UnfinishedFileTemplate(dir, "standard-stream");
  // On success pattern holds the name actually created, no longer the XXXXXX template.
  const int fd = CreateUnfinishedFile(pattern, slot_);
  if (fd < 0) {
    throw std::runtime_error("cannot make a temporary file in " + dir + ": " + ErrorWords(errno));
  }
  ::flock(fd, LOCK_EX);  // held while the file is in use, as a save holds its own
  fd_ = fd;
  path_ = pattern;
}

TemporaryFile::~TemporaryFile() {
  ::unlink(path_.c_str());
  ::close(fd_);
  // Last, so that a signal before this point still finds the path recorded; a slot of -1 is
  // ignored.
  ForgetUnfinishedFile(slot_);
}

InputPath::InputPath(std::string path, std::istream& in) : path_(std::move(path)) {
  if (!IsStandardStream(path_)) return;
  // Made before the input is read: if reading or writing throws, this member is destroyed and its
  // file removed.
  temp_.emplace();
  WriteBytes(temp_->path(), ReadInput(path_, in));
}

const std::string& InputPath::path() const {
  return temp_ ? temp_->path() : path_;
}

}  // namespace lobemap
