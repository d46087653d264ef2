#include "model/classic_run.h"

#include "model/orientation.h"

namespace lobemap {

ClassicRun LoadClassic(const Pattern& ant1, const Orientation& orientation1, const Pattern& ant2,
                       float azimuth2, const ArraySettings& settings) {
  ClassicRun run;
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

SavedResult ResultToSave(const ClassicRun& run, const AzimuthArray& field,
                         std::string description) {
  SavedResult saved;
  saved.description = std::move(description);
  saved.field = field;
  saved.ant1_name = run.ant1.name;
  saved.azimuth1 = run.orientation1.azimuth;
  saved.tilt_deg = run.orientation1.tilt_deg;
  saved.ant2_name = run.ant2.name;
  saved.azimuth2 = run.azimuth2;
  saved.spacing_deg = run.settings.spacing_deg;
  saved.delay_deg = run.settings.phase1_deg;
  return saved;
}

SavedResult ResultToSave(const ClassicRun& run, std::string description) {
  return ResultToSave(run, run.result.sum.result_field, std::move(description));
}

}  // namespace lobemap
