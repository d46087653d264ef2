#include "files/unfinished_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <mutex>
#include <random>

namespace lobemap {
namespace {

constexpr std::string_view kMarker = ".lobemap-";
constexpr std::size_t kRandomPart = 6;  // the XXXXXX of mkstemp
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A recorded path is read by the signal handler, so it lives in fixed storage.
struct Slot {
  volatile std::sig_atomic_t used = 0;  // 0 free, kFile or kFolder
  char path[PATH_MAX] = {};
};
constexpr std::sig_atomic_t kFile = 1;
constexpr std::sig_atomic_t kFolder = 2;

std::array<Slot, 16> slots;
int recorded = 0;
struct sigaction previous[std::size(kSignals)];
bool handled[std::size(kSignals)] = {};
std::mutex registry;

// Removes the files in a folder (not the folders in it) and then the folder, with system
// calls alone, as a signal handler may.
void RemoveFolderNow(const char* path) {
#if defined(__linux__) && defined(SYS_getdents64)
  const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    alignas(8) char buffer[4096];
    for (;;) {
      const long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
      if (n <= 0) break;
      for (long at = 0; at < n;) {
        // struct linux_dirent64: ino (8), off (8), reclen (2), type (1), name.
        unsigned short length = 0;
        std::memcpy(&length, buffer + at + 16, sizeof length);
        const unsigned char type = static_cast<unsigned char>(buffer[at + 18]);
        const char* name = buffer + at + 19;
        if (type != DT_DIR) ::unlinkat(fd, name, 0);
        at += length;
      }
    }
    ::close(fd);
  }
#endif
  ::rmdir(path);
}

void RemoveAndEnd(int signal_number) {
  // The files first: a save's temporary file may stand in a recorded folder.
  for (Slot& s : slots) {
    if (s.used == kFile) ::unlink(s.path);
  }
  for (Slot& s : slots) {
    if (s.used == kFolder) RemoveFolderNow(s.path);
  }
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  ::sigaction(signal_number, &plain, nullptr);
  ::raise(signal_number);  // delivered with the usual effect once this handler returns
}

// Blocks the three signals for the calling thread while the registry changes.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kSignals) sigaddset(&set, s);
    ::pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t old_;
};

void InstallHandlers() {
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    struct sigaction action {};
    action.sa_handler = RemoveAndEnd;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals) sigaddset(&action.sa_mask, s);
    handled[i] = false;
    if (::sigaction(kSignals[i], nullptr, &previous[i]) != 0) continue;
    // A signal the process was told to ignore (nohup, a shell's background job) stays ignored.
    if (previous[i].sa_handler == SIG_IGN) continue;
    handled[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
  }
}

void RestoreHandlers() {
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    if (handled[i]) ::sigaction(kSignals[i], &previous[i], nullptr);
    handled[i] = false;
  }
}

bool IsRandomCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kCheckPart = 3;

// Three characters of the alphabet from an FNV-1a hash of the name before them.
std::string Check(std::string_view before) {
  std::uint32_t h = 2166136261u;
  for (const char c : std::string_view("lobemap unfinished file")) {
    h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  }
  for (const char c : before) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  std::string check;
  for (std::size_t i = 0; i < kCheckPart; ++i) {
    check += kAlphabet[h % kAlphabet.size()];
    h /= static_cast<std::uint32_t>(kAlphabet.size());
  }
  return check;
}

// Three characters of the alphabet, at random.
std::string RandomPart() {
  unsigned char bytes[kRandomPart - kCheckPart] = {};
  try {
    // The system's source of randomness (getrandom here, the browser's crypto in the web page).
    std::random_device device;
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(device());
  } catch (const std::exception&) {
    static std::atomic<unsigned> counter{0};
    const unsigned n =
        counter++ ^ static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(std::time(nullptr));
    for (std::size_t i = 0; i < sizeof bytes; ++i)
      bytes[i] = static_cast<unsigned char>(n >> (8 * i));
  }
  std::string part;
  for (const unsigned char b : bytes) part += kAlphabet[b % kAlphabet.size()];
  return part;
}

// Removes the regular files of this user in the open folder `fd` (which stays open).
void RemoveFilesIn(int fd) {
  const int own = ::dup(fd);
  if (own < 0) return;
  DIR* d = ::fdopendir(own);
  if (d == nullptr) {
    ::close(own);
    return;
  }
  while (const dirent* e = ::readdir(d)) {
    struct stat st {};
    if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        st.st_uid == ::geteuid()) {
      ::unlinkat(fd, e->d_name, 0);
    }
  }
  ::closedir(d);
}

// The current folder for a relative path, so that the handler finds it after a chdir.
std::string CurrentFolderPrefix(const std::string& path) {
  if (!path.empty() && path.front() == '/') return "";
  char cwd[PATH_MAX];
  return ::getcwd(cwd, sizeof cwd) != nullptr ? std::string(cwd) + "/" : "";
}

