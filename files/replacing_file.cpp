/*
 * Replaces a file by filling a temporary one and renaming it over the target. The constructor
 * settles the target and creates the temporary file, Write gathers bytes in buffer_, Drain passes
 * them to the descriptor, and Commit drains the rest and renames. Without a Commit the destructor
 * removes the temporary file and the target keeps its content. An fd_ of -1 means that nothing
 * more can be written, and an empty temp_ that nothing is left to unlink.
 */
#include "files/replacing_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "files/error_words.h"
#include "files/unfinished_files.h"

namespace lobemap {
namespace {

// Shared by the whole process: while an UnsyncedSaves object holds it false, a Commit on any
// thread skips its fsync calls.
std::atomic<bool> sync_to_disk{true};

constexpr std::size_t kBufferBytes = std::size_t{64} * 1024;

std::string Reason(int err) {
  return ErrorWords(err);
}

// The slash is kept, so "a/b.txt" gives "a/" and a bare name can be appended directly; a path
// without a slash gives "".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

mode_t NewFileMode() {
  // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives a new
  // file mode 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// The file the old one's owner, group and permission bits go to; an owner the process may not
// give is left as it is (the kernel clears set-id bits on a change of owner, so the bits come
// last).
void TakeOverAttributes(int fd, const struct stat& old) {
  if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
      (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  ::fchmod(fd, old.st_mode & 07777);
}

void SyncFolder(const std::string& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Not reported: the file already has its new name by the time the folder is synced.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FileWriteError::FileWriteError(const std::string& path, int err, const std::string& why)
    : std::runtime_error(path + ": " + why), path_(path), error_(err) {}

ErrorNumber ErrorNumberOfWrite(const FileWriteError& e) {
  if (e.refused()) return kPathFileAccessError;
  return ErrorNumberFromErrno(e.error());
}

std::string FileKindName(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISREG(mode)) return "a regular file";
  return "not a regular file";
}

// The earlier value is kept for the destructor, so the end of a nested object does not turn
// syncing back on while an outer one lives.
UnsyncedSaves::UnsyncedSaves() : previous_(sync_to_disk.exchange(false)) {}

UnsyncedSaves::~UnsyncedSaves() {
  sync_to_disk = previous_;
}

ReplacingFile::ReplacingFile(const std::string& path) : path_(path), target_(path) {
  struct stat st {};
  bool exists = false;
  if (::lstat(path.c_str(), &st) == 0) {
    exists = true;
    if (S_ISLNK(st.st_mode)) {
      char* real = ::realpath(path.c_str(), nullptr);
      if (real == nullptr) {
        const int err = errno;
        if (err == ENOENT) throw FileWriteError(path, 0, "a link to nothing; not replaced");
        throw FileWriteError(path, err, "cannot be written: " + Reason(err));
      }
      // The rename goes to the file behind the link, so the link itself survives; messages still
      // show the path as given.
      target_ = real;
      std::free(real);
      if (::stat(target_.c_str(), &st) != 0) {
        const int err = errno;
        throw FileWriteError(path, err, "cannot be written: " + Reason(err));
      }
      if (!S_ISREG(st.st_mode)) {
        throw FileWriteError(path, 0,
                             "a link to " + FileKindName(st.st_mode) + " (" + target_ +
                                 "), not to a regular file; not replaced");
      }
    } else if (!S_ISREG(st.st_mode)) {
      throw FileWriteError(path, 0,
                           "is " + FileKindName(st.st_mode) + ", not a regular file; not replaced");
    }
    // A rename needs write permission on the folder, not on the file, so without this test a
    // read-only file would be replaced.
    if (::access(target_.c_str(), W_OK) != 0) {
      const int err = errno;
      throw FileWriteError(path, err, "cannot be written: " + Reason(err));
    }
  } else if (errno != ENOENT) {
    const int err = errno;
    throw FileWriteError(path, err, "cannot be written: " + Reason(err));
  }

  dir_ = FolderOf(target_);
  RemoveStaleUnfinishedFiles(dir_);
  temp_ = UnfinishedFileTemplate(dir_, target_.substr(dir_.size()));
  fd_ = CreateUnfinishedFile(temp_, slot_);
  if (fd_ < 0) {
    const int err = errno;
    temp_.clear();
    // Creating a file fails with ENOENT only where its folder does not exist (any more).
    throw FileWriteError(
        path, err,
        err == ENOENT ? "its folder does not exist" : "cannot be written: " + Reason(err));
  }
  ::flock(fd_, LOCK_EX);  // tells a later save that this file is still being written
  replaced_ = exists;
  old_ = st;
}

ReplacingFile::~ReplacingFile() {
  Discard();
}

void ReplacingFile::Write(std::string_view bytes) {
  if (fd_ < 0) throw FileWriteError(path_, EBADF, "not open for writing");
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferBytes) Drain();
}

void ReplacingFile::Drain() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail(n < 0 ? errno : EIO, "cannot be written");
    // A write may take only part: if 4096 of 70000 bytes are taken, the next pass starts at offset
    // 4096.
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
}

void ReplacingFile::Commit() {
  if (fd_ < 0) throw FileWriteError(path_, EBADF, "not open for writing");
  Drain();
  // The temporary file stays this user's own (so that a later save may clear it away) until
  // it is complete.
  if (replaced_) {
    TakeOverAttributes(fd_, old_);
  } else {
    ::fchmod(fd_, NewFileMode());
  }
  if (sync_to_disk && ::fsync(fd_) != 0) Fail(errno, "cannot be written");
  const int fd = fd_;
  // Cleared before the close, so that a failure here does not make Discard close the same number a
  // second time.
  fd_ = -1;
  if (::close(fd) != 0) Fail(errno, "cannot be written");
  if (::rename(temp_.c_str(), target_.c_str()) != 0) Fail(errno, "cannot be written");
  ForgetUnfinishedFile(slot_);
  slot_ = -1;
  // The temporary name is gone after the rename, so the destructor must not try to unlink it.
  temp_.clear();
  if (sync_to_disk) SyncFolder(dir_);  // the new name lasts with the folder that holds it
}

// The error arrives by value, so the close and unlink in Discard cannot change what is reported.
void ReplacingFile::Fail(int err, const std::string& why) {
  Discard();
  throw FileWriteError(path_, err, why + ": " + Reason(err));
}

// Runs again in the destructor after a failure or a Commit; by then fd_ is -1 and temp_ is empty,
// so nothing is closed or unlinked twice.
void ReplacingFile::Discard() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  ForgetUnfinishedFile(slot_);
  slot_ = -1;
  buffer_.clear();
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
  ReplacingFile file(path);
  file.Write(bytes);
  file.Commit();
}

}  // namespace lobemap
