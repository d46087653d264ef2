#pragma once
// Antenna files and planning-tool patterns on disk: reading, writing, and a pattern file's
// bytes turned into the antenna file the program loads. The conversion itself is
// model/pattern_convert.h.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/msi_format.h"
#include "model/pattern_convert.h"

namespace lobemap::engine {

enum class PatternFileKind { kMsi, kAntenna, kOther };

// By the extension, in any letter case: .msi and .pln, or .ant.
PatternFileKind KindOfPath(const std::string& path);

// The bytes of an antenna file with these figures, as WriteAntennaFigures writes them: name
// and notes in code page 437, each kept one item for the program's reader (a comma becomes
// ';', a double quote '\'', a control character a blank), CR LF line ends.
std::string AntennaFileText(const AntennaFigures& figures);

// Refuses (ToolError, bad input) figures that an antenna file cannot hold: outside -999.99 to
// 9999.99 once rounded to two decimals. The message names `path`, the line of the pattern's
// row that leads to the figure, the figure and its value.
void CheckFiguresFit(const AntennaFigures& figures, const MsiPattern& pattern,
                     const std::string& path);

// Writes the figures as an antenna file at `path` (a path is used as given). The file appears
// only once it is complete. Raises the file error's ProgramError.
void WriteAntennaFigures(const AntennaFigures& figures, const std::string& path);

// An antenna file loaded as the program loads antenna 1, with its name and free text in
// UTF-8. Throws ToolError (bad input) for a file with fewer than 37 horizontal figures.
LoadedAntenna LoadAntennaFile(const std::string& path);

// The gain unit an antenna file's free text notes (as a conversion writes it), if any.
std::optional<GainUnit> NotedUnitOf(const std::string& antenna_bytes);

// A pattern file's bytes as an antenna file's bytes, converted as lobemap-convert converts
// them; `file` names it in messages and in the notes. Throws ToolError (bad input) for a
// malformed pattern. The warnings are "FILE: warning: ..." lines.
std::string AntennaFileFromPattern(std::string_view bytes, const std::string& file,
                                   const ConvertSettings& settings,
                                   std::vector<std::string>& warnings);

// What messages and comments call a file: its name, or standard input for "-".
std::string Shown(const std::string& path);

// A pattern file (.msi, .pln) read whole. Throws ToolError: failure (status 1) when it cannot
// be read, bad input (status 2) with "FILE:LINE: ..." when it is malformed. "-" reads standard
// input, which messages call so.
MsiPattern ReadPattern(const std::string& path);
// An antenna file loaded as the program loads antenna 1, with the same statuses; "-" likewise.
LoadedAntenna LoadAntenna(const std::string& path);

// An antenna file's bytes for the classic engine, read through the bounded reader whatever the
// file's name and folder: a pattern (.msi, .pln) converted in memory as lobemap-convert
// converts it with `settings`, its warnings added to `warnings`; an antenna file looked at as
// CheckAntennaFigures looks. Throws ToolError: failure for a file that cannot be read ("no
// such file", "is a FIFO, not a regular file", ...), bad input for one that is malformed.
std::string AntennaFileBytes(const std::string& path, const ConvertSettings& settings,
                             std::vector<std::string>& warnings);

// A conversion's warnings as the tools print them: "FILE: warning: TEXT".
void AddWarnings(const std::string& file, const std::vector<std::string>& found,
                 std::vector<std::string>& warnings);

}  // namespace lobemap::engine
