#include "model/pattern_convert.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "model/decimal_chars.h"
#include "model/field_db.h"
#include "model/figure_format.h"
#include "model/msi_words.h"
#include "model/source_note.h"
#include "model/text_functions.h"
#include "model/vertical_trace.h"

namespace lobemap {
namespace {

// "Within a few degrees" for the shape that tells a block counted from the zenith.
constexpr float kNearDeg = 10;
// Two figures closer than this are the same at the two decimals the files keep.
constexpr float kSameDb = 0.005f;

constexpr std::string_view kTiltLabel = "Electrical tilt";

// The header lines a conversion notes in the antenna file's free text, by their labels there.
struct Label {
  std::string_view key;
  std::string_view label;
};
constexpr Label kCarriedLabels[] = {
    {"H_WIDTH", "H width"},
    {"V_WIDTH", "V width"},
    {"FRONT_TO_BACK", "Front/back"},
    {"POLARIZATION", "Polarization"},
};

std::string FormatDb(float value) {
  return Level(static_cast<double>(value));
}

std::string FormatDegrees(float value) {
  return ShortNumber(static_cast<double>(value));
}

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// "Label    : value", the label padded as the notes of a conversion are.
std::string Note(std::string_view label, std::string_view value) {
  std::string line(label);
  if (line.size() < 9) line.resize(9, ' ');
  return line + ": " + std::string(value);
}

struct NoteLine {
  std::string_view label;
  std::string_view value;
};

std::optional<NoteLine> SplitNote(std::string_view line) {
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  return NoteLine{Trim(line.substr(0, colon)), Trim(line.substr(colon + 1))};
}

std::string TiltNote(float tilt) {
  return std::string(kTiltLabel) + ": " + FormatDegrees(tilt) + std::string(kDegree);
}

// The tilt of a note or comment written by TiltNote.
std::optional<float> NotedTilt(std::string_view line) {
  const auto note = SplitNote(line);
  if (!note || note->label != kTiltLabel) return std::nullopt;
  float tilt = 0;
  const char* end = note->value.data() + note->value.size();
  const auto [ptr, ec] = ReadFloatChars(note->value.data(), end, tilt);
  if (ec != std::errc() || !std::isfinite(tilt)) return std::nullopt;
  const std::string_view rest(ptr, static_cast<std::size_t>(end - ptr));
  if (!rest.empty() && rest != kDegree) return std::nullopt;
  return tilt;
}

float Wrap(float angle) {
  if (angle < 0) angle += 360;
  if (angle >= 360) angle -= 360;
  return angle;
}

// An angle of a block counted from the horizon as degrees below it, -180 up to 180.
float Below(float angle) {
  return angle <= 180 ? angle : angle - 360;
}

float Apart(float a, float b) {
  const float d = std::fabs(a - b);
  return std::min(d, 360 - d);
}

bool NearEither(float angle, float a, float b) {
  return Apart(angle, a) <= kNearDeg || Apart(angle, b) <= kNearDeg;
}

// Every row with the given value lies near a or b.
bool AllNear(const std::vector<PatternSample>& block, float value, float a, float b) {
  return std::all_of(block.begin(), block.end(), [&](const PatternSample& row) {
    return row.value != value || NearEither(row.angle, a, b);
  });
}

// Rows of real files that the conversion takes as given but an engineer should know about.
void CheckRows(const MsiPattern& pattern, std::vector<std::string>& warnings) {
  auto check = [&](std::string_view key, const std::vector<PatternSample>& block,
                   std::string_view zero) {
    if (block.empty()) return;
    if (block.front().angle != 0) {
      warnings.push_back(std::string(key) + " has no row at 0" + std::string(kDegree) + " (" +
                         std::string(zero) + "): read between the rows at " +
                         FormatDegrees(block.back().angle) + std::string(kDegree) + " and " +
                         FormatDegrees(block.front().angle) + std::string(kDegree));
    }
    int negative = 0;
    const PatternSample* lowest = nullptr;
    for (const PatternSample& row : block) {
      if (row.value >= 0) continue;
      ++negative;
      if (lowest == nullptr || row.value < lowest->value) lowest = &row;
    }
    if (negative > 0) {
      warnings.push_back(std::string(key) + " has " + std::to_string(negative) +
                         (negative == 1 ? " row" : " rows") +
                         " of negative attenuation, gains above GAIN (the lowest " +
                         FormatDb(lowest->value) + " dB at " + FormatDegrees(lowest->angle) +
                         std::string(kDegree) + "): converted as given");
    }
  };
  check("HORIZONTAL", pattern.horizontal, "the main direction");
  check("VERTICAL", pattern.vertical, "the horizon");
}

// A pattern with its vertical block counted from the horizon, and what was found on the way.
struct Reading {
  MsiPattern pattern;
  std::vector<std::string> notes;
  std::vector<std::string> warnings;
};

Reading ReadFromHorizon(const MsiPattern& pattern, const ConvertSettings& settings) {
  Reading r{pattern, {}, pattern.warnings};
  r.pattern.warnings.clear();
  if (!pattern.vertical.empty()) {
    const FoundReference found = FindVerticalReference(pattern.vertical);
    const std::string shape = "its maximum lies at " + FormatDegrees(found.maximum_at) +
                              std::string(kDegree) + " and its minimum at " +
                              FormatDegrees(found.minimum_at) + std::string(kDegree);
    const VerticalReference reference = settings.reference.value_or(found.reference);
    if (reference == VerticalReference::kZenith) {
      r.pattern.vertical = CountedFromHorizon(pattern.vertical);
      r.notes.push_back(Note("Vertical", std::string("angles counted from the zenith (") +
                                             (settings.reference ? "--vertical-zenith" : "found") +
                                             ") moved to the horizon"));
      if (!settings.reference) {
        r.warnings.push_back("VERTICAL counts its angles from the zenith (" + shape +
                             "): read with 90" + std::string(kDegree) +
                             " as the horizon; --vertical-horizon reads 0" + std::string(kDegree) +
                             " as the horizon");
      }
    } else if (settings.reference && found.reference == VerticalReference::kZenith) {
      r.notes.push_back(Note("Vertical", "angles counted from the horizon (--vertical-horizon)"));
      r.warnings.push_back("VERTICAL looks counted from the zenith (" + shape +
                           ") but is read from the horizon as --vertical-horizon asks");
    } else if (!settings.reference && found.doubtful) {
      r.warnings.push_back("VERTICAL is read from the horizon but " + shape + ", a beam straight " +
                           (found.maximum_at < 180 ? "down" : "up") +
                           "; give --vertical-zenith if its angles count from the zenith");
    }
  }
  CheckRows(r.pattern, r.warnings);
  return r;
}

// The vertical figures about the horizon again, at every whole degree below it (index d for
// d degrees, around the circle), so that reading linearly between whole degrees at n - 21 +
// tilt gives figure n (to the two decimals written): with the tilt's fraction f, figure n lies
// at f between two rows, which are found one from the next from the end where the error of
// each shrinks (by f / (1 - f) or its inverse) and rounded as they go. Beyond the figures the
// level is the program's floor, 90 dB below the axis figure.
std::array<float, 360> WholeDegreeLevels(const VerticalFigures& own, float tilt) {
  std::array<double, 360> level;
  level.fill(static_cast<double>(own[kVerticalAbove] + kVerticalFloorDb));
  const double first = static_cast<double>(static_cast<float>(-kVerticalAbove) + tilt);
  const long low = static_cast<long>(std::floor(first));
  const double f = first - static_cast<double>(low);
  auto at = [&](long below) -> double& {
    return level[static_cast<std::size_t>(((below % 360) + 360) % 360)];
  };
  auto round2 = [](double v) { return std::round(v * 100) / 100; };
  const long count = static_cast<long>(own.size());
  auto figure = [&](long n) { return static_cast<double>(own[static_cast<std::size_t>(n)]); };
  if (f == 0) {
    for (long n = 0; n < count; ++n) at(low + n) = figure(n);
  } else if (f <= 0.5) {
    at(low + count) = figure(count - 1);
    for (long n = count - 1; n >= 0; --n) {
      at(low + n) = round2((figure(n) - f * at(low + n + 1)) / (1 - f));
    }
  } else {
    at(low) = figure(0);
    for (long n = 0; n < count; ++n) {
      at(low + n + 1) = round2((figure(n) - (1 - f) * at(low + n)) / f);
    }
  }
  std::array<float, 360> out{};
  for (std::size_t d = 0; d < out.size(); ++d) out[d] = static_cast<float>(level[d]);
  return out;
}

std::string GainNote(float gain, GainUnit unit) {
  return Note("Gain", FormatDb(gain) + " " + std::string(GainUnitName(unit)));
}

}  // namespace

FoundReference FindVerticalReference(const std::vector<PatternSample>& vertical) {
  FoundReference found;
  if (vertical.empty()) return found;
  const auto [least, most] = std::minmax_element(
      vertical.begin(), vertical.end(),
      [](const PatternSample& a, const PatternSample& b) { return a.value < b.value; });
  found.maximum_at = least->angle;
  found.minimum_at = most->angle;
  if (least->value == most->value) return found;  // a flat block shows nothing
  const bool maximum_sideways = AllNear(vertical, least->value, 90, 270);
  const bool minimum_up_down = AllNear(vertical, most->value, 0, 180);
  if (maximum_sideways && minimum_up_down) {
    found.reference = VerticalReference::kZenith;
  } else if (maximum_sideways) {
    found.doubtful = true;
  }
  return found;
}

std::vector<PatternSample> CountedFromHorizon(const std::vector<PatternSample>& zenith_block) {
  std::vector<PatternSample> block;
  block.reserve(zenith_block.size());
  for (const PatternSample& row : zenith_block) block.push_back({Wrap(row.angle - 90), row.value});
  std::sort(block.begin(), block.end(),
            [](const PatternSample& a, const PatternSample& b) { return a.angle < b.angle; });
  return block;
}

float ElectricalTilt(const std::vector<PatternSample>& vertical) {
  std::optional<PatternSample> best;  // angle: degrees below the horizon
  for (const PatternSample& row : vertical) {
    const float below = Below(row.angle);
    if (std::fabs(below) > kTiltSearchDeg) continue;
    const bool better = !best || row.value < best->value ||
                        (row.value == best->value &&
                         (std::fabs(below) < std::fabs(best->angle) ||
                          (std::fabs(below) == std::fabs(best->angle) && below > best->angle)));
    if (better) best = PatternSample{below, row.value};
  }
  return best ? best->angle : 0;
}

namespace {

// What a pattern's comments say beyond their text: the unit of the source the pattern was
// written from and a noted electrical tilt. The rest are comments to carry over.
struct SourceComments {
  std::optional<GainUnit> unit;
  std::optional<float> tilt;
  std::vector<std::string> comments;
};

SourceComments ReadSourceComments(const MsiPattern& p) {
  SourceComments out;
  out.tilt = p.electrical_tilt;
  for (const std::string& comment : p.comments) {
    for (const std::string_view item : msi::CommentItemsOf(comment)) {
      if (const auto unit = msi::SourceGainUnit(item)) {
        out.unit = unit;
      } else if (const auto tilt = NotedTilt(item)) {
        out.tilt = tilt;
      } else {
        out.comments.emplace_back(item);
      }
    }
  }
  return out;
}

// The tilt the vertical section is read at: the noted one, when there is one within the
// search, else where the vertical maximum lies. Warns when the two disagree.
float TiltOfVertical(const MsiPattern& p, std::optional<float> noted,
                     std::vector<std::string>& warnings) {
  const float found = ElectricalTilt(p.vertical);
  if (!noted || std::fabs(*noted) > kTiltSearchDeg) return found;
  // Rows at whole degrees (as this program writes them) hold a tilt's maximum within a
  // degree of it.
  const bool whole =
      std::all_of(p.vertical.begin(), p.vertical.end(),
                  [](const PatternSample& row) { return row.angle == std::floor(row.angle); });
  if (std::fabs(*noted - found) > (whole ? 1.0f : 0.05f)) {
    warnings.push_back("a comment notes an electrical tilt of " + FormatDegrees(*noted) +
                       std::string(kDegree) + " where the vertical maximum lies at " +
                       FormatDegrees(found) + std::string(kDegree) + ": " + FormatDegrees(*noted) +
                       std::string(kDegree) + " is used");
  }
  return *noted;
}

// The antenna file's vertical figures, from kVerticalAbove degrees above the beam's axis at
// TILT, below GAIN. Warns when the section is higher off the axis than on it.
VerticalFigures VerticalFiguresOf(const MsiPattern& p, float gain, float tilt,
                                  std::vector<std::string>& warnings) {
  VerticalFigures vertical{};
  for (std::size_t n = 0; n < vertical.size(); ++n) {
    const float below = static_cast<float>(static_cast<int>(n) - kVerticalAbove) + tilt;
    vertical[n] = gain - SampleAt(p.vertical, Wrap(below));
  }
  const auto top = std::max_element(vertical.begin(), vertical.end());
  if (*top > vertical[kVerticalAbove] + kSameDb) {
    const int off = static_cast<int>(top - vertical.begin()) - kVerticalAbove;
    warnings.push_back("the vertical section is " + FormatDb(*top - vertical[kVerticalAbove]) +
                       " dB higher " + std::to_string(std::abs(off)) + std::string(kDegree) +
                       (off < 0 ? " above" : " below") +
                       " the beam's axis than on it: tilting in F4 can show more than GAIN");
  }
  return vertical;
}

// The pattern's header lines, the reading's notes, the tilt and the comments, as the antenna
// file's notes.
void AddPatternNotes(std::vector<std::string>& notes, const MsiPattern& p,
                     const std::vector<std::string>& reading_notes, float tilt,
                     const std::vector<std::string>& comments) {
  if (!p.tilt.empty()) notes.push_back(Note("Tilt", p.tilt));
  for (const HeaderLine& header : p.carried) {
    for (const Label& label : kCarriedLabels) {
      if (label.key == header.key) notes.push_back(Note(label.label, header.value));
    }
  }
  notes.insert(notes.end(), reading_notes.begin(), reading_notes.end());
  if (tilt != 0) {
    notes.push_back(TiltNote(tilt));
    notes.push_back("F4 tilt " + FormatDegrees(tilt) +
                    " (plus any mechanical tilt) shows the diagram at the horizon");
  }
  for (const std::string& comment : comments) notes.push_back(Note("Comment", comment));
}

}  // namespace

AntennaConversion AntennaFromMsi(const MsiPattern& pattern, const ConvertSettings& settings,
                                 const std::string& source_name) {
  Reading r = ReadFromHorizon(pattern, settings);
  const MsiPattern& p = r.pattern;
  // Without a unit asked for, the figures are in the pattern's unit, or in the unit of the
  // source it was written from (the writer keeps that in its comment), so that an antenna file
  // made into a pattern comes back in its own unit.
  const SourceComments source = ReadSourceComments(p);
  const GainUnit to = settings.unit.value_or(source.unit.value_or(p.gain_unit));
  const float gain = ConvertGain(p.gain, p.gain_unit, to);
  AntennaConversion out;
  AntennaFigures& figures = out.figures;
  figures.name = p.name;
  for (std::size_t n = 0; n < figures.horizontal.size(); ++n) {
    const float angle = static_cast<float>((10 * n) % 360);
    figures.horizontal[n] = gain - SampleAt(p.horizontal, angle);
  }

  float tilt = 0;
  if (!p.vertical.empty()) {
    tilt = TiltOfVertical(p, source.tilt, r.warnings);
    figures.vertical = VerticalFiguresOf(p, gain, tilt, r.warnings);
  }

  figures.notes.push_back(ConvertedFromNote(source_name));
  if (!p.make.empty()) figures.notes.push_back(Note("Make", p.make));
  if (!p.frequency.empty()) {
    // FREQUENCY is in MHz; a bare number is noted with its unit.
    const bool bare = msi::ReadNumberWord(p.frequency).reading == msi::Reading::kNumber;
    figures.notes.push_back(Note("Frequency", p.frequency + (bare ? " MHz" : "")));
  }
  figures.notes.push_back(GainNote(gain, to));
  AddPatternNotes(figures.notes, p, r.notes, tilt, source.comments);
  out.warnings = std::move(r.warnings);
  return out;
}

PatternConversion MsiFromMsi(const MsiPattern& pattern, const ConvertSettings& settings,
                             const std::string& source_name) {
  Reading r = ReadFromHorizon(pattern, settings);
  PatternConversion out{std::move(r.pattern), std::move(r.warnings)};
  MsiPattern& p = out.pattern;
  // A file that says its tilt is electrical has it where the vertical maximum lies.
  if (!p.electrical_tilt && !p.vertical.empty() && Upper(p.tilt) == "ELECTRICAL") {
    p.electrical_tilt = ElectricalTilt(p.vertical);
  }
  std::vector<std::string> comments = {ConvertedFromNote(source_name)};
  for (const std::string& note : r.notes) comments.push_back(note);
  comments.insert(comments.end(), p.comments.begin(), p.comments.end());
  p.comments = std::move(comments);
  return out;
}

std::optional<GainUnit> NotedUnit(const std::vector<std::string>& notes) {
  for (const std::string& line : notes) {
    const auto note = SplitNote(line);
    if (!note || note->label != "Gain") continue;
    if (note->value.ends_with(" dBi")) return GainUnit::kDbi;
    if (note->value.ends_with(" dBd")) return GainUnit::kDbd;
  }
  return std::nullopt;
}

namespace {

// The antenna file's notes back in the pattern's header lines and comments. Returns the noted
// electrical tilt, if any.
std::optional<float> HeaderFromNotes(const std::vector<std::string>& notes, MsiPattern& pattern) {
  std::optional<float> noted_tilt;
  for (const std::string& line : notes) {
    const auto note = SplitNote(line);
    if (!note) continue;
    const std::string value(note->value);
    if (note->label == "Make") pattern.make = value;
    if (note->label == "Frequency") pattern.frequency = value;
    if (note->label == "Tilt") pattern.tilt = value;
    if (note->label == "Comment") pattern.comments.push_back(value);
    if (note->label == kTiltLabel) noted_tilt = NotedTilt(line);
    for (const Label& label : kCarriedLabels) {
      if (note->label == label.label) pattern.carried.push_back({std::string(label.key), value});
    }
  }
  return noted_tilt;
}

// Warns when the antenna's own vertical section is higher off its axis (figure 21) than on it.
void WarnOffAxisMaximum(const VerticalFigures& own, std::vector<std::string>& warnings) {
  const auto highest = std::max_element(own.begin(), own.end());
  if (*highest > own[kVerticalAbove] + kSameDb) {
    const int off = static_cast<int>(highest - own.begin()) - kVerticalAbove;
    warnings.push_back("the vertical section is highest " + std::to_string(std::abs(off)) +
                       std::string(kDegree) + (off < 0 ? " above" : " below") +
                       " its axis (figure 21), " + FormatDb(*highest - own[kVerticalAbove]) +
                       " dB over it: tilting in F4 shows more than the antenna's gain");
  }
}

// Another antenna's section as the pattern's vertical block: each figure below that section's
// own maximum.
void BorrowVertical(const VerticalFigures& from, MsiPattern& pattern) {
  const std::array<float, 360> other = WholeDegreeLevels(from, 0);
  const float level_top = *std::max_element(other.begin(), other.end());
  for (std::size_t d = 0; d < other.size(); ++d) {
    pattern.vertical.push_back({static_cast<float>(d), level_top - other[d]});
  }
}

}  // namespace

PatternConversion MsiFromAntenna(const LoadedAntenna& antenna,
                                 const std::optional<VerticalFigures>& vertical_from,
                                 std::optional<GainUnit> unit, const std::string& source_name) {
  PatternConversion out;
  MsiPattern& pattern = out.pattern;
  pattern.name = antenna.name;
  pattern.comments.push_back(ConvertedFromNote(source_name));
  const std::optional<float> noted_tilt = HeaderFromNotes(antenna.notes, pattern);

  // The unit of the figures: the one noted, or else the one the caller names.
  const std::optional<GainUnit> figures_unit =
      NotedUnit(antenna.notes) ? NotedUnit(antenna.notes) : unit;
  if (figures_unit) {
    pattern.gain_unit = *figures_unit;
    pattern.gain_unit_given = true;
  }
  std::array<float, 360> gains{};
  for (std::size_t d = 0; d < gains.size(); ++d) gains[d] = FieldToDb(antenna.field[d]);
  float top = *std::max_element(gains.begin(), gains.end());
  const std::optional<VerticalFigures>& own = antenna.vertical;
  const float tilt = noted_tilt.value_or(0);
  std::array<float, 360> levels{};
  if (own) {
    levels = WholeDegreeLevels(*own, tilt);
    top = std::max(top, *std::max_element(levels.begin(), levels.end()));
  }
  for (std::size_t d = 0; d < gains.size(); ++d) {
    pattern.horizontal.push_back({static_cast<float>(d), top - gains[d]});
  }
  pattern.gain = top;

  if (own) {
    for (std::size_t d = 0; d < levels.size(); ++d) {
      pattern.vertical.push_back({static_cast<float>(d), top - levels[d]});
    }
    pattern.electrical_tilt = tilt;
    WarnOffAxisMaximum(*own, out.warnings);
  } else if (vertical_from) {
    BorrowVertical(*vertical_from, pattern);
  }
  return out;
}

}  // namespace lobemap
