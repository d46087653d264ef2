// The compiled part of the Python module: the model's functions with numpy arrays for their
// figures. No arithmetic here: every number comes from model/.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/array_pattern_file.h"
#include "engine/array_search.h"
#include "engine/array_site_file.h"
#include "engine/design_search.h"
#include "engine/ordered_work.h"
#include "engine/pattern_convert.h"
#include "engine/sweep.h"
#include "engine/tool_error.h"
#include "model/antenna_pattern.h"
#include "model/array_diagram.h"
#include "model/array_pattern.h"
#include "model/array_result.h"
#include "model/array_site.h"
#include "model/classic_run.h"
#include "model/msi_format.h"
#include "model/phasor_sum.h"
#include "model/program_error.h"
#include "model/saved_result.h"

namespace py = pybind11;

namespace lobemap {
namespace {

py::array_t<float> ToArray(const std::vector<float>& values) {
  py::array_t<float> out(static_cast<py::ssize_t>(values.size()));
  std::copy(values.begin(), values.end(), out.mutable_data());
  return out;
}

// The angles and the attenuations of one block of a planning-tool pattern.
py::tuple BlockArrays(const std::vector<PatternSample>& block) {
  std::vector<float> angles, values;
  for (const PatternSample& s : block) {
    angles.push_back(s.angle);
    values.push_back(s.value);
  }
  return py::make_tuple(ToArray(angles), ToArray(values));
}

template <std::size_t N>
py::array_t<float> FloatArray(const std::array<float, N>& values) {
  py::array_t<float> out(static_cast<py::ssize_t>(N));
  std::copy(values.begin(), values.end(), out.mutable_data());
  return out;
}

// The level of every index in dB with the split, NaN where a field value has no level (0).
py::array_t<float> Levels(const AzimuthArray& field, float split_step) {
  py::array_t<float> out(static_cast<py::ssize_t>(field.size()));
  float* data = out.mutable_data();
  for (std::size_t i = 0; i < field.size(); ++i) {
    const std::optional<float> level = LevelDb(field[i], split_step);
    data[i] = level ? *level : std::numeric_limits<float>::quiet_NaN();
  }
  return out;
}

py::array_t<double> DoubleArray(const std::vector<double>& values) {
  py::array_t<double> out(static_cast<py::ssize_t>(values.size()));
  std::copy(values.begin(), values.end(), out.mutable_data());
  return out;
}

py::tuple CutArrays(const PatternCut& cut) {
  std::vector<double> angles, values;
  for (const CutSample& s : cut.samples()) {
    angles.push_back(s.angle);
    values.push_back(s.attenuation);
  }
  return py::make_tuple(DoubleArray(angles), DoubleArray(values));
}

PatternCut CutFrom(py::array_t<double> angles, py::array_t<double> attenuations) {
  if (angles.size() != attenuations.size()) {
    throw std::invalid_argument("a cut needs as many attenuations as angles");
  }
  std::vector<CutSample> samples;
  for (py::ssize_t i = 0; i < angles.size(); ++i) {
    samples.push_back({angles.at(i), attenuations.at(i)});
  }
  return PatternCut(std::move(samples));
}

py::dict FiguresDict(const DiagramFigures& f) {
  py::dict d;
  d["max_level"] = f.max_level;
  d["max_angle"] = f.max_angle;
  d["null_level"] = f.null_level;
  d["null_angle"] = f.null_angle;
  d["beam_width"] = f.beam_width ? py::cast(*f.beam_width) : py::none();
  d["front_to_back"] = f.front_to_back;
  return d;
}

// A reader's warnings as Python warnings (UserWarning), so that a filter can raise them.
void Warn(const std::vector<std::string>& warnings) {
  for (const std::string& w : warnings) {
    if (PyErr_WarnEx(PyExc_UserWarning, w.c_str(), 1) != 0) throw py::error_already_set();
  }
}

py::bytes Bytes(const std::string& s) {
  return py::bytes(s.data(), s.size());
}

bool SameCut(const PatternCut& a, const PatternCut& b) {
  return &a.samples() == &b.samples();  // copies of a cut share its samples
}

bool SameSite(const ArraySite& a, const ArraySite& b) {
  if (a.frequency_mhz != b.frequency_mhz || a.method != b.method || a.sum != b.sum ||
      a.unit != b.unit || a.antennas.size() != b.antennas.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.antennas.size(); ++i) {
    const ArrayAntenna& x = a.antennas[i];
    const ArrayAntenna& y = b.antennas[i];
    if (x.bearing != y.bearing || x.mechanical_tilt != y.mechanical_tilt ||
        x.position.east != y.position.east || x.position.north != y.position.north ||
        x.position.up != y.position.up || x.power != y.power || x.phase != y.phase ||
        x.pattern.gain != y.pattern.gain || x.pattern.unit != y.pattern.unit ||
        !SameCut(x.pattern.horizontal, y.pattern.horizontal) ||
        !SameCut(x.pattern.vertical, y.pattern.vertical)) {
      return false;
    }
  }
  return true;
}

// The array of a site prepared once and kept (one a thread) while the site's values stay the
// same, so that gain_db asked direction by direction does not prepare every antenna each time.
const Array& PreparedArray(const ArraySite& site) {
  thread_local std::optional<Array> kept;
  if (!kept || !SameSite(kept->site(), site)) kept.emplace(site);
  return *kept;
}

}  // namespace
}  // namespace lobemap

