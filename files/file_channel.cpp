#include "files/file_channel.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <vector>

#include "files/input_file.h"
#include "files/replacing_file.h"
#include "model/number_format.h"
#include "model/program_error.h"

namespace lobemap {
namespace {

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}
bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char FoldCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

// 64 for a character that no file name may hold.
void CheckNameCharacters(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F) throw ProgramError(kBadFileName);
    switch (c) {
      case '"':
      case '+':
      case ',':
      case ';':
      case '<':
      case '=':
      case '>':
      case '[':
      case ']':
      case '|':
        throw ProgramError(kBadFileName);
      case ':':
        if (i != 1 || !IsLetter(name[0])) throw ProgramError(kBadFileName);
        break;
      default:
        break;
    }
  }
}

bool HasDrive(std::string_view name) {
  return name.size() >= 2 && name[1] == ':';
}
bool HasWildcard(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

// The directory part of a name (with its separator, '\' read as '/') and the bare name.
struct SplitName {
  std::string dir;  // "" for the current directory, else ends in '/'
  std::string base;
};

SplitName Split(std::string_view name) {
  std::size_t cut = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (IsSeparator(name[i])) cut = i + 1;
  }
  SplitName s{std::string(name.substr(0, cut)), std::string(name.substr(cut))};
  std::replace(s.dir.begin(), s.dir.end(), '\\', '/');
  return s;
}

// Where a directory part of a name lies on the disk: under `folder` (the channel's folder, ""
// for the current directory) unless it is absolute.
std::string OnDisk(const std::string& folder, const std::string& dir) {
  if (folder.empty() || (!dir.empty() && dir.front() == '/')) return dir;
  return folder + "/" + dir;
}

// A short name: one to eight characters, optionally a point and at most three more.
bool IsShortName(std::string_view base) {
  const std::size_t dot = base.rfind('.');
  const std::string_view stem = base.substr(0, dot);
  if (stem.empty() || stem.size() > 8 || stem.find('.') != std::string_view::npos) return false;
  return dot == std::string_view::npos || base.size() - dot - 1 <= 3;
}

