#pragma once
// A site's diagrams as the plot writer draws them: the samples, and a title block with the
// site's name, its antennas (file, name, gain, bearing, tilt, power and phase), the frequency,
// the method and the sum.

#include <string>

#include "engine/array_site_file.h"
#include "engine/plot_svg.h"
#include "model/array_diagram.h"

namespace lobemap::engine {

// `heading`: the description, or (empty) the site's name; `what`: the line saying which
// diagram this is.
PlotInput SitePlotInput(const SiteFile& file, const Diagram& diagram, PlotKind kind,
                        const std::string& heading, const std::string& what);

}  // namespace lobemap::engine
