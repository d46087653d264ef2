#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "tools/array_command.h"

int main(int argc, char** argv) {
  // A closed pipe is a write that fails and is reported, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return lobemap::tools::RunArray(args, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