// Records a path for the handler, with the registry locked and the signals held; the slot, or
// -1 when every slot is in use or the path is too long.
int Record(const std::string& absolute, std::sig_atomic_t kind) {
  if (absolute.size() >= PATH_MAX) return -1;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].used != 0) continue;
    std::memcpy(slots[i].path, absolute.c_str(), absolute.size() + 1);
    slots[i].used = kind;
    if (recorded++ == 0) InstallHandlers();
    return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

std::string UnfinishedFileTemplate(const std::string& dir, std::string_view base) {
  const std::string tail =
      std::string(kMarker) + std::to_string(static_cast<long>(::getpid())) + "-XXXXXX";
  const std::size_t room = NAME_MAX - 1 - tail.size();
  return dir + "." + std::string(base.substr(0, room)) + tail;
}

long UnfinishedFileOwner(std::string_view name) {
  if (name.size() < 1 + 1 + kMarker.size() + 1 + 1 + kRandomPart || name.front() != '.') return 0;
  std::size_t end = name.size() - kRandomPart;
  for (std::size_t i = end; i < name.size(); ++i) {
    if (!IsRandomCharacter(name[i])) return 0;
  }
  if (name[--end] != '-') return 0;
  std::size_t first = end;
  while (first > 0 && name[first - 1] >= '0' && name[first - 1] <= '9') --first;
  if (first == end || end - first > 9 || first < 1 + 1 + kMarker.size()) return 0;
  if (name.substr(first - kMarker.size(), kMarker.size()) != kMarker) return 0;
  long pid = 0;
  for (std::size_t i = first; i < end; ++i) pid = pid * 10 + (name[i] - '0');
  return pid;
}

std::string MarkedUnfinishedName(std::string_view path_template, std::string_view random3) {
  std::string name(path_template.substr(0, path_template.size() - kRandomPart));
  name += random3.substr(0, kRandomPart - kCheckPart);
  const std::size_t slash = name.rfind('/');
  return name + Check(slash == std::string::npos ? name : name.substr(slash + 1));
}

bool CarriesUnfinishedMark(std::string_view name) {
  if (name.size() < kCheckPart) return false;
  return Check(name.substr(0, name.size() - kCheckPart)) == name.substr(name.size() - kCheckPart);
}

int CreateUnfinishedFile(std::string& path_template, int& slot) {
  slot = -1;
  const std::string prefix = CurrentFolderPrefix(path_template);
  const std::lock_guard<std::mutex> lock(registry);
  const SignalsHeld held;
  // As mkstemp, with the mark in the name.
  const std::string given = path_template;
  int fd = -1;
  for (int attempt = 0; attempt < 1000 && fd < 0; ++attempt) {
    path_template = MarkedUnfinishedName(given, RandomPart());
    fd = ::open(path_template.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const int err = errno;
    path_template = given;
    errno = err;
    return fd;
  }
  slot = Record(prefix + path_template, kFile);
  return fd;
}

int CreateUnfinishedFolder(std::string& path_template, int& slot) {
  slot = -1;
  const std::string prefix = CurrentFolderPrefix(path_template);
  const std::lock_guard<std::mutex> lock(registry);
  const SignalsHeld held;
  // As mkdtemp, with the mark in the name.
  const std::string given = path_template;
  int made = -1;
  for (int attempt = 0; attempt < 1000 && made < 0; ++attempt) {
    path_template = MarkedUnfinishedName(given, RandomPart());
    made = ::mkdir(path_template.c_str(), 0700);
    if (made < 0 && errno != EEXIST) break;
  }
  if (made < 0) {
    const int err = errno;
    path_template = given;
    errno = err;
    return -1;
  }
  slot = Record(prefix + path_template, kFolder);
  return 0;
}

void ForgetUnfinishedFile(int slot) {
  if (slot < 0 || slot >= static_cast<int>(slots.size())) return;
  const std::lock_guard<std::mutex> lock(registry);
  const SignalsHeld held;
  if (slots[static_cast<std::size_t>(slot)].used == 0) return;
  slots[static_cast<std::size_t>(slot)].used = 0;
  if (--recorded == 0) RestoreHandlers();
}

void RemoveStaleUnfinishedFiles(const std::string& dir) {
  const int dir_fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) return;
  DIR* d = ::fdopendir(dir_fd);
  if (d == nullptr) {
    ::close(dir_fd);
    return;
  }
  const long self = static_cast<long>(::getpid());
  while (const dirent* e = ::readdir(d)) {
    const long pid = UnfinishedFileOwner(e->d_name);
    if (pid <= 0 || pid == self || !CarriesUnfinishedMark(e->d_name)) continue;
    // A process of that number still runs (or belongs to another user): its file may be live.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    const int fd = ::openat(dir_fd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // The lock is held by a save still in progress, even one of another process namespace.
    const bool free =
        ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (free && S_ISREG(st.st_mode)) ::unlinkat(dir_fd, e->d_name, 0);
    if (free && S_ISDIR(st.st_mode)) {
      RemoveFilesIn(fd);
      ::unlinkat(dir_fd, e->d_name, AT_REMOVEDIR);
    }
    ::close(fd);
  }
  ::closedir(d);
}

}  // namespace lobemap
