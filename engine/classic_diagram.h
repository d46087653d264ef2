#pragma once
// One diagram of the classic program's antennas, as every front door computes it: the combined
// horizontal diagram (F2), the same with the physical model, or antenna 1's vertical diagram
// (F8), each with its extremes and the panel's report.

#include <array>
#include <string>

#include "engine/diagram_report.h"
#include "model/classic_run.h"

namespace lobemap::engine {

enum class ClassicView { kHorizontal, kPhysical, kVertical };

struct ClassicDiagram {
  ClassicView view = ClassicView::kHorizontal;
  ClassicRun run;  // run.result holds the sum for kHorizontal only
  AzimuthArray field{};
  int step = 1;  // the vertical diagram fills the even indices
  Extremes extremes;
  std::array<std::string, 4> report;  // UTF-8
};

// Raises the program's error (ProgramError) as the sum does.
ClassicDiagram ComputeClassicDiagram(const ClassicRun& loaded, ClassicView view);

}  // namespace lobemap::engine
