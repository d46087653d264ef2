#pragma once
// A folder of its own in the temporary folder, for files a run makes and does not keep.

#include <string>
#include <string_view>

namespace lobemap {

// Made in TemporaryFolder() as ".PURPOSE.lobemap-PID-XXXXXX" (unfinished_files.h) and locked
// while the object lives; removed with the files in it when the object goes (on return or on an
// exception), on SIGINT, SIGTERM and SIGHUP, and, after the process was killed outright, by the
// next temporary file or folder made there. Throws std::runtime_error in plain words when it
// cannot be made.
class WorkingFolder {
 public:
  explicit WorkingFolder(std::string_view purpose);
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;
  ~WorkingFolder();
  // Ends in no '/'.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
  int slot_ = -1;
};

}  // namespace lobemap
