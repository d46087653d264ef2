#pragma once
// Permission checks bind an ordinary user, not root. CI runs the tests as root, so a test of
// what a permission refuses runs its check in a child that gives up root for the user nobody.

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace lobemap::testing {

// The user and group an ordinary run takes when the tests run as root.
inline constexpr uid_t kNobody = 65534;

// Runs `body` as an ordinary user: directly when the tests run as one, else in a child that
// gives up root for the user nobody. The child's crash counts as -1; a child that cannot give
// up root makes the test skip. The result is `body`'s, 0 to 254.
inline int AsOrdinaryUser(const std::function<int()>& body, bool* skipped) {
  *skipped = false;
  if (::geteuid() != 0) return body();
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    *skipped = true;
    return 0;
  }
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
      ::_exit(255);
    ::_exit(body() & 0xFF);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  if (WEXITSTATUS(status) == 255) *skipped = true;
  return WEXITSTATUS(status);
}

}  // namespace lobemap::testing
