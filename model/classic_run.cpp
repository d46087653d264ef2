/*
 * Carries a two-antenna computation from patterns to a saveable record. LoadClassic fills a
 * ClassicRun with the loaded antennas and their settings, ComputeClassic adds the combined result,
 * and the ResultToSave overloads copy a run or its parts into a SavedResult. The run keeps its
 * inputs beside the result, so the saved header matches the diagram.
 */
#include "model/classic_run.h"

#include "model/orientation.h"

namespace lobemap {

ClassicRun LoadClassic(const Pattern& ant1, const Orientation& orientation1, const Pattern& ant2,
                       float azimuth2, const ArraySettings& settings) {
  ClassicRun run;
  // Limited before loading, so the antenna and any later save share one tilt: 30 degrees becomes
  // 21 in both.
  run.orientation1 = {orientation1.azimuth, LimitTilt(orientation1.tilt_deg)};
  run.ant1 = LoadAntenna1(StartAntenna1(), ant1, run.orientation1);
  run.azimuth2 = azimuth2;
  run.ant2 = LoadAntenna2(StartAntenna2(), ant2, azimuth2);
  run.settings = settings;
  return run;
}

ClassicRun ComputeClassic(const Pattern& ant1, const Orientation& orientation1, const Pattern& ant2,
                          float azimuth2, const ArraySettings& settings) {
  ClassicRun run = LoadClassic(ant1, orientation1, ant2, azimuth2, settings);
  run.result = CombineAntennas(run.ant1.field, run.ant2.field, settings);
  return run;
}

SavedResult ResultToSave(std::string description, const AzimuthArray& field,
                         const std::string& ant1_name, const Orientation& orientation1,
                         const std::string& ant2_name, float azimuth2,
                         const ArraySettings& settings) {
  SavedResult saved;
  saved.description = std::move(description);
  saved.field = field;
  saved.ant1_name = ant1_name;
  saved.azimuth1 = orientation1.azimuth;
  // Copied as given: only a run's orientation has already been through LimitTilt.
  saved.tilt_deg = orientation1.tilt_deg;
  saved.ant2_name = ant2_name;
  saved.azimuth2 = azimuth2;
  saved.spacing_deg = settings.spacing_deg;
  saved.delay_deg = settings.phase1_deg;
  return saved;
}

SavedResult ResultToSave(const ClassicRun& run, const AzimuthArray& field,
                         std::string description) {
  return ResultToSave(std::move(description), field, run.ant1.name, run.orientation1, run.ant2.name,
                      run.azimuth2, run.settings);
}

// Needs a run from ComputeClassic; after LoadClassic alone the result is still empty.
SavedResult ResultToSave(const ClassicRun& run, std::string description) {
  return ResultToSave(run, run.result.sum.result_field, std::move(description));
}

}  // namespace lobemap
