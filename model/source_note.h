#pragma once
// The note a conversion leaves in the file it writes, naming its source: a line of an antenna
// file's free text and the first item of a pattern's COMMENT,
//   Converted from PANEL.msi
// and, for a file converted into a folder, with the source's identity, so that a later batch
// knows which of the folder's files it made from which source:
//   Converted from PANEL.msi (file:///data/vendor%20A/PANEL.msi sha256 9f86d081...)
// The path is written as a file URI: every byte but letters, digits, '-', '.', '_', '~' and '/'
// as %XX. The note is then ASCII without commas, quotes or semicolons, and reads back the same
// from an antenna file (code page 437, one item to the program's reader) and from a pattern's
// COMMENT line (items apart by "; ").

#include <optional>
#include <string>
#include <string_view>

namespace lobemap {

struct SourceIdentity {
  std::string path;    // absolute and canonical
  std::string sha256;  // of the file's bytes: 64 hexadecimal digits in lower case
  bool operator==(const SourceIdentity&) const = default;
};

// What the note after "Converted from " says: NAME, or NAME (URI sha256 HEX).
std::string SourceText(std::string_view name, const std::optional<SourceIdentity>& identity = {});

// The whole note.
std::string ConvertedFromNote(std::string_view source_text);

struct NotedSource {
  std::string name;
  std::optional<SourceIdentity> identity;  // none in a note that gives the name alone
};

// The source a note (a line of free text, a comment item) names; none for any other text. A
// note whose part in brackets is not a well-formed identity names the whole rest as the name.
std::optional<NotedSource> ReadConvertedFromNote(std::string_view note);

}  // namespace lobemap
