// Sites of the full-resolution array engine: built from Python objects or read from a site file
// as lobemap-array reads it; their diagrams, grid and gains toward arrays of directions, and the
// site as a pattern file or an SVG polar plot.

#include <pybind11/stl.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/array_gains.h"
#include "engine/array_run.h"
#include "engine/array_site_file.h"
#include "engine/ordered_work.h"
#include "engine/plot_svg.h"
#include "engine/site_ranges.h"
#include "engine/tool_error.h"
#include "model/array_diagram.h"
#include "model/array_msi.h"
#include "model/array_site.h"
#include "model/msi_format.h"
#include "model/msi_writer.h"
#include "model/parallel_blocks.h"
#include "model/radiated_power.h"
#include "model/relative_field.h"
#include "model/vertical_figures.h"
#include "python/bindings.h"
#include "python/convert.h"
#include "python/long_call.h"
#include "python/prepared_array.h"

namespace lobemap::python {
namespace {

// Directions gains_db computes on the caller's thread; more go through a long call.
constexpr std::size_t kQuickDirections = 1024;

// The figures are computed from the diagram itself, so they always match the angles and levels
// beside them. The unit doesn't alter the levels; it goes only to FiguresObject.
py::object DiagramObject(const Diagram& d, GainUnit unit) {
  return Result("Diagram", Float64(d.angles), Float64(d.levels), FiguresObject(FiguresOf(d), unit));
}

// Runs compute on the prepared array inside a long call without progress. RunLongCall's own result
// isn't used, so the diagram comes back through the captured d. The shared pointer from
// PreparedArray is a temporary that lives until the assignment ends, so compute may use the array
// by reference but must not keep it.
template <class Compute>
Diagram LongDiagram(const ArraySite& site, Compute&& compute) {
  Diagram d;
  RunLongCall(py::none(), [&](const LongWork&) { d = compute(*PreparedArray(site)); });
  return d;
}

// The test is on presence, not on value: a figure of 0.0 reaches Python as 0.0, and only a missing
// one becomes None.
py::object OptionalValue(const std::optional<double>& v) {
  return v ? py::cast(*v) : py::none();
}

// The vertical diagram's filing figures.
py::dict VerticalDict(const Diagram& d) {
  // Only beam_tilt is a plain number here; the other five figures are optional, and a diagram
  // without a null or an upper side lobe gives None under a key that is still present. Callers can
  // therefore index every key without checking for it.
  py::dict out;
  const VerticalBeamFigures v = VerticalFiguresOf(d);
  out["beam_tilt"] = v.beam_tilt;
  out["first_null_angle"] = OptionalValue(v.null_angle);
  out["first_null_depth"] = OptionalValue(v.null_depth_db);
  out["null_fill_percent"] = OptionalValue(v.null_fill_percent);
  out["upper_side_lobe_suppression"] = OptionalValue(v.upper_side_lobe_db);
  out["upper_side_lobe_angle"] = OptionalValue(v.upper_side_lobe_angle);
  return out;
}

// ERP or EIRP in dBW of every level (NaN where there is none).
py::array_t<double> RadiatedPowers(const ArraySite& site, const std::vector<double>& levels) {
  // One entry is pushed per level, NaN included, so the result stays aligned index by index with
  // the diagram's angles. Skipping the missing ones would pair later powers with the wrong
  // bearings.
  std::vector<double> dbw;
  dbw.reserve(levels.size());
  for (double level : levels) {
    dbw.push_back(RadiatedPowerDbw(site, level).value_or(std::nan("")));
  }
  return Float64(dbw);
}

// The same spelling goes into the grid CSV's heading, the site's repr and the SVG's unit, so a
// change here shows in all three.
const char* UnitName(GainUnit unit) {
  return unit == GainUnit::kDbi ? "dBi" : "dBd";
}

// A value of Site.csv checked against the range lobemap-array's option has.
void CheckSiteRange(const char* keyword, const char* option, double value) {
  // The option name selects the range and the keyword names the Python argument in the message.
  // They are separate because one keyword can stand for two options: step is checked as
  // --grid-step for a grid and as --step otherwise.
  if (const std::optional<std::string> problem = engine::SiteRangeProblem(option, value)) {
    throw engine::BadCall(std::string(keyword) + ": " + *problem);
  }
}

// The texts of lobemap-array --csv, --vertical-csv, --relative-field and --grid, byte for byte.
std::string SiteCsv(const ArraySite& site, const std::string& kind, double elevation, double step,
                    const std::optional<double>& bearing, bool erp, const py::object& progress) {
  // All arguments are checked before the long call starts, so a bad one fails at once. The kind
  // comes first because the later checks and the final choice of writer take it to be one of the
  // four names.
  const bool grid = kind == "grid";
  if (!grid && kind != "horizontal" && kind != "vertical" && kind != "relative-field") {
    throw engine::BadCall("kind is 'horizontal', 'vertical', 'relative-field' or 'grid', not: " +
                          Shown(py::str(kind)));
  }
  // A bearing is accepted for 'vertical' and also for 'relative-field', since the latter writes
  // both diagrams and so contains a vertical one.
  if (bearing && (grid || kind == "horizontal")) {
    throw engine::BadCall("bearing is the vertical diagram's: kind='" + kind + "' takes none");
  }
  if (erp && (grid || kind == "relative-field")) {
    throw engine::BadCall("erp adds columns to the horizontal and vertical CSVs, not to kind='" +
                          kind + "'");
  }
  // Tested after the kind, so erp=True with 'grid' reports the wrong combination rather than the
  // missing power.
  if (erp && !site.transmitter_power_w) {
    throw engine::BadCall("erp needs the site's transmitter_power_w");
  }
  // Elevation is checked whatever the kind, so an out-of-range value is refused for 'grid' too.
  // The bearing is checked only when given, because None leaves the choice of bearing to the run.
  CheckSiteRange("elevation", "--elevation", elevation);
  CheckSiteRange("step", grid ? "--grid-step" : "--step", step);
  if (bearing) CheckSiteRange("bearing", "--bearing", *bearing);
  std::string text;
  // Only the grid reports progress; for the other kinds the progress argument is replaced by None.
  // The text is built in the captured string and returned once the call has ended.
  RunLongCall(grid ? progress : py::none(), [&](const LongWork& work) {
    if (grid) {
      // The named shared pointer keeps the array alive for the whole grid, as the row callbacks
      // below use it by reference.
      const std::shared_ptr<const Array> prepared = PreparedArray(site);
      const Array& array = *prepared;
      const GridAxes axes = GridAxesOf(step);
      text = engine::GridCsvHeading(axes, UnitName(site.unit));
      // The planned count is set before any row runs, so done is measured against the full number
      // of elevations from the first report on.
      work.planned = axes.elevations.size();
      // The first callback fills one row's text and may run on several cores, so it writes only to
      // its own out. The second appends finished rows to the shared text and counts them; the CSV
      // depends on receiving them in row order.
      engine::RunInOrder(
          axes.elevations.size(), AllCores(),
          [&](std::size_t row, std::string& out) {
            // Checking before each row bounds the delay after a stop request to the rows already
            // being computed.
            work.stop.Check();
            out = engine::GridCsvRow(array, axes, row);
          },
          [&](const std::string& row) {
            text += row;
            ++work.done;
          });
      // This leaves only the lambda; the finished text is still returned by the function below.
      return;
    }
    // ArrayRun takes a site file, so the Python site is wrapped in one whose other fields keep
    // their defaults. It is declared before the run and therefore outlives it.
    engine::SiteFile file;
    file.site = site;
    // The options are filled by position, so their order must follow the engine's struct:
    // elevation, step, bearing, cores, then erp last.
    const engine::ArrayRun run(file, site, {elevation, step, bearing, AllCores(), 0, erp});
    // The last branch needs no test of its own: the grid has returned and unknown kinds were
    // refused above, so only 'relative-field' is left.
    text = kind == "horizontal" ? engine::HorizontalCsv(run)
           : kind == "vertical" ? engine::VerticalCsv(run)
                                : engine::RelativeFieldCsv(run);
  });
  return text;
}

}  // namespace

// Registration order matters, because pybind11 converts default arguments when a method is
// defined. Position must exist before ArrayAntenna, whose default is Vector3{}, and the enums
// before Site. GainUnit isn't registered here but is the default for unit, so its binding has to
// run before this function.
void BindSites(py::module_& m) {
  py::enum_<CombineMethod>(m, "CombineMethod",
                           "How a pattern's two cuts make its gain in any direction.")
      .value("sum", CombineMethod::kSum)
      .value("weighted", CombineMethod::kWeighted);
  py::enum_<SumConvention>(m, "SumConvention")
      .value("physical", SumConvention::kPhysical)
      .value("classic", SumConvention::kClassic);

  py::class_<Vector3>(m, "Position")
      .def(py::init([](double east, double north, double up) {
             return Vector3{east, north, up};
           }),
           py::arg("east") = 0.0, py::arg("north") = 0.0, py::arg("up") = 0.0)
      .def_readwrite("east", &Vector3::east, "metres")
      .def_readwrite("north", &Vector3::north, "metres")
      .def_readwrite("up", &Vector3::up, "metres")
      .def("__repr__",
           [](const Vector3& v) {
             return "Position(east=" + Shown(py::float_(v.east)) +
                    ", north=" + Shown(py::float_(v.north)) + ", up=" + Shown(py::float_(v.up)) +
                    ")";
           })
      .def(py::pickle(
          [](const Vector3& v) { return py::make_tuple(v.east, v.north, v.up); },
          [](const py::tuple& t) {
            // The indices follow the tuple built just above: east, north, up. Reordering one side
            // alone would swap axes without any error, since all three are doubles.
            return Vector3{t[0].cast<double>(), t[1].cast<double>(), t[2].cast<double>()};
          }));

  py::class_<ArrayAntenna>(m, "ArrayAntenna")
      .def(py::init([](AntennaPattern pattern, double bearing, double tilt, Vector3 position,
                       double power, double phase, double loss_db) {
             // Aggregate initialisation goes by field order, and several neighbours are plain
             // doubles, so exchanging bearing and tilt or power and phase would still compile. The
             // pattern is moved because the constructor already owns its copy.
             return ArrayAntenna{
                 std::move(pattern), bearing, tilt, position, power, phase, loss_db};
           }),
           py::arg("pattern"), py::arg("bearing") = 0.0, py::arg("mechanical_tilt") = 0.0,
           py::arg("position") = Vector3{}, py::arg("power") = 1.0, py::arg("phase") = 0.0,
           py::arg("loss_db") = 0.0,
           "bearing: degrees clockwise from north; mechanical_tilt: degrees down; position: "
           "metres from the site's origin; power: a share (normalised over the site); phase: "
           "feed phase in degrees, positive lagging; loss_db: its own feeder loss.")
      .def_readwrite("pattern", &ArrayAntenna::pattern)
      .def_readwrite("bearing", &ArrayAntenna::bearing)
      .def_readwrite("mechanical_tilt", &ArrayAntenna::mechanical_tilt)
      .def_readwrite("position", &ArrayAntenna::position)
      .def_readwrite("power", &ArrayAntenna::power)
      .def_readwrite("phase", &ArrayAntenna::phase)
      .def_readwrite("loss_db", &ArrayAntenna::loss_db)
      .def("__repr__",
           [](const ArrayAntenna& a) {
             return "ArrayAntenna(" + Shown(py::str(a.pattern.name)) +
                    ", bearing=" + Shown(py::float_(a.bearing)) +
                    ", mechanical_tilt=" + Shown(py::float_(a.mechanical_tilt)) +
                    ", position=" + Shown(py::cast(a.position)) +
                    ", power=" + Shown(py::float_(a.power)) +
                    ", phase=" + Shown(py::float_(a.phase)) +
                    ", loss_db=" + Shown(py::float_(a.loss_db)) + ")";
           })
      .def(py::pickle(
          [](const ArrayAntenna& a) {
            // These seven values, their order and the size check in the loader belong together; a
            // new field has to be added to all of them.
            return py::make_tuple(a.pattern, a.bearing, a.mechanical_tilt, a.position, a.power,
                                  a.phase, a.loss_db);
          },
          [](const py::tuple& t) {
            // A tuple of another length is refused before any element is cast, so it gives one
            // clear ValueError.
            if (t.size() != 7) throw py::value_error("not a pickled ArrayAntenna");
            return ArrayAntenna{t[0].cast<AntennaPattern>(), t[1].cast<double>(),
                                t[2].cast<double>(),         t[3].cast<Vector3>(),
                                t[4].cast<double>(),         t[5].cast<double>(),
                                t[6].cast<double>()};
          }));
  py::enum_<Normalisation>(m, "Normalisation", "What the array's levels are relative to.")
      .value("power", Normalisation::kPower)
      .value("none", Normalisation::kNone);

  // The list conversion of pybind11/stl.h copies, so reading site.antennas gives a new Python
  // list. To change an antenna, edit the list and assign it back to the attribute as a whole.
  py::class_<ArraySite>(m, "Site", "A transmitter site of 1 to 32 antennas fed from one source.")
      .def(py::init([](double frequency, std::vector<ArrayAntenna> antennas, CombineMethod method,
                       SumConvention sum, GainUnit unit, Normalisation normalise,
                       std::optional<double> transmitter_power_w, double loss_db) {
             ArraySite site{frequency, std::move(antennas), method, sum, unit,
                            normalise, transmitter_power_w, loss_db};
             // The classic sum overrides the argument: a site built with sum=classic and
             // normalise=power has normalise none. This is done after construction, so the stored
             // attribute shows what applies.
             if (sum == SumConvention::kClassic) site.normalise = Normalisation::kNone;
             return site;
           }),
           py::arg("frequency"), py::arg("antennas"), py::arg("method") = CombineMethod::kWeighted,
           py::arg("sum") = SumConvention::kPhysical, py::arg("unit") = GainUnit::kDbd,
           py::arg("normalise") = Normalisation::kPower,
           py::arg("transmitter_power_w") = py::none(), py::arg("loss_db") = 0.0,
           "frequency in MHz; levels normalised to the radiated power unless normalise is "
           "Normalisation.none (the classic sum never is); transmitter_power_w and loss_db for "
           "erp().")
      .def_static(
          "from_toml",
          [](const py::object& path, const std::vector<std::string>& overrides) {
            engine::SiteFile file = engine::ReadSiteFile(PathArgument(path, "path"), overrides);
            // Only file.site goes back to Python, so the reader's warnings have to be passed on
            // here or they would be lost with the file.
            Warn(file.warnings);
            return file.site;
          },
          py::arg("path"), py::arg("overrides") = std::vector<std::string>{},
          "A site file (str or os.PathLike) as lobemap-array reads it; overrides as its --set "
          "takes them (\"antenna.2.phase=45\").")
      .def_readwrite("frequency", &ArraySite::frequency_mhz, "MHz")
      .def_readwrite("antennas", &ArraySite::antennas)
      .def_readwrite("method", &ArraySite::method)
      .def_readwrite("sum", &ArraySite::sum)
      .def_readwrite("unit", &ArraySite::unit)
      .def_readwrite("normalise", &ArraySite::normalise)
      .def_readwrite("transmitter_power_w", &ArraySite::transmitter_power_w, "W, or None")
      .def_readwrite("loss_db", &ArraySite::loss_db, "dB between the transmitter and the array")
      .def("__repr__",
           [](const ArraySite& s) {
             // The plural depends on the count being exactly one: 1 gives "1 antenna", while 0 or
             // 4 gives "antennas".
             return "Site(" + Shown(py::float_(s.frequency_mhz)) + " MHz, " +
                    std::to_string(s.antennas.size()) + " antenna" +
                    (s.antennas.size() == 1 ? "" : "s") + ", " +
                    (s.method == CombineMethod::kSum ? "sum" : "weighted") + " cuts, " +
                    (s.sum == SumConvention::kClassic ? "classic" : "physical") +
                    " sum, levels in " + UnitName(s.unit) + ")";
           })
      .def(py::pickle(
          [](const ArraySite& s) {
            // The enums are stored as their bound Python objects and the optional power as a
            // number or None, so the loader can cast each element straight back to its field type.
            return py::make_tuple(s.frequency_mhz, s.antennas, s.method, s.sum, s.unit, s.normalise,
                                  s.transmitter_power_w, s.loss_db);
          },
          [](const py::tuple& t) {
            if (t.size() != 8) throw py::value_error("not a pickled Site");
            // This builds the struct directly, without the constructor's rule for the classic sum,
            // so normalise returns exactly as it was saved.
            return ArraySite{t[0].cast<double>(),
                             t[1].cast<std::vector<ArrayAntenna>>(),
                             t[2].cast<CombineMethod>(),
                             t[3].cast<SumConvention>(),
                             t[4].cast<GainUnit>(),
                             t[5].cast<Normalisation>(),
                             t[6].cast<std::optional<double>>(),
                             t[7].cast<double>()};
          }))
      .def(
          "power",
          [](const ArraySite& site) {
            // The pointer must stay in scope while p is read, because p refers to data inside the
            // array.
            const std::shared_ptr<const Array> array = PreparedArray(site);
            const PowerBalance& p = array->power();
            py::dict d;
            d["applied"] = p.applied;
            // The scale is a power ratio, hence 10 and not 20: a scale of 1 gives 0 dB and 0.5
            // gives about -3.01 dB.
            d["scale_db"] = 10 * std::log10(p.scale);
            d["product_mean"] = p.product_mean;
            d["own_mean"] = p.own_mean;
            d["antenna_means"] = p.antenna_means;
            d["grid"] = py::make_tuple(p.elevation_nodes, p.bearing_nodes);
            return d;
          },
          "The sphere means behind the normalisation (power ratios over the site's unit): "
          "applied, scale_db (the shift on the pattern product), product_mean, own_mean "
          "(sum of share x antenna mean), antenna_means, grid (elevation, bearing nodes).")
      .def(
          "erp",
          [](const ArraySite& site, double elevation, double step) {
            // Checked before the diagram is computed; without a transmitter power there is nothing
            // to turn the levels into dBW.
            if (!site.transmitter_power_w) {
              throw py::value_error("the site has no transmitter_power_w");
            }
            const Diagram d = LongDiagram(
                site, [&](const Array& a) { return HorizontalDiagram(a, elevation, step); });
            // Both arrays come from the same diagram and have equal length, with NaN where a level
            // has no power.
            return py::make_tuple(Float64(d.angles), RadiatedPowers(site, d.levels));
          },
          py::arg("elevation") = 0.0, py::arg("step") = 1.0,
          "(bearings, ERP or EIRP in dBW: ERP for a site in dBd, EIRP in dBi; NaN in a null).")
      .def(
          "relative_field",
          [](const ArraySite& site, double elevation, double step) {
            const Diagram d = LongDiagram(
                site, [&](const Array& a) { return HorizontalDiagram(a, elevation, step); });
            // Field ratios follow 20 log10, so a level 20 dB under the maximum becomes 0.1. The
            // rms below is taken over these ratios, while circularity is worked out from the
            // diagram itself.
            const std::vector<double> e = RelativeField(d);
            py::dict figures;
            figures["rms"] = RmsOf(e);
            figures["circularity"] = OptionalValue(Circularity(d));
            return py::make_tuple(Float64(d.angles), Float64(e), figures);
          },
          py::arg("elevation") = 0.0, py::arg("step") = 1.0,
          "(bearings, E/Emax, {rms, circularity in dB or None beyond 10 dB}).")
      .def(
          "gains_db",
          [](const ArraySite& site,
             const py::array_t<double, py::array::c_style | py::array::forcecast>& bearings,
             const py::array_t<double, py::array::c_style | py::array::forcecast>& elevations) {
            // The sizes are total element counts, not shapes. The forcecast and c_style flags give
            // contiguous doubles, converting the input where needed, so both inputs can be walked
            // with plain pointers; the result is flat.
            if (bearings.size() != elevations.size()) {
              throw py::value_error("as many bearings as elevations");
            }
            py::array_t<double> out(bearings.size());
            // The pointers are taken before the long call, so the work inside it touches raw
            // memory and no Python objects. The three arrays stay alive in this frame until the
            // call returns.
            const double* b = bearings.data();
            const double* e = elevations.data();
            double* o = out.mutable_data();
            const auto count = static_cast<std::size_t>(bearings.size());
            const std::shared_ptr<const Array> array = PreparedArray(site);
            // Exactly 1024 directions still take the quick path, as do empty arrays, which give an
            // empty result; 1025 is the first count to start a long call.
            if (count <= kQuickDirections) {
              // A few directions take microseconds: no thread to watch for Ctrl-C.
              engine::GainsDb(*array, b, e, count, o);
            } else {
              // The stop flag is passed into the engine so that a long list can be abandoned
              // partway; the quick path has none and runs to its end.
              RunLongCall(py::none(), [&](const LongWork& work) {
                engine::GainsDb(*array, b, e, count, o, &work.stop);
              });
            }
            return out;
          },
          py::arg("bearings"), py::arg("elevations"),
          "The gain in dB toward each pair of flat arrays of the same size (gain_db broadcasts).")
      .def(
          "horizontal",
          [](const ArraySite& site, double elevation, double step) {
            // The elevation is held fixed and the bearing is swept in steps. The levels are in the
            // site's unit, so that same unit is passed along for the figures.
            return DiagramObject(
                LongDiagram(site,
                            [&](const Array& a) { return HorizontalDiagram(a, elevation, step); }),
                site.unit);
          },
          py::arg("elevation") = 0.0, py::arg("step") = 1.0,
          "Diagram(angles: bearings in degrees, levels in dB of the site's unit, figures) at an "
          "elevation.")
      .def(
          "vertical",
          [](const ArraySite& site, double bearing, double step) {
            // The bearing is held fixed and the angle runs in the vertical plane through it.
            // Unlike csv(), this method has no default bearing, so the caller must choose one.
            return DiagramObject(
                LongDiagram(site,
                            [&](const Array& a) { return VerticalDiagram(a, bearing, step); }),
                site.unit);
          },
          py::arg("bearing"), py::arg("step") = 1.0,
          "Diagram(angles: 0 the horizon ahead, 90 down, 180 behind; levels in dB; figures).")
      .def(
          "vertical_figures",
          [](const ArraySite& site, double bearing, double step) {
            // Takes the same diagram as vertical() with the same arguments but returns only the
            // figures, so the two agree for equal bearing and step.
            return VerticalDict(LongDiagram(
                site, [&](const Array& a) { return VerticalDiagram(a, bearing, step); }));
          },
          py::arg("bearing"), py::arg("step") = 1.0,
          "The vertical diagram's filing figures: beam_tilt (degrees, positive down), "
          "first_null_angle, first_null_depth (dB), null_fill_percent, "
          "upper_side_lobe_suppression (dB) and upper_side_lobe_angle; None where there is none.")
      .def(
          "grid",
          [](const ArraySite& site, double step, const py::object& progress) {
            // Declared outside the lambda so that the result outlives the long call; the NumPy
            // array is created only after that call has returned.
            Grid g;
            RunLongCall(progress, [&](const LongWork& work) {
              const std::shared_ptr<const Array> prepared = PreparedArray(site);
              const Array& array = *prepared;
              // The extra one counts both ends of the range from -90 to 90: a step of 1 plans 181
              // rows and a step of 2.5 plans 73.
              work.planned = static_cast<std::size_t>(180.0 / step) + 1;
              // The callback does the bookkeeping while the grid is computed: it first looks for a
              // stop request, then counts one more unit towards planned.
              g = AzimuthElevationGrid(array, step, AllCores(), [&] {
                work.stop.Check();
                ++work.done;
              });
            });
            // Elevation is the first axis and bearing the second, so levels[i, j] belongs to
            // elevations[i] and bearings[j].
            py::array_t<double> levels(
                std::vector<py::ssize_t>{static_cast<py::ssize_t>(g.elevations.size()),
                                         static_cast<py::ssize_t>(g.bearings.size())});
            double* out = levels.mutable_data();
            // The array is in C order, so rows can be copied end to end: std::copy returns the
            // position after the last value, where the next row starts. Each row must hold exactly
            // as many levels as there are bearings, or later rows would shift.
            for (const std::vector<double>& row : g.levels)
              out = std::copy(row.begin(), row.end(), out);
            return Result("Grid", Float64(g.bearings), Float64(g.elevations), levels);
          },
          py::arg("step") = 1.0, py::arg("progress") = py::none(),
          "Grid(bearings, elevations -90 to 90, levels[elevation, bearing] in dB).")
      .def(
          "msi",
          [](const ArraySite& site, const std::string& name) {
            // The temporary shared pointer lasts until the whole expression has been evaluated, so
            // the array is valid throughout the conversion. This runs directly on the calling
            // thread, without a long call or progress.
            return FormatMsi(ArrayAsMsi(*PreparedArray(site), name));
          },
          py::arg("name") = "site",
          "The site as one antenna in a .msi pattern file's text, as lobemap-array --msi writes "
          "it: HORIZONTAL 360 and VERTICAL 360 through the main direction over the whole sphere.")
      .def("csv", &SiteCsv, py::arg("kind") = "horizontal", py::arg("elevation") = 0.0,
           py::arg("step") = 1.0, py::arg("bearing") = py::none(), py::arg("erp") = false,
           py::arg("progress") = py::none(),
           "A diagram as the CSV text lobemap-array writes, byte for byte: kind 'horizontal' "
           "(--csv: bearing_deg,level at `elevation`), 'vertical' (--vertical-csv: angle_deg,level "
           "at `bearing`, by default the horizontal maximum's), 'relative-field' "
           "(--relative-field: both diagrams as E/Emax) or 'grid' (--grid: every bearing x "
           "elevation at `step`, the --grid-step; progress(done, planned) counts its rows). "
           "Levels in the site's unit, cells empty where a level has no finite value; erp=True "
           "adds ERP (dBd) or EIRP (dBi) in dBW and kW columns (--erp).")
      .def(
          "svg",
          [](const ArraySite& site, const py::object& diagram, bool vertical, bool classic,
             const std::vector<std::string>& caption, double range_db) {
            Diagram d;
            // Any object with angles and levels that convert to lists of numbers will do, not just
            // a Diagram. The casts copy the values, so plotting leaves the caller's object
            // untouched.
            d.angles = diagram.attr("angles").cast<std::vector<double>>();
            d.levels = diagram.attr("levels").cast<std::vector<double>>();
            // The plot pairs angles and levels by index, so unequal lengths are refused, as are
            // diagrams of fewer than two points.
            if (d.angles.size() != d.levels.size() || d.angles.size() < 2) {
              throw py::value_error("diagram needs as many levels as angles, two or more");
            }
            d.step = d.angles[1] - d.angles[0];
            engine::PlotInput plot;
            plot.kind = vertical ? engine::PlotKind::kVerticalPolar : engine::PlotKind::kHorizontal;
            plot.angles = d.angles;
            plot.levels = d.levels;
            // The unit label comes from the site, not from the diagram, so the diagram should be
            // one computed from this site.
            plot.unit = UnitName(site.unit);
            // The classic orientation concerns the compass plot only; with vertical=True the
            // classic argument has no effect.
            plot.classic_orientation = classic && !vertical;
            plot.range_db = range_db;
            // The first caption entry becomes the heading and the rest the lines below it:
            // ["Mast", "98 MHz", "2 antennas"] gives the heading "Mast" and two lines. The test is
            // needed because front() and begin() + 1 are not valid on an empty list; the title
            // then keeps its defaults.
            if (!caption.empty()) {
              plot.title.heading = caption.front();
              plot.title.lines.assign(caption.begin() + 1, caption.end());
            }
            return engine::PlotSvg(plot);
          },
          py::arg("diagram"), py::arg("vertical") = false, py::arg("classic") = false,
          py::arg("caption") = std::vector<std::string>{}, py::arg("range_db") = 40.0,
          "A diagram of this site (from horizontal() or vertical(vertical=True)) as the SVG polar "
          "plot lobemap-array --svg draws: compass convention, or the classic screen's with "
          "classic=True.");
}

}  // namespace lobemap::python