bool IsOrdinaryFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The ordinary files of a directory ("" for the current one), hidden files left out, in name
// order, so that "the first file" is the same on every run.
std::vector<std::string> OrdinaryFiles(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return names;
  while (const dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n.empty() || n[0] == '.') continue;
    if (IsOrdinaryFile(dir + n)) names.push_back(n);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

// The bare name on disk of the ordinary file in `dir` that answers to `base`: the exact name
// first, else the first one that differs only in letter case.
std::optional<std::string> FindIgnoringCase(const std::string& dir, const std::string& base) {
  if (IsOrdinaryFile(dir + base)) return base;
  for (const std::string& n : OrdinaryFiles(dir)) {
    if (SameIgnoringCase(n, base)) return n;
  }
  return std::nullopt;
}

// The path a name is opened under: the file that answers to it without regard to letter
// case, or the name as typed when none does; under `folder` unless the name is absolute.
std::string ResolveExisting(std::string_view name, const std::string& folder) {
  const SplitName s = Split(name);
  std::string dir = OnDisk(folder, s.dir);
  if (s.base.empty()) return dir;
  const auto found = FindIgnoringCase(dir, s.base);
  return dir + (found ? *found : s.base);
}

// The error of a failed open: a missing file is 53 while its directory exists, 76 otherwise.
[[noreturn]] void RaiseOpenError(int err, const std::string& path) {
  if (err == ENOENT) {
    const SplitName s = Split(path);
    struct stat st {};
    if (!s.dir.empty() && (::stat(s.dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) {
      throw ProgramError(kPathNotFound);
    }
  }
  throw ProgramError(ErrorNumberFromErrno(err));
}

// A name the program can open: legal characters, no drive, a bare name that is not empty.
void CheckOpenName(std::string_view name) {
  CheckNameCharacters(name);
  if (HasWildcard(name)) throw ProgramError(kBadFileName);
  if (HasDrive(name)) throw ProgramError(kPathNotFound);  // there are no drives here
  if (name.empty() || IsSeparator(name.back())) throw ProgramError(kBadFileName);
}

}  // namespace

std::string FileExists(std::string_view name, const std::string& folder) {
  CheckNameCharacters(name);
  if (HasDrive(name)) return {};
  const SplitName s = Split(name);
  const std::string dir = OnDisk(folder, s.dir);
  if (s.base.empty()) {
    const std::vector<std::string> files = OrdinaryFiles(dir);
    return files.empty() ? std::string() : files.front();
  }
  if (HasWildcard(s.base)) {
    for (const std::string& n : OrdinaryFiles(dir)) {
      if (n != name && ::fnmatch(s.base.c_str(), n.c_str(), FNM_CASEFOLD) == 0) return n;
    }
    return {};
  }
  if (!IsShortName(s.base)) {
    std::string cut = ShortFileName(s.base);
    if (!IsShortName(cut) || !FindIgnoringCase(dir, cut)) return {};
    return cut;  // never the name itself: the name is longer
  }
  const auto found = FindIgnoringCase(dir, s.base);
  if (!found) return {};
  if (!s.dir.empty()) return *found;  // the bare name, without the directory typed
  return std::string(name);
}

std::string ShortFileName(std::string_view name) {
  for (char c : name) {
    if (IsSeparator(c)) return std::string(name);
  }
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::string(name.substr(0, 8));
  return std::string(name.substr(0, std::min<std::size_t>(dot, 8))) + "." +
         std::string(name.substr(dot + 1, 3));
}

FileChannel::~FileChannel() = default;  // an unfinished file is discarded with out_

void FileChannel::OpenForRead(std::string_view name) {
  if (is_open()) CloseFile();
  CheckOpenName(name);
  const std::string path = ResolveExisting(name, folder_);
  std::string text;
  try {
    text = ReadInputFile(path);
  } catch (const FileReadError& e) {
    switch (e.cause()) {
      case FileReadError::Cause::kNotRegular:
        throw ProgramError(kPathFileAccessError);  // a directory, a FIFO, a device
      case FileReadError::Cause::kTooLarge:
        throw ProgramError(kOutOfMemory);
      case FileReadError::Cause::kSystem:
        if (e.error() == ENOENT) RaiseOpenError(ENOENT, path);
        throw ProgramError(e.error() == 0 ? kDeviceIoError : ErrorNumberFromErrno(e.error()));
    }
  }
  reader_ = ItemReader(text);
  reading_ = true;
}

void FileChannel::OpenForWrite(std::string_view name) {
  if (is_open()) CloseFile();
  CheckOpenName(name);
  const std::string path = ResolveExisting(ShortFileName(name), folder_);
  try {
    out_ = std::make_unique<ReplacingFile>(path);
  } catch (const FileWriteError& e) {
    // Creating a file fails with ENOENT only where its directory does not exist (any more).
    throw ProgramError(e.error() == ENOENT ? kPathNotFound : ErrorNumberOfWrite(e));
  }
}

ItemReader& FileChannel::reader() {
  if (!reading_) throw ProgramError(kBadFileNameOrNumber);
  return reader_;
}

bool FileChannel::AtEndOfFile() {
  return reader().AtEndOfFile();
}

std::string FileChannel::ReadItemText() {
  return reader().ReadItemText();
}

double FileChannel::ReadItemNumber() {
  return reader().ReadItemNumber();
}

std::string FileChannel::ReadTextLine() {
  return reader().ReadTextLine();
}

std::string_view FileChannel::Text() {
  return reader().text();
}

void FileChannel::write_raw(std::string_view s) {
  if (out_ == nullptr) throw ProgramError(kBadFileNameOrNumber);
  try {
    out_->Write(s);
  } catch (const FileWriteError& e) {
    out_.reset();
    throw ProgramError(ErrorNumberOfWrite(e));
  }
}

void FileChannel::WriteText(std::string_view s) {
  write_raw(s);
}

void FileChannel::WriteLine(std::string_view s) {
  write_raw(s);
  write_raw("\r\n");
}

void FileChannel::WriteNumber(float x) {
  write_raw(FormatFree(x) + " ");
}

void FileChannel::WriteUsing(std::string_view picture, float x) {
  write_raw(FormatUsing(picture, x));
}

void FileChannel::CloseFile() {
  if (reading_) {
    reading_ = false;
    reader_ = ItemReader();
    return;
  }
  if (out_ == nullptr) return;
  std::unique_ptr<ReplacingFile> out = std::move(out_);
  try {
    out->Commit();
  } catch (const FileWriteError& e) {
    throw ProgramError(ErrorNumberOfWrite(e));
  }
}

}  // namespace lobemap
