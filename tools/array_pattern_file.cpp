/*
 * Turns an antenna file into a pattern, reading the MSI kind directly and loading other kinds as
 * antennas first.
 */
#include "tools/array_pattern_file.h"

#include "model/array_antenna_file.h"
#include "tools/convert_command.h"
#include "tools/pattern_convert.h"
#include "tools/tool_error.h"

namespace lobemap::tools {
// A unit found in the antenna's notes wins; `unit` is only the fallback.
AntennaPattern PatternFromAntenna(const LoadedAntenna& antenna, GainUnit unit) {
  return PatternFromAntennaFigures(antenna.name, antenna.field, antenna.vertical,
                                   NotedUnit(antenna.notes).value_or(unit));
}

AntennaPattern LoadPatternFile(const std::string& path, GainUnit unit) {
  // `unit` has no effect on this path.
  if (KindOfPath(path) == PatternFileKind::kMsi) return PatternFromMsi(ReadPattern(path));
  return PatternFromAntenna(LoadAntenna(path), unit);
}

}  // namespace lobemap::tools
