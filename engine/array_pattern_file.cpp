/*
 * Loads an antenna's pattern through one of two readers chosen by the kind of its path, and gives
 * both results as the same AntennaPattern.
 */
#include "engine/array_pattern_file.h"

#include <filesystem>

#include "engine/pattern_convert.h"
#include "engine/tool_error.h"
#include "model/array_antenna_file.h"

namespace lobemap::engine {
// The unit noted in the file wins; `unit` only fills in where there is none.
AntennaPattern PatternFromAntenna(const LoadedAntenna& antenna, GainUnit unit) {
  return PatternFromAntennaFigures(antenna.name, antenna.field, antenna.vertical,
                                   NotedUnit(antenna.notes).value_or(unit));
}

AntennaPattern LoadPatternFile(const std::string& path, GainUnit unit,
                               std::optional<VerticalReference> reference,
                               std::vector<std::string>& warnings) {
  // `unit` is used on this branch only: a planning-tool pattern is converted without a wanted
  // unit, so the caller's choice does not reach it.
  if (KindOfPath(path) != PatternFileKind::kMsi) return PatternFromAntenna(LoadAntenna(path), unit);
  // The same reading as a .pln <-> .msi conversion, in the file's own unit.
  const PatternConversion read =
      MsiFromMsi(ReadPattern(path), ConvertSettings{std::nullopt, reference},
                 std::filesystem::path(path).filename().string());
  AddWarnings(path, read.warnings, warnings);
  return PatternFromMsi(read.pattern);
}

}  // namespace lobemap::engine
