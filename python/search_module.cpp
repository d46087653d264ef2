// Sweeps of spacing and phase, and the design searches of lobemap-calc --find: long work, done
// without the interpreter's lock on the engine's threads, stopped by Ctrl-C.

#include <pybind11/stl.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/array_goals.h"
#include "engine/array_search.h"
#include "engine/array_site_file.h"
#include "engine/call_checks.h"
#include "engine/classic_diagram.h"
#include "engine/design_search.h"
#include "engine/ordered_work.h"
#include "engine/sweep.h"
#include "model/phasor_sum.h"
#include "python/bindings.h"
#include "python/convert.h"
#include "python/long_call.h"

namespace lobemap::python {
namespace {

// The values of a sweep, each checked as a single.
std::vector<float> SweepValues(const py::array_t<double, py::array::forcecast>& given,
                               const char* name) {
  // The check sees the double as given, before the cast: converting a double beyond single's
  // range, such as 1e39, is undefined in C++. Shown puts the given value in the message.
  std::vector<float> values;
  for (py::ssize_t i = 0; i < given.size(); ++i) {
    const double v = given.data()[i];
    engine::CheckSingle(name, v, Shown(py::float_(v)));
    values.push_back(static_cast<float>(v));
  }
  return values;
}

// A search range: None (held or the default), or (low, high).
std::optional<engine::SearchRange> RangeArgument(const py::handle& given, const char* name) {
  if (given.is_none()) return std::nullopt;
  // A str is a sequence too, so 'ab' with its length of 2 would get through without a test of its
  // own. The length is asked last, since len of something that is not a sequence raises an error
  // that does not name the argument.
  if (!py::isinstance<py::sequence>(given) || py::isinstance<py::str>(given) ||
      py::len(given) != 2) {
    throw py::type_error(std::string(name) + " is a range (low, high), not " + Shown(given));
  }
  const py::sequence pair = py::reinterpret_borrow<py::sequence>(given);
  const engine::SearchRange range{FloatArgument(pair[0], name), FloatArgument(pair[1], name)};
  engine::CheckSearchRange(name, range.low, range.high, Shown(given));
  return range;
}

std::vector<engine::DesignGoal> Goals(
    const std::vector<std::pair<std::string, std::string>>& texts) {
  std::vector<engine::DesignGoal> goals;
  for (const auto& [kind, text] : texts) goals.push_back(engine::ParseGoal(kind, text));
  return goals;
}

unsigned Threads(const py::handle& threads) {
  const long asked = threads.cast<long>();
  return engine::ThreadCount("threads", asked, Shown(threads));
}

// CheckTop has to run on the signed value: cast first, -1 would become the largest std::size_t and
// look like a huge request.
std::size_t Top(const py::handle& top) {
  const long n = top.cast<long>();
  engine::CheckTop("top", n, Shown(top));
  return static_cast<std::size_t>(n);
}

}  // namespace

// The three functions share one shape. Arguments are read and checked while the interpreter's lock
// is held; then RunLongCall computes into plain C++ values, touching no Python object; the Python
// results are built once it has returned with the lock held again. When the work fails or is
// interrupted, RunLongCall throws and no partial result is returned.
void BindSearch(py::module_& m) {
  m.def(
      "sweep_classic",
      [](const engine::ClassicDiagram& base,
         const py::array_t<double, py::array::forcecast>& spacings,
         const py::array_t<double, py::array::forcecast>& phases, bool physical,
         const py::handle& threads_given, const py::object& progress) {
        const unsigned threads = Threads(threads_given);
        const engine::SweepArray array{base.run.ant1.field, base.run.ant2.field,
                                       base.run.settings.freq_mhz, base.run.settings.split_step,
                                       physical};
        const std::vector<float> sp = SweepValues(spacings, "spacings");
        const std::vector<float> ph = SweepValues(phases, "phases");
        const auto shape = std::vector<py::ssize_t>{static_cast<py::ssize_t>(sp.size()),
                                                    static_cast<py::ssize_t>(ph.size())};
        // Four flat grids in the order largest level, its azimuth, null level, its azimuth. They
        // get their full size before the threads start, so pieces write to separate elements
        // without a lock and no vector moves its storage meanwhile.
        std::vector<float> out[4];
        for (auto& o : out) o.resize(sp.size() * ph.size());
        RunLongCall(progress, [&](const LongWork& work) {
          // Pieces of at most a few thousand settings, so that a stop is seen soon.
          constexpr std::size_t kPiece = 2048;
          const std::size_t total = sp.size() * ph.size();
          work.planned = total;
          constexpr float kNoLevel = std::numeric_limits<float>::quiet_NaN();
          // Rounds up, so a short last piece counts: 5000 settings give (5000 + 2047) / 2048 = 3
          // pieces, the last from 4096 to 4999. No settings give 0 pieces.
          engine::RunInOrder((total + kPiece - 1) / kPiece, threads,
                             [&](std::size_t piece, std::string&) {
                               work.stop.Check();
                               const std::size_t last = std::min(total, (piece + 1) * kPiece);
                               for (std::size_t at = piece * kPiece; at < last; ++at) {
                                 // The spacing changes slowest: with 3 phases, index 7 is spacing
                                 // 7 / 3 = 2 and phase 7 % 3 = 1. An empty phases array cannot
                                 // divide by zero here, since the total is then 0 and there is no
                                 // piece to run.
                                 const engine::SweepRow row = engine::SweepSetting(
                                     array, sp[at / ph.size()], ph[at % ph.size()]);
                                 // A field without a level becomes NaN, so the grid keeps its
                                 // shape; the azimuth beside it is written regardless.
                                 out[0][at] = row.max_db.value_or(kNoLevel);
                                 out[1][at] = row.max_azimuth;
                                 out[2][at] = row.null_db.value_or(kNoLevel);
                                 out[3][at] = row.null_azimuth;
                               }
                             },
                             [&](const std::string&) {
                               // The min trims the short last piece: for 5000 settings the count
                               // goes 2048, 4096, 5000, not 6144. Load and store are two steps, so
                               // the sum is right only while these calls come one at a time.
                               work.done = std::min(total, work.done + kPiece);
                               work.stop.Check();
                             });
        });
        const auto grid = [&](const std::vector<float>& values) {
          return Float64(values).reshape(shape);
        };
        return Result("Sweep", Float64(sp), Float64(ph), grid(out[0]), grid(out[1]), grid(out[2]),
                      grid(out[3]));
      },
      py::arg("base"), py::arg("spacings"), py::arg("phases"), py::arg("physical") = false,
      py::arg("threads") = 0, py::arg("progress") = py::none());

  m.def(
      "find_classic",
      [](const engine::ClassicDiagram& base, const Pattern& ant2_pattern,
         const std::vector<std::pair<std::string, std::string>>& goal_texts,
         const py::handle& phase, const py::handle& spacing, const py::handle& split,
         const py::handle& azimuth2, bool physical, const py::handle& top_given,
         const py::handle& threads_given, const py::object& progress) {
        const std::vector<engine::DesignGoal> goals = Goals(goal_texts);
        const std::size_t top = Top(top_given);
        const unsigned threads = Threads(threads_given);
        // A value without a range is held at the base run's; the phase is searched over the
        // whole turn unless a range is given.
        const auto range = [](const std::optional<engine::SearchRange>& given, double held) {
          return given ? *given : engine::SearchRange{held, held};
        };
        // The split gets a second check of its own, on a given range only; a split held from the
        // base run is not checked again here.
        const std::optional<engine::SearchRange> split_range = RangeArgument(split, "split");
        if (split_range) engine::CheckSplitRange("split", *split_range, Shown(split));
        engine::DesignArray array;
        array.ant1_field = base.run.ant1.field;
        array.ant2_pattern = ant2_pattern;
        array.freq_mhz = base.run.settings.freq_mhz;
        array.physical = physical;
        array.phase = range(RangeArgument(phase, "phase"), 0);
        if (phase.is_none()) array.phase = engine::SearchRange{0, 360};
        array.spacing = range(RangeArgument(spacing, "spacing"),
                              static_cast<double>(base.run.settings.spacing_deg));
        array.split = range(split_range, static_cast<double>(base.run.settings.split_step));
        array.azimuth2 =
            range(RangeArgument(azimuth2, "az2_range"), static_cast<double>(base.run.azimuth2));
        // Filled by the work and read only after RunLongCall has returned, so it needs no lock.
        engine::DesignOutcome outcome;
        RunLongCall(progress, [&](const LongWork& work) {
          outcome = engine::SearchDesign(
              array, goals, top, threads,
              [&](std::size_t done, std::size_t planned) {
                work.done = done;
                work.planned = planned;
              },
              &work.stop);
        });
        py::list best;
        for (const engine::DesignResult& r : outcome.best) {
          // The report and the levels take the split as a single, so it is narrowed for them,
          // while the Setting below returns r.setting.split as the search left it.
          const float split_step = static_cast<float>(r.setting.split);
          const std::array<std::string, 4> report = engine::ReportLines(
              r.field.max_field, r.field.max_az, r.field.min_field, r.field.min_az, split_step);
          best.append(Result("Setting", static_cast<double>(r.setting.phase2_deg),
                             static_cast<double>(r.setting.spacing_deg), r.setting.split,
                             static_cast<double>(r.setting.azimuth2), r.setting.score,
                             Float64(r.field.result_field),
                             ClassicLevels(r.field.result_field, split_step), ClassicAzimuths(),
                             std::vector<std::string>(report.begin(), report.end()), r.goal_lines));
        }
        return Result("Search", best, outcome.evaluated, outcome.took.count());
      },
      py::arg("base"), py::arg("ant2_pattern"), py::arg("goals"), py::arg("phase"),
      py::arg("spacing"), py::arg("split"), py::arg("az2"), py::arg("physical") = false,
      py::arg("top") = 5, py::arg("threads") = 0, py::arg("progress") = py::none());

  m.def(
      "find_site",
      [](const py::object& path, const std::vector<std::string>& overrides,
         const std::vector<std::pair<std::string, std::string>>& goal_texts,
         const py::handle& elevation_given, const py::handle& top_given,
         const py::handle& threads_given, const py::object& progress, const py::object& mask,
         const py::object& beam_tilt, const py::object& upper_sidelobe, const py::object& null_fill,
         const py::object& max_evals, const py::object& seconds, const py::object& seed) {
        // The plain values are checked first, then the mask file is read, then the goals are
        // judged as a whole, and the site file comes last, so a wrong argument is reported before
        // the site is read.
        engine::ArrayGoals goals;
        goals.horizontal = Goals(goal_texts);
        goals.elevation_deg = FloatArgument(elevation_given, "elevation");
        engine::CheckSingle("elevation", goals.elevation_deg, Shown(elevation_given));
        // None leaves the goal unset, which differs from a goal of 0. Only the type is checked
        // here; the values go to CheckGoals with the rest.
        const auto optional = [](const py::object& given, const char* name) {
          return given.is_none() ? std::nullopt : std::optional<double>(FloatArgument(given, name));
        };
        goals.beam_tilt_deg = optional(beam_tilt, "beam_tilt");
        goals.upper_sidelobe_db = optional(upper_sidelobe, "upper_sidelobe");
        goals.null_fill_pct = optional(null_fill, "null_fill");
        engine::SearchLimits limits;
        limits.keep = Top(top_given);
        if (!max_evals.is_none()) {
          // A number beyond long, such as 10**30, arrives clamped to long's largest value, and
          // Shown keeps the original for the message. The check comes before the cast for the same
          // reason as in Top.
          const long n = IntArgument(max_evals, "max_evals");
          engine::CheckEvaluations("max_evals", n, Shown(max_evals));
          limits.max_evaluations = static_cast<std::size_t>(n);
        }
        if (!seconds.is_none()) {
          limits.seconds = FloatArgument(seconds, "seconds");
          engine::CheckSeconds("seconds", limits.seconds, Shown(seconds));
        }
        // The seed goes through its digits and not through IntArgument, which would clamp
        // 18446744073709551615, the largest 64-bit value, to long's end. The number used is
        // returned in the result.
        limits.seed = engine::SeedOf("seed", IntDigits(seed, "seed"), Shown(seed));
        const unsigned threads = Threads(threads_given);
        // Has to come before CheckGoals, which is given the goals with the mask in place.
        if (!mask.is_none()) goals.mask = engine::ReadMask(PathArgument(mask, "mask"));
        engine::CheckGoals(goals);
        const engine::SiteFile site = engine::ReadSiteFile(PathArgument(path, "site"), overrides);
        // Issued before the search, so the user sees them at its start and not after a long wait.
        Warn(site.warnings);
        engine::ArrayDesignOutcome outcome;
        RunLongCall(progress, [&](const LongWork& work) {
          outcome = engine::SearchArrayDesign(
              site, goals, limits, threads,
              [&](const engine::SearchProgress& p) {
                work.done = p.evaluated;
                work.planned = p.planned;
              },
              &work.stop);
        });
        py::list best;
        for (const engine::ArrayDesignResult& r : outcome.best) {
          py::dict values;
          // The values carry no names of their own: the k-th one belongs to the k-th free key of
          // the site.
          for (std::size_t k = 0; k < site.free.size(); ++k)
            values[py::str(site.free[k].key)] = r.values[k];
          py::list states;
          for (const engine::GoalState& g : r.goals) {
            // A state fills one of two slots and leaves the other None: with bound set the value
            // goes into the third, otherwise the negated value goes into the fourth, so -12.5 is
            // handed over as 12.5.
            states.append(Result("GoalState", g.goal, g.met(),
                                 g.bound ? py::cast(g.value) : py::none(),
                                 g.bound ? py::none() : py::cast(-g.value), g.detail));
          }
          best.append(Result("ArraySetting", r.settings, FiguresObject(r.figures, site.site.unit),
                             r.goal_lines, r.score, values, states, r.all_met()));
        }
        return Result("ArraySearch", best, outcome.evaluated, outcome.took.count(), outcome.budget,
                      outcome.starts, limits.seed, outcome.out_of_time, outcome.out_of_evaluations);
      },
      py::arg("path"), py::arg("overrides"), py::arg("goals"), py::arg("elevation") = 0.0,
      py::arg("top") = 5, py::arg("threads") = 0, py::arg("progress") = py::none(),
      py::arg("mask") = py::none(), py::arg("beam_tilt") = py::none(),
      py::arg("upper_sidelobe") = py::none(), py::arg("null_fill") = py::none(),
      py::arg("max_evals") = py::none(), py::arg("seconds") = py::none(), py::arg("seed") = 1);
}

}  // namespace lobemap::python
