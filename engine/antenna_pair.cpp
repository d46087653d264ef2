#include "engine/antenna_pair.h"

#include <algorithm>
#include <utility>

#include "engine/antenna_check.h"
#include "engine/output_file.h"
#include "engine/pattern_convert.h"
#include "engine/tool_error.h"
#include "model/field_db.h"
#include "model/item_reader.h"
#include "model/msi_format.h"
#include "model/program_error.h"

namespace lobemap::engine {
namespace {

// An antenna file read whatever its name and folder, and the unit it states; a pattern (.msi,
// .pln) converted in memory as lobemap-convert converts it, its warnings added to `warnings`.
struct AntennaInput {
  std::string path;
  std::string raw;    // a pattern's own bytes
  std::string bytes;  // as an antenna file
  bool pattern = false;
  std::optional<GainUnit> stated;
  std::optional<VerticalReference> reference;
};

AntennaInput ReadAntennaInput(const std::string& path, std::optional<VerticalReference> reference,
                              std::vector<std::string>& warnings) {
  CheckInputFile(path);  // "no such file", "is a FIFO, not a regular file", ...
  AntennaInput in;
  in.path = path;
  in.raw = ReadWholeFile(path);
  if (KindOfPath(path) == PatternFileKind::kMsi) {
    in.pattern = true;
    in.reference = reference;
    in.bytes = AntennaFileFromPattern(in.raw, path, {std::nullopt, reference}, warnings);
    // Well-formed, as it converted. A GAIN without a unit is dBd, as the format has it and
    // as the conversion notes it.
    in.stated = ParseMsi(in.raw, path).gain_unit;
  } else {
    CheckAntennaFigures(path, in.raw);
    in.bytes = std::move(in.raw);
    in.raw.clear();
    in.stated = NotedUnitOf(in.bytes);
  }
  return in;
}

// An antenna file read as the program reads it; an error also names the file and the line of
// the item that raised it.
Pattern ReadAntenna(const std::string& path, const std::string& bytes, PatternParts parts) {
  ItemReader reader(bytes);
  try {
    return ReadPattern(reader, parts);
  } catch (const ProgramError& e) {
    throw ToolError(kExitFailure, path + ":" + std::to_string(reader.item_line()) + ": " +
                                      ComputationFailure(static_cast<int>(e.number())));
  }
}

// The antenna in the levels' unit: a pattern converted again from its own bytes as
// lobemap-convert --dbi/--dbd converts it, an antenna file's figures moved by `shift` dB.
Pattern InUnit(const AntennaInput& in, PatternParts parts, float shift, GainUnit unit) {
  if (shift != 0 && in.pattern) {
    std::vector<std::string> given;  // the first conversion gave its warnings
    return ReadAntenna(in.path,
                       AntennaFileFromPattern(in.raw, in.path, {unit, in.reference}, given), parts);
  }
  Pattern p = ReadAntenna(in.path, in.bytes, parts);
  if (shift != 0) {
    for (float& field : p.horizontal) field = DbToField(FieldToDb(field) + shift);
    // A section of figures all 0 is no section, and stays so.
    if (p.vertical && std::any_of(p.vertical->begin(), p.vertical->end(),
                                  [](float figure) { return figure != 0; })) {
      for (float& figure : *p.vertical) figure += shift;
    }
  }
  return p;
}

}  // namespace

LoadedPair LoadAntennaPair(const std::string& path1, const std::string& path2,
                           std::optional<GainUnit> wanted, std::vector<std::string>& warnings,
                           std::optional<VerticalReference> reference) {
  const AntennaInput a1 = ReadAntennaInput(path1, reference, warnings);
  const AntennaInput a2 = ReadAntennaInput(path2, reference, warnings);
  LoadedPair pair;
  pair.units = ResolvePairUnits(a1.stated, a2.stated, wanted);
  const PairUnits& u = pair.units;
  if (u.shift1 != 0) warnings.push_back(ConversionWarning(a1.path, *u.stated1, *u.levels, ""));
  if (u.shift2 != 0) {
    warnings.push_back(ConversionWarning(a2.path, *u.stated2, *u.levels, wanted ? "" : a1.path));
  }
  const GainUnit unit = u.levels.value_or(GainUnit::kDbd);
  pair.ant1 = InUnit(a1, PatternParts::kHorizontalAndVertical, u.shift1, unit);
  pair.ant2 = InUnit(a2, PatternParts::kHorizontal, u.shift2, unit);
  // The program reads a file that ends early without a word; it is read alike, and said.
  for (const auto& [in, parts] : {std::pair{&a1, PatternParts::kHorizontalAndVertical},
                                  std::pair{&a2, PatternParts::kHorizontal}}) {
    if (const std::optional<std::string> early = AntennaEndsEarly(in->path, in->bytes, parts)) {
      warnings.push_back(*early);
    }
  }
  return pair;
}

}  // namespace lobemap::engine
