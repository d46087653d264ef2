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
    default:
      return kDeviceIoError;
  }
}

}  // namespace lobemap
