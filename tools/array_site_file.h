#pragma once
// A site for the array engine written in TOML: the frequency, one [[antenna]] table per antenna
// and a few settings, each value checked where it is read. Overrides from the command line
// ("antenna.2.phase=45") go into the document before it is read, so they are checked alike.

#include <string>
#include <vector>

#include "model/array_site.h"

namespace lobemap::tools {

struct SiteFile {
  std::string name;  // the site's `name`, or the file's name without its folder
  ArraySite site;
};

// Reads and checks the whole site; the antenna patterns are loaded, relative to the site file's
// folder (or, when an override names them, to the current one). Throws ToolError: failure
// (status 1) for a file that cannot be read, bad input (status 2) with "FILE:LINE: KEY: what is
// wrong" (an override names itself in place of the file and line).
SiteFile ReadSiteFile(const std::string& path, const std::vector<std::string>& overrides);

}  // namespace lobemap::tools
