#pragma once
// A child process that does some work, such as beginning a save, then waits to be stopped by a
// signal: the tests of what the signals that end a process leave behind.

#include <signal.h>
#include <unistd.h>

namespace lobemap::testing {

// Forks a child that runs `begin(ready)`; `begin` sets its work under way and calls `ready()`,
// which waits for a signal and never returns, so what `begin` holds stays held. Returns once
// the child is ready (-1 when no child could be started). The child starts as from a terminal: a
// signal the test runner was told to ignore (nohup ignores SIGHUP, a background shell SIGINT) would
// stay ignored by the program, as it should, and the child would never end.
template <class Begin>
pid_t WaitingChild(Begin begin) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
      struct sigaction now {};
      if (::sigaction(s, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) ::signal(s, SIG_DFL);
    }
    begin([&pipe_fds] {
      (void)!::write(pipe_fds[1], "r", 1);
      for (;;) ::pause();
    });
    ::_exit(1);  // `begin` returned without calling ready()
  }
  // The write end closed here first, so that a child that ends unready is an end of file.
  ::close(pipe_fds[1]);
  char c = 0;
  const bool started = pid > 0 && ::read(pipe_fds[0], &c, 1) == 1;
  ::close(pipe_fds[0]);
  return started ? pid : -1;
}

}  // namespace lobemap::testing
