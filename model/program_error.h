#pragma once
// A failure of any service or action: a numbered error that travels as an exception up to the
// program's error handler, the only place that catches it.

#include <exception>
#include <string>

namespace lobemap {

enum ErrorNumber : short {
  kIllegalFunctionCall = 5,  // an argument or state a service cannot accept
  kOverflow = 6,             // a value too large for its number type
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kDivisionByZero = 11,
  kBadFileNameOrNumber = 52,
  kFileNotFound = 53,
  kDeviceIoError = 57,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadFileName = 64,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

class ProgramError : public std::exception {
 public:
  explicit ProgramError(ErrorNumber number, bool graphics_unavailable = false)
      : number_(number),
        graphics_unavailable_(graphics_unavailable),
        what_("error " + std::to_string(static_cast<int>(number))) {}

  ErrorNumber number() const { return number_; }
  // True only for the one failure that means "this display has no graphics mode"; every
  // other error, whatever its number, is reported on the ordinary error screen.
  bool graphics_unavailable() const { return graphics_unavailable_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  ErrorNumber number_;
  bool graphics_unavailable_;
  std::string what_;
};

// What one of the program's error numbers means, in a few words ("file not found").
std::string ErrorMeaning(int error_number);

// Maps an errno value from a failed file operation onto the program's error numbers.
ErrorNumber ErrorNumberFromErrno(int err);

}  // namespace lobemap
