#include <iostream>
#include <string>
#include <vector>

#include "tools/array_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return lobemap::tools::RunArray(args, std::cout, std::cerr);
}