PYBIND11_MODULE(_lobemap, m) {
  using namespace lobemap;
  m.doc() = "lobemap's engines: antenna patterns, the classic two-antenna array and more.";

  static py::exception<ProgramError> program_error(m, "ProgramError", PyExc_RuntimeError);
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const ProgramError& e) {
      // An instance that carries the number, raised as it is.
      const int number = static_cast<int>(e.number());
      const std::string message =
          engine::ErrorMeaning(number) + " (error " + std::to_string(number) + ")";
      py::object error = py::handle(program_error.ptr())(py::str(message));
      error.attr("number") = number;
      PyErr_SetObject(program_error.ptr(), error.ptr());
    } catch (const MsiError& e) {
      PyErr_SetString(PyExc_ValueError, e.what());
    } catch (const ArraySiteError& e) {
      PyErr_SetString(PyExc_ValueError, e.what());
    } catch (const engine::ToolError& e) {
      // A file that cannot be read (status 1) or holds what it must not (2).
      PyErr_SetString(e.status() == 1 ? PyExc_OSError : PyExc_ValueError, e.what());
    }
  });

  py::enum_<GainUnit>(m, "GainUnit").value("dBd", GainUnit::kDbd).value("dBi", GainUnit::kDbi);

  py::class_<MsiPattern>(m, "MsiPattern", "A pattern in the planning tools' text format.")
      .def_readonly("name", &MsiPattern::name)
      .def_readonly("make", &MsiPattern::make)
      .def_readonly("frequency", &MsiPattern::frequency)
      .def_readonly("gain", &MsiPattern::gain, "The maximum gain, in gain_unit.")
      .def_readonly("gain_unit", &MsiPattern::gain_unit)
      .def_property_readonly(
          "horizontal", [](const MsiPattern& p) { return BlockArrays(p.horizontal); },
          "(angles in degrees clockwise from the main direction, attenuations in dB)")
      .def_property_readonly(
          "vertical", [](const MsiPattern& p) { return BlockArrays(p.vertical); },
          "(angles in degrees, 0 the horizon and 90 straight down, attenuations in dB)");

  py::enum_<PatternParts>(m, "PatternParts")
      .value("horizontal", PatternParts::kHorizontal)
      .value("horizontal_and_vertical", PatternParts::kHorizontalAndVertical);

  py::class_<Pattern>(m, "AntennaFile", "An antenna file as the program reads it.")
      .def_property_readonly(
          "name",
          [](const Pattern& p) -> py::object {
            if (!p.name) return py::none();
            return py::bytes(*p.name).attr("decode")("cp437");
          },
          "The name line (None for an empty file).")
      .def_property_readonly(
          "horizontal",
          [](const Pattern& p) {
            py::array_t<float> out(static_cast<py::ssize_t>(p.horizontal.size()));
            std::copy(p.horizontal.begin(), p.horizontal.end(), out.mutable_data());
            return out;
          },
          "The field values of the horizontal figures at 0, 10, ... degrees (10 is 0 dB).")
      .def_property_readonly(
          "vertical",
          [](const Pattern& p) -> py::object {
            if (!p.vertical) return py::none();
            return FloatArray(*p.vertical);
          },
          "The 45 vertical figures in dB from 21 degrees above to 23 below the axis, or None.");

  m.def(
      "read_antenna_pattern",
      [](py::bytes data, PatternParts parts) { return ReadPattern(std::string_view(data), parts); },
      py::arg("data"), py::arg("parts") = PatternParts::kHorizontalAndVertical,
      "Reads an antenna file's bytes as the program does; ProgramError carries its number.");

  py::class_<ArraySettings>(m, "ArraySettings")
      .def(py::init([](float spacing, float phase1, float phase2, float freq, float split) {
             return ArraySettings{spacing, phase1, phase2, freq, split};
           }),
           py::arg("spacing") = StartSettings().spacing_deg, py::arg("phase1") = 0.0f,
           py::arg("phase2") = 0.0f, py::arg("freq") = StartSettings().freq_mhz,
           py::arg("split") = 1.0f)
      .def_readwrite("spacing", &ArraySettings::spacing_deg, "degrees of the wavelength")
      .def_readwrite("phase1", &ArraySettings::phase1_deg, "antenna 1's feed phase, degrees")
      .def_readwrite("phase2", &ArraySettings::phase2_deg, "antenna 2's feed phase, degrees")
      .def_readwrite("freq", &ArraySettings::freq_mhz, "MHz")
      .def_readwrite("split", &ArraySettings::split_step, "power split step 1 to 4");

  py::class_<ClassicRun>(m, "ClassicRun", "The classic program's combined diagram.")
      .def_property_readonly(
          "field", [](const ClassicRun& r) { return FloatArray(r.result.sum.result_field); },
          "The 361 combined field values, index i at reported azimuth 360 - i.")
      .def_property_readonly(
          "levels",
          [](const ClassicRun& r) {
            return Levels(r.result.sum.result_field, r.settings.split_step);
          },
          "The level of every index in dB with the split (NaN where there is none).")
      .def_property_readonly("max_field",
                             [](const ClassicRun& r) { return r.result.sum.max_field; })
      .def_property_readonly("max_index",
                             [](const ClassicRun& r) { return int(r.result.sum.max_az); })
      .def_property_readonly("null_field",
                             [](const ClassicRun& r) { return r.result.sum.min_field; })
      .def_property_readonly("null_index",
                             [](const ClassicRun& r) { return int(r.result.sum.min_az); })
      .def_property_readonly(
          "report",
          [](const ClassicRun& r) {
            py::list lines;
            for (const std::string& line : r.result.report) {
              lines.append(py::bytes(line).attr("decode")("cp437"));
            }
            return lines;
          },
          "The panel's four report lines.")
      .def(
          "saved_bytes",
          [](const ClassicRun& r, py::bytes description) {
            return Bytes(SavedResultBytes(ResultToSave(r, std::string(description))));
          },
          py::arg("description"),
          "The antenna file that F6 saves for this diagram, description in code page 437.");

  m.def(
      "compute_classic",
      [](const Pattern& ant1, float az1, float tilt, const Pattern& ant2, float az2,
         const ArraySettings& settings) {
        return ComputeClassic(ant1, Orientation{az1, tilt}, ant2, az2, settings);
      },
      py::arg("ant1"), py::arg("az1"), py::arg("tilt"), py::arg("ant2"), py::arg("az2"),
      py::arg("settings"));

  // The full-resolution array engine.
  py::enum_<CombineMethod>(m, "CombineMethod",
                           "How a pattern's two cuts make its gain in any direction.")
      .value("sum", CombineMethod::kSum)
      .value("weighted", CombineMethod::kWeighted);
  py::enum_<SumConvention>(m, "SumConvention")
      .value("physical", SumConvention::kPhysical)
      .value("classic", SumConvention::kClassic);

  py::class_<AntennaPattern>(m, "ArrayPattern",
                             "An antenna's gain and its two cuts, each at its own resolution.")
      .def(py::init([](std::string name, double gain, GainUnit unit, py::array_t<double> h_angles,
                       py::array_t<double> h_att, py::array_t<double> v_angles,
                       py::array_t<double> v_att) {
             AntennaPattern p;
             p.name = std::move(name);
             p.gain = gain;
             p.unit = unit;
             p.horizontal = CutFrom(h_angles, h_att);
             p.vertical = CutFrom(v_angles, v_att);
             return p;
           }),
           py::arg("name"), py::arg("gain"), py::arg("unit"), py::arg("horizontal_angles"),
           py::arg("horizontal_attenuations"), py::arg("vertical_angles") = py::array_t<double>(0),
           py::arg("vertical_attenuations") = py::array_t<double>(0),
           "Cuts as angles in degrees (horizontal clockwise from the main direction; vertical 0 "
           "the horizon, 90 down) and attenuations in dB below GAIN.")
      .def_readonly("name", &AntennaPattern::name)
      .def_readonly("gain", &AntennaPattern::gain, "the maximum, in unit")
      .def_readonly("unit", &AntennaPattern::unit)
      .def_property_readonly(
          "horizontal", [](const AntennaPattern& p) { return CutArrays(p.horizontal); },
          "(angles in degrees, attenuations in dB)")
      .def_property_readonly(
          "vertical", [](const AntennaPattern& p) { return CutArrays(p.vertical); },
          "(angles in degrees, attenuations in dB)");

  m.def(
      "load_pattern",
      [](const std::string& path, GainUnit unit) {
        std::vector<std::string> warnings;
        AntennaPattern pattern = engine::LoadPatternFile(path, unit, std::nullopt, warnings);
        Warn(warnings);
        return pattern;
      },
      py::arg("path"), py::arg("unit") = GainUnit::kDbd,
      "A .msi, .pln or .ANT file at its own resolution, as lobemap-array reads it (its warnings "
      "as UserWarning); `unit` is "
      "the unit of an antenna file that notes none.");

  py::class_<Vector3>(m, "Position")
      .def(py::init([](double east, double north, double up) {
             return Vector3{east, north, up};
           }),
           py::arg("east") = 0.0, py::arg("north") = 0.0, py::arg("up") = 0.0)
      .def_readwrite("east", &Vector3::east, "metres")
      .def_readwrite("north", &Vector3::north, "metres")
      .def_readwrite("up", &Vector3::up, "metres");

  py::class_<ArrayAntenna>(m, "ArrayAntenna")
      .def(py::init([](AntennaPattern pattern, double bearing, double tilt, Vector3 position,
                       double power, double phase) {
             return ArrayAntenna{std::move(pattern), bearing, tilt, position, power, phase};
           }),
           py::arg("pattern"), py::arg("bearing") = 0.0, py::arg("mechanical_tilt") = 0.0,
           py::arg("position") = Vector3{}, py::arg("power") = 1.0, py::arg("phase") = 0.0,
           "bearing: degrees clockwise from north; mechanical_tilt: degrees down; position: "
           "metres from the site's origin; power: a share (normalised over the site); phase: "
           "feed phase in degrees, positive lagging.")
      .def_readwrite("pattern", &ArrayAntenna::pattern)
      .def_readwrite("bearing", &ArrayAntenna::bearing)
      .def_readwrite("mechanical_tilt", &ArrayAntenna::mechanical_tilt)
      .def_readwrite("position", &ArrayAntenna::position)
      .def_readwrite("power", &ArrayAntenna::power)
      .def_readwrite("phase", &ArrayAntenna::phase);

  py::class_<ArraySite>(m, "Site", "A transmitter site of 1 to 32 antennas fed from one source.")
      .def(py::init([](double frequency, std::vector<ArrayAntenna> antennas, CombineMethod method,
                       SumConvention sum, GainUnit unit) {
             return ArraySite{frequency, std::move(antennas), method, sum, unit};
           }),
           py::arg("frequency"), py::arg("antennas"), py::arg("method") = CombineMethod::kWeighted,
           py::arg("sum") = SumConvention::kPhysical, py::arg("unit") = GainUnit::kDbd,
           "frequency in MHz.")
      .def_static(
          "from_toml",
          [](const std::string& path, const std::vector<std::string>& overrides) {
            engine::SiteFile file = engine::ReadSiteFile(path, overrides);
            Warn(file.warnings);
            return file.site;
          },
          py::arg("path"), py::arg("overrides") = std::vector<std::string>{},
          "A site file as lobemap-array reads it; overrides as its --set takes them "
          "(\"antenna.2.phase=45\").")
      .def_readwrite("frequency", &ArraySite::frequency_mhz, "MHz")
      .def_readwrite("antennas", &ArraySite::antennas)
      .def_readwrite("method", &ArraySite::method)
      .def_readwrite("sum", &ArraySite::sum)
      .def_readwrite("unit", &ArraySite::unit)
      .def(
          "gain_db",
          [](const ArraySite& site, double bearing, double elevation) {
            return PreparedArray(site).GainDb(bearing, elevation);
          },
          py::arg("bearing"), py::arg("elevation") = 0.0,
          "The array's gain in dB of the site's unit towards a bearing and an elevation.")
      .def(
          "gain_db",
          [](const ArraySite& site, py::array_t<double, py::array::forcecast> bearings,
             py::array_t<double, py::array::forcecast> elevations) {
            py::buffer_info b = bearings.request();
            py::buffer_info e = elevations.request();
            if (b.size != e.size && e.size != 1) {
              throw py::value_error("gain_db: bearings and elevations differ in size");
            }
            py::array_t<double> levels(b.shape);
            const auto n = static_cast<std::size_t>(b.size);
            const std::vector<double> bearing(bearings.data(), bearings.data() + n);
            const std::vector<double> elevation =
                e.size == 1 ? std::vector<double>(n, *elevations.data())
                            : std::vector<double>(elevations.data(), elevations.data() + n);
            const Array& array = PreparedArray(site);
            {
              py::gil_scoped_release unlocked;
              array.GainsDb(bearing, elevation, std::span<double>(levels.mutable_data(), n));
            }
            return levels;
          },
          py::arg("bearings"), py::arg("elevations"),
          "The same for arrays of directions (elevations one value or one per bearing), each "
          "antenna over many directions at once in the vector unit: each level the single "
          "call's but for its last digits (within 1e-7 dB away from nulls).")
      .def(
          "horizontal",
          [](const ArraySite& site, double elevation, double step) {
            const Diagram d = HorizontalDiagram(Array(site), elevation, step);
            return py::make_tuple(DoubleArray(d.angles), DoubleArray(d.levels),
                                  FiguresDict(FiguresOf(d)));
          },
          py::arg("elevation") = 0.0, py::arg("step") = 1.0,
          "(bearings in degrees, levels in dB of the site's unit, figures) at an elevation.")
      .def(
          "vertical",
          [](const ArraySite& site, double bearing, double step) {
            const Diagram d = VerticalDiagram(Array(site), bearing, step);
            return py::make_tuple(DoubleArray(d.angles), DoubleArray(d.levels),
                                  FiguresDict(FiguresOf(d)));
          },
          py::arg("bearing"), py::arg("step") = 1.0,
          "(angles: 0 the horizon ahead, 90 down, 180 behind; levels in dB; figures).")
      .def(
          "grid",
          [](const ArraySite& site, double step) {
            const Grid g = AzimuthElevationGrid(Array(site), step);
            py::array_t<double> levels({g.elevations.size(), g.bearings.size()});
            auto view = levels.mutable_unchecked<2>();
            for (std::size_t e = 0; e < g.elevations.size(); ++e) {
              for (std::size_t b = 0; b < g.bearings.size(); ++b) {
                view(static_cast<py::ssize_t>(e), static_cast<py::ssize_t>(b)) = g.levels[e][b];
              }
            }
            return py::make_tuple(DoubleArray(g.bearings), DoubleArray(g.elevations), levels);
          },
          py::arg("step") = 1.0,
          "(bearings, elevations -90 to 90, levels[elevation, bearing] in dB).");

  m.def(
      "sweep_classic",
      [](const ClassicRun& base,
         py::array_t<float, py::array::c_style | py::array::forcecast> spacings,
         py::array_t<float, py::array::c_style | py::array::forcecast> phases, bool physical,
         unsigned threads) {
        const engine::SweepArray array{base.ant1.field, base.ant2.field, base.settings.freq_mhz,
                                       base.settings.split_step, physical};
        const std::vector<float> sp(spacings.data(), spacings.data() + spacings.size());
        const std::vector<float> ph(phases.data(), phases.data() + phases.size());
        const auto shape = std::vector<py::ssize_t>{static_cast<py::ssize_t>(sp.size()),
                                                    static_cast<py::ssize_t>(ph.size())};
        py::array_t<float> max_db(shape), max_az(shape), null_db(shape), null_az(shape);
        float* out[4] = {max_db.mutable_data(), max_az.mutable_data(), null_db.mutable_data(),
                         null_az.mutable_data()};
        {
          // The settings are independent: one piece per spacing on the sweep's pool of
          // threads, without the interpreter's lock.
          py::gil_scoped_release release;
          constexpr float kNoLevel = std::numeric_limits<float>::quiet_NaN();
          engine::RunInOrder(
              sp.size(), threads == 0 ? engine::AllCores() : threads,
              [&](std::size_t k, std::string&) {
                for (std::size_t j = 0; j < ph.size(); ++j) {
                  const engine::SweepRow row = engine::SweepSetting(array, sp[k], ph[j]);
                  const std::size_t at = k * ph.size() + j;
                  out[0][at] = row.max_db.value_or(kNoLevel);
                  out[1][at] = row.max_azimuth;
                  out[2][at] = row.null_db.value_or(kNoLevel);
                  out[3][at] = row.null_azimuth;
                }
              },
              [](const std::string&) {});
        }
        py::dict result;
        result["max_db"] = max_db;
        result["max_azimuth"] = max_az;
        result["null_db"] = null_db;
        result["null_azimuth"] = null_az;
        return result;
      },
      py::arg("base"), py::arg("spacings"), py::arg("phases"), py::arg("physical") = false,
      py::arg("threads") = 0u);

  m.def(
      "find_classic",
      [](const ClassicRun& base, const Pattern& ant2_pattern,
         const std::vector<std::pair<std::string, std::string>>& goal_texts,
         std::optional<std::pair<double, double>> phase,
         std::optional<std::pair<double, double>> spacing,
         std::optional<std::pair<double, double>> split,
         std::optional<std::pair<double, double>> azimuth2, bool physical, std::size_t top,
         unsigned threads) {
        std::vector<engine::DesignGoal> goals;
        for (const auto& [kind, text] : goal_texts) goals.push_back(engine::ParseGoal(kind, text));
        // A value without a range is held at the base run's; the phase is searched over the
        // whole turn unless a range is given.
        const auto range = [](const std::optional<std::pair<double, double>>& given, double held) {
          return given ? engine::SearchRange{given->first, given->second}
                       : engine::SearchRange{held, held};
        };
        engine::DesignArray array;
        array.ant1_field = base.ant1.field;
        array.ant2_pattern = ant2_pattern;
        array.freq_mhz = base.settings.freq_mhz;
        array.physical = physical;
        array.phase =
            phase ? engine::SearchRange{phase->first, phase->second} : engine::SearchRange{0, 360};
        array.spacing = range(spacing, static_cast<double>(base.settings.spacing_deg));
        array.split = range(split, static_cast<double>(base.settings.split_step));
        array.azimuth2 = range(azimuth2, static_cast<double>(base.azimuth2));
        engine::DesignOutcome outcome;
        {
          py::gil_scoped_release release;
          outcome =
              engine::SearchDesign(array, goals, top, threads == 0 ? engine::AllCores() : threads,
                                   [](std::size_t, std::size_t) {});
        }
        py::list best;
        for (const engine::DesignResult& r : outcome.best) {
          py::dict d;
          d["phase"] = r.setting.phase2_deg;
          d["spacing"] = r.setting.spacing_deg;
          d["split"] = r.setting.split;
          d["az2"] = r.setting.azimuth2;
          d["score"] = r.setting.score;
          d["field"] = FloatArray(r.field.result_field);
          d["levels"] = Levels(r.field.result_field, static_cast<float>(r.setting.split));
          py::list report;
          for (const std::string& line :
               Report(r.field.max_field, r.field.max_az, r.field.min_field, r.field.min_az,
                      static_cast<float>(r.setting.split))) {
            report.append(py::bytes(line).attr("decode")("cp437"));
          }
          d["report"] = report;
          d["goals"] = r.goal_lines;
          best.append(d);
        }
        py::dict result;
        result["best"] = best;
        result["evaluated"] = outcome.evaluated;
        result["seconds"] = outcome.took.count();
        return result;
      },
      py::arg("base"), py::arg("ant2_pattern"), py::arg("goals"), py::arg("phase"),
      py::arg("spacing"), py::arg("split"), py::arg("az2"), py::arg("physical") = false,
      py::arg("top") = 5, py::arg("threads") = 0u);

  m.def(
      "find_site",
      [](const std::string& path, const std::vector<std::string>& overrides,
         const std::vector<std::pair<std::string, std::string>>& goal_texts, double elevation,
         std::size_t top, unsigned threads) {
        std::vector<engine::DesignGoal> goals;
        for (const auto& [kind, text] : goal_texts) goals.push_back(engine::ParseGoal(kind, text));
        const engine::SiteFile site = engine::ReadSiteFile(path, overrides);
        Warn(site.warnings);
        engine::ArrayDesignOutcome outcome;
        {
          py::gil_scoped_release release;
          outcome = engine::SearchArrayDesign(site, goals, elevation, top,
                                              threads == 0 ? engine::AllCores() : threads,
                                              [](std::size_t, std::size_t) {});
        }
        py::list best;
        for (const engine::ArrayDesignResult& r : outcome.best) {
          py::dict d;
          d["settings"] = r.settings;
          d["figures"] = FiguresDict(r.figures);
          d["goals"] = r.goal_lines;
          d["score"] = r.score;
          best.append(d);
        }
        py::dict result;
        result["best"] = best;
        result["evaluated"] = outcome.evaluated;
        result["seconds"] = outcome.took.count();
        return result;
      },
      py::arg("path"), py::arg("overrides"), py::arg("goals"), py::arg("elevation") = 0.0,
      py::arg("top") = 5, py::arg("threads") = 0u);

  m.def(
      "antenna_file_from_pattern",
      [](py::bytes data, const std::string& file) {
        std::vector<std::string> warnings;
        const std::string bytes =
            engine::AntennaFileFromPattern(std::string_view(data), file, {}, warnings);
        return py::make_tuple(Bytes(bytes), warnings);
      },
      py::arg("data"), py::arg("file"),
      "A .msi/.pln pattern's bytes as the antenna file lobemap-convert makes of it, with the "
      "conversion's warnings.");

  m.def("parse_msi", &ParseMsi, py::arg("text"), py::arg("file") = "<text>",
        "Reads a .msi/.pln pattern from its text; ValueError names the line that is wrong.");
  m.def("format_msi", &FormatMsi, py::arg("pattern"), "The pattern as .msi text.");
}
