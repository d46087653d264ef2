/*
 * Judges an antenna file's name by the last component of its path alone, while the message it
 * builds quotes the whole path as given.
 */
#include "tools/antenna_name_warning.h"

#include <filesystem>

#include "console/file_channel.h"

namespace lobemap::tools {

std::string AntennaNameWarning(const std::string& path) {
  const std::string base = std::filesystem::path(path).filename().string();
  if (IsLoadableAntennaName(base)) return {};
  return "warning: " + path +
         ": F4 cannot load this name; it takes at most 8 characters, a point and at most 3 "
         "more, in plain ASCII without * ? \" + , : ; < = > [ ] |";
}

}  // namespace lobemap::tools
