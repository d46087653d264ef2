#pragma once
// Whole files for the tools: read at once, and written so that they appear only complete.

#include <string>

namespace lobemap::tools {

// Throws ToolError (failure) naming the file when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// Writes beside the file under a temporary name and renames it into place; on failure nothing
// is left at `path` (an older file there stays as it was). Throws ToolError (failure).
void WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace lobemap::tools
