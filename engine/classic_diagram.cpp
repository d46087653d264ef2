/*
 * Computes the diagram of the chosen view from a loaded run. Each branch fills the field and its
 * extremes in its own way, and the common end turns those extremes into the report.
 */
#include "engine/classic_diagram.h"

#include "engine/physical_model.h"
#include "model/vertical_trace.h"

namespace lobemap::engine {

ClassicDiagram ComputeClassicDiagram(const ClassicRun& loaded, ClassicView view) {
  ClassicDiagram d;
  d.view = view;
  // The run is copied so that the horizontal branch can store its result without touching the
  // caller's; `run` below refers to this copy.
  d.run = loaded;
  const ClassicRun& run = d.run;
  if (view == ClassicView::kPhysical) {
    const CombinedField power =
        ComputePhysicalField(run.ant1.field, run.ant2.field, run.settings.spacing_deg,
                             run.settings.phase2_deg, run.settings.freq_mhz);
    d.field = power.result_field;
    d.extremes = {power.max_field, power.max_az, power.min_field, power.min_az};
  } else if (view == ClassicView::kVertical) {
    // F8: the trace's magnitudes at the even indices; nothing else has been computed yet.
    StoreVerticalDiagram(VerticalTraceField(run.ant1.vert_field, run.ant1.vert_ref), d.field);
    d.step = 2;
    // The search reads the field just stored, so it must follow StoreVerticalDiagram.
    d.extremes = FindVerticalExtremes(d.field);
  } else {
    d.run.result = CombineAntennas(run.ant1.field, run.ant2.field, run.settings);
    const CombinedField& sum = d.run.result.sum;
    d.field = sum.result_field;
    d.extremes = {sum.max_field, sum.max_az, sum.min_field, sum.min_az};
  }
  const Extremes& e = d.extremes;
  d.report = ReportLines(e.max_field, e.max_az, e.min_field, e.min_az, run.settings.split_step);
  return d;
}

}  // namespace lobemap::engine
