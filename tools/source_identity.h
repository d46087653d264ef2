#pragma once
// Which file a conversion reads, beyond its name: its absolute, canonical path and the
// SHA-256 of its bytes (GNU Nettle's), noted in the files lobemap-convert writes into a folder.

#include <string>
#include <string_view>

#include "model/source_note.h"

namespace lobemap::tools {

// The SHA-256 of the bytes, as 64 hexadecimal digits in lower case.
std::string Sha256Hex(std::string_view bytes);

// The identity of the file at `path`, read whole. Throws ToolError (failure) when it cannot be
// read.
SourceIdentity IdentifySource(const std::string& path);

}  // namespace lobemap::tools
