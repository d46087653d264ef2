/*
 * Passes the arguments after the program name to RunConvert and returns its status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/convert_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return lobemap::tools::RunConvert(args, std::cout, std::cerr);
}
