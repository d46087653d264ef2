/*
 * Maps errno values to fixed phrases and leaves the values it does not list to strerror.
 */
#include "files/error_words.h"

#include <cerrno>
#include <cstring>

namespace lobemap {

std::string ErrorWords(int err) {
  switch (err) {
    // Zero shares the words of EIO, since strerror(0) would describe success in the middle of a
    // failure message.
    case 0:
    case EIO:
      return "an input or output error";
    case ELOOP:
      return "a loop of symbolic links";
    case EROFS:
      return "the file system is mounted read-only";
    case ENOSPC:
      return "the disk is full";
    case EDQUOT:
      return "the disk quota is used up";
    case EACCES:
    case EPERM:
      return "permission denied";
    case ENOENT:
      return "no such file or folder";
    case ENOTDIR:
      return "a part of the path is not a folder";
    case ENAMETOOLONG:
      return "the name is too long";
    case EPIPE:
      return "its reader has closed the pipe";
    default:
      return std::strerror(err);
  }
}

}  // namespace lobemap
