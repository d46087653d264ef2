/*
 * Turns the errno of a failed file operation into one of the program's numbers, and a number into
 * words. Several errno values share a number, so the words tell the kind of failure, not its exact
 * cause. Neither function keeps state.
 */
#include "model/program_error.h"

#include <cerrno>

namespace lobemap {

ErrorNumber ErrorNumberFromErrno(int err) {
  switch (err) {
    case ENOENT:
      return kFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return kBadFileName;
    case ENOTDIR:
    case ELOOP:
      return kPathNotFound;
    case EISDIR:
    case EMFILE:
    case ENFILE:
    case EBUSY:
    case EEXIST:
      return kPathFileAccessError;
    case ENOMEM:
      return kOutOfMemory;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return kDiskNotReady;
    case EIO:
    // An errno without a case, 0 included, becomes a device error, so call this only after a
    // failure.
    default:
      return kDeviceIoError;
  }
}

std::string ErrorMeaning(int error_number) {
  // The switch is on a plain int, so a new ErrorNumber brings no compiler warning here and reads
  // as "error 99" or the like until it has a case.
  switch (error_number) {
    case 5:
      return "an argument the computation cannot take";
    case 6:
      return "overflow";
    case 7:
      return "out of memory";
    case 9:
      return "an index outside an array";
    case 11:
      return "division by zero";
    case 52:
      return "bad file name or number";
    case 53:
      return "file not found";
    case 57:
      return "device input or output error";
    case 61:
      return "disk full";
    case 62:
      return "input past the end of a file";
    case 64:
      return "bad file name";
    case 70:
      return "permission denied";
    case 71:
      return "disk not ready";
    case 75:
      return "path or file access error";
    case 76:
      return "path not found";
    default:
      return "error " + std::to_string(error_number);
  }
}

}  // namespace lobemap
