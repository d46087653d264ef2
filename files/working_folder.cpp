#include "files/working_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include "files/error_words.h"
#include "files/standard_stream.h"
#include "files/unfinished_files.h"

namespace lobemap {

WorkingFolder::WorkingFolder(std::string_view purpose) {
  const std::string dir = TemporaryFolder();
  RemoveStaleUnfinishedFiles(dir);
  std::string pattern = UnfinishedFileTemplate(dir, purpose);
  if (CreateUnfinishedFolder(pattern, slot_) != 0) {
    throw std::runtime_error("cannot make a working folder in " + dir + ": " + ErrorWords(errno));
  }
  path_ = pattern;
  // Held while the folder is in use, as a save holds its file: the sweep of another process
  // leaves a locked folder alone.
  fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ >= 0) ::flock(fd_, LOCK_EX);
}

WorkingFolder::~WorkingFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
  if (fd_ >= 0) ::close(fd_);
  ForgetUnfinishedFile(slot_);
}

}  // namespace lobemap
