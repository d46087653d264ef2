#pragma once
// Shared by the fuzz targets and the soak: what counts as a sound end of a run, and the small
// file-system chores around it.

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/png_file.h"
#include "files/replacing_file.h"

namespace lobemap::fuzz {

// The numbers the program's error handler can show.
inline bool IsTableError(int number) {
  static constexpr int kNumbers[] = {5, 6, 7, 9, 11, 52, 53, 57, 61, 62, 64, 70, 71, 75, 76};
  return std::find(std::begin(kNumbers), std::end(kNumbers), number) != std::end(kNumbers);
}

// Whether an input is one of the share (one in `share`) that a target runs its slower checks
// on: by the input's FNV-1a hash, so the same input always makes the same choice and a crash
// repeats. The replay driver (LOBEMAP_FUZZ_REPLAY) runs them on every input.
inline bool InSlowShare(std::string_view bytes, std::uint32_t share) {
#ifdef LOBEMAP_FUZZ_REPLAY
  (void)bytes;
  (void)share;
  return true;
#else
  std::uint32_t h = 2166136261u;
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h % share == 0;
#endif
}

// A broken invariant: says what broke and aborts, so that libFuzzer (or the replay driver)
// keeps the input that led here.
[[noreturn]] inline void Fail(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::fputs("lobemap fuzz: ", stderr);
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
  va_end(args);
  std::abort();
}

// The names in a directory, without "." and "..", sorted.
std::vector<std::string> ListDirectory(const std::string& path = ".");

// Removes a directory and everything below it.
inline void RemoveTree(const std::string& dir) {
  for (const std::string& name : ListDirectory(dir)) {
    const std::string p = dir + "/" + name;
    struct stat st {};
    if (lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      RemoveTree(p);
    } else {
      std::remove(p.c_str());
    }
  }
  rmdir(dir.c_str());
}

// What a run in a folder that is thrown away afterwards can skip: saves are not synced to the
// disk (a sync per save would be most of the time of a short run on a disk), and screenshots
// are compressed at the fastest level, for the same reason. Both are restored when it ends.
struct ThrowawayOutput {
  UnsyncedSaves unsynced;
  FastPngCompression fast_png;
};

// Makes a fresh directory under TMPDIR (or /tmp) and makes it the current directory; returns
// its path. The program reads and writes its files in the current directory.
inline std::string EnterWorkDirectory(const char* tag) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lobemap-" + tag + "-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) Fail("cannot make a work directory %s", pattern.c_str());
  if (chdir(buffer.data()) != 0) Fail("cannot enter %s", buffer.data());
  return buffer.data();
}

// The work directory of a fuzz target: made on the first input, removed when the process ends.
inline void EnterFuzzDirectory(const char* tag) {
  static const ThrowawayOutput throwaway;
  static const std::string dir = EnterWorkDirectory(tag);
  static const bool registered = std::atexit([] { RemoveTree(dir); }) == 0;
  (void)registered;
}

inline void WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail("cannot write %s", name.c_str());
}

inline std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> ListDirectory(const std::string& path) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(path.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace lobemap::fuzz
