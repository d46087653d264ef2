#include "tools/array_pattern_file.h"

#include "console/code_page.h"
#include "model/array_antenna_file.h"
#include "tools/convert_command.h"
#include "tools/pattern_convert.h"
#include "tools/tool_error.h"

namespace lobemap::tools {
AntennaPattern PatternFromAntenna(const LoadedAntenna& antenna, GainUnit unit) {
  return PatternFromAntennaFigures(Cp437ToUtf8(antenna.name), antenna.field, antenna.vertical,
                                   antenna.noted_unit.value_or(unit));
}

AntennaPattern LoadPatternFile(const std::string& path, GainUnit unit) {
  if (KindOfPath(path) == PatternFileKind::kMsi) return PatternFromMsi(ReadPattern(path));
  return PatternFromAntenna(LoadAntenna(path), unit);
}

}  // namespace lobemap::tools
