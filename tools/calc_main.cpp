/*
 * Hands the command line to RunCalc and exits with its status.
 */
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "tools/calc_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Tests stderr, not stdout, so redirected results still allow progress.
  return lobemap::tools::RunCalc(args, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
