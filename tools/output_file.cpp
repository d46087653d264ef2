#include "tools/output_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/tool_error.h"

namespace lobemap::tools {

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ToolError(kExitFailure, path + ": cannot be opened for reading");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw ToolError(kExitFailure, path + ": cannot be read");
  return text;
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".part";
  bool written = false;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out) {
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      out.flush();
      written = static_cast<bool>(out);
    }
  }
  std::error_code ec;
  if (written) std::filesystem::rename(temp, path, ec);
  if (!written || ec) {
    std::filesystem::remove(temp, ec);
    throw ToolError(kExitFailure, path + ": cannot be written");
  }
}

}  // namespace lobemap::tools
