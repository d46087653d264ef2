#pragma once
// The system's errors in the words a user of the programs reads: what is wrong with the file or
// the disk, not the C library's name for it.

#include <string>

namespace lobemap {

// "a loop of symbolic links" for ELOOP, "the file system is mounted read-only" for EROFS, "the
// disk is full" for ENOSPC, ..., the system's own words for another error, "an input or output
// error" for 0.
std::string ErrorWords(int err);

}  // namespace lobemap
