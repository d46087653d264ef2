// Runs a fuzz target once on each input it is given, without libFuzzer: the arguments are files,
// or directories whose files are all run. Lets any compiler's sanitizer build replay the seed
// corpora and the inputs of fixed crashes.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// Inputs are read before the first run: a target may change the current directory.
void Collect(const std::string& path, std::vector<std::string>& files) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) lobemap::fuzz::Fail("no input %s", path.c_str());
  if (S_ISDIR(info.st_mode)) {
    for (const std::string& name : lobemap::fuzz::ListDirectory(path))
      Collect(path + "/" + name, files);
  } else {
    files.push_back(path);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) Collect(argv[i], paths);
  std::vector<std::string> inputs;
  for (const std::string& path : paths) inputs.push_back(lobemap::fuzz::ReadFile(path));
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    std::fprintf(stderr, "input %s\n", paths[i].c_str());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(inputs[i].data()),
                           inputs[i].size());
  }
  std::printf("%zu inputs run\n", inputs.size());
  return inputs.empty() ? 1 : 0;
}
