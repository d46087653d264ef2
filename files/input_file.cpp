/*
 * Reads whole files or standard input into memory under a byte limit, reporting failures as
 * FileReadError. OpenInputFile checks the descriptor it has opened and hands it over, so its
 * caller must close it. The limit is tested against the size from fstat and again in ReadAll as
 * bytes arrive, because a file can grow after it is opened and standard input has no size known
 * beforehand.
 */
#include "files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/error_words.h"
#include "files/replacing_file.h"

namespace lobemap {
namespace {

// The shift by 20 divides by 1048576, so the default limit of 67108864 bytes gives "64 MB".
std::string LimitText(std::size_t limit) {
  return std::to_string(limit >> 20) + " MB";
}

// "cannot be opened for reading" alone says that the file is not there; other causes follow.
[[noreturn]] void System(const std::string& path, int err,
                         const char* what = "cannot be opened for reading") {
  const std::string why = err == ENOENT ? "" : std::string(": ") + ErrorWords(err);
  throw FileReadError(path, FileReadError::Cause::kSystem, err, what + why);
}

[[noreturn]] void TooLarge(const std::string& path, std::size_t limit) {
  throw FileReadError(path, FileReadError::Cause::kTooLarge, 0,
                      "larger than " + LimitText(limit) + "; not read");
}

// Reads fd to its end, refusing more than `limit` bytes.
std::string ReadAll(int fd, const std::string& path, std::size_t limit, std::size_t expected) {
  std::string text;
  text.reserve(expected);
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) System(path, errno, "cannot be read");
    if (n == 0) break;
    // Tested before the append, so the text never grows past the limit; a file of exactly the
    // limit is accepted.
    if (text.size() + static_cast<std::size_t>(n) > limit) TooLarge(path, limit);
    text.append(chunk, static_cast<std::size_t>(n));
  }
  return text;
}

}  // namespace

FileReadError::FileReadError(const std::string& path, Cause cause, int err, const std::string& why)
    : std::runtime_error(path + ": " + why), cause_(cause), error_(err) {}

int OpenInputFile(const std::string& path, std::size_t limit) {
  // O_NONBLOCK lets the open of a FIFO without a writer return at once, and O_NOCTTY keeps a
  // terminal from becoming the controlling one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) System(path, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // Saved first, since close may overwrite errno.
    const int err = errno;
    ::close(fd);
    System(path, err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw FileReadError(path, FileReadError::Cause::kNotRegular, 0,
                        "is " + FileKindName(st.st_mode) + ", not a regular file");
  }
  if (static_cast<unsigned long long>(st.st_size) > limit) {
    ::close(fd);
    TooLarge(path, limit);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::string ReadInputFile(const std::string& path, std::size_t limit) {
  const int fd = OpenInputFile(path, limit);
  struct stat st {};
  ::fstat(fd, &st);
  try {
    std::string text = ReadAll(fd, path, limit, static_cast<std::size_t>(st.st_size));
    ::close(fd);
    return text;
  } catch (...) {
    ::close(fd);
    throw;
  }
}

std::string ReadInputOrStdin(const std::string& path, std::size_t limit) {
  if (path != "-") return ReadInputFile(path, limit);
  return ReadAll(STDIN_FILENO, "standard input", limit, 0);
}

}  // namespace lobemap
