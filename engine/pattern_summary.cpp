#include "engine/pattern_summary.h"

#include "model/array_diagram.h"
#include "model/array_site.h"

namespace lobemap::engine {

PatternSummary SummarisePattern(const AntennaPattern& pattern) {
  // The antenna alone at the origin, facing north, at any frequency (one antenna has no
  // path differences); its figures in the file's own unit.
  ArraySite site;
  site.frequency_mhz = 100;
  site.unit = pattern.unit;
  ArrayAntenna antenna;
  antenna.pattern = pattern;
  site.antennas.push_back(antenna);
  const Array array(site);
  const DiagramFigures h = FiguresOf(HorizontalDiagram(array, 0, 1));
  const DiagramFigures v = FiguresOf(VerticalDiagram(array, 0, 1));
  PatternSummary s;
  s.gain = pattern.gain;
  s.horizontal_beam_width = h.beam_width;
  s.vertical_beam_width = v.beam_width;
  // Vertical angles run 0 ahead, 90 down, 270 up: a maximum past 180 lies above the horizon.
  s.tilt = v.max_angle > 180 ? v.max_angle - 360 : v.max_angle;
  return s;
}

}  // namespace lobemap::engine
