/*
 * Computes the maximum and the null of a two-antenna array over every pairing of given spacings
 * and phases, and writes them as an aligned table or as CSV. ParseSweep turns a FIRST:LAST:STEP
 * text into the values of one axis. StreamSweep cuts the grid into blocks of rows and hands them
 * to RunInOrder, where SweepSetting computes a row and AppendSweepRow formats it. A block depends
 * only on its index and on inputs that are not changed, so blocks share no results.
 */
#include "engine/sweep.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/ordered_work.h"
#include "engine/physical_model.h"
#include "engine/tool_error.h"
#include "model/phasor_sum.h"
#include "model/program_error.h"

namespace lobemap::engine {
namespace {

// The limit holds for one range, not for the product of spacings and phases.
constexpr std::size_t kMostSettings = 100000;

// Takes the text only if all of it is one finite number, fractions included; "5x" and an empty
// text give nothing. from_chars accepts no leading plus sign, so it is removed first, and it does
// read "inf" and "nan", hence the isfinite test.
std::optional<double> WholeNumber(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Room for one row: six cells of at most 15 characters (%.9g of a single, or a level to two
// decimals of at most 39 digits), separators and the line end.
constexpr std::size_t kRowRoom = 6 * 48 + 8;
// Rows go to the threads in blocks: large enough that handing one over costs little, small
// enough that every thread gets several.
constexpr std::size_t kMostBlockRows = 1024;
constexpr std::size_t kLeastBlockRows = 16;

// %.9g of the single as a double, as the diagram tables write numbers.
char* PutSetting(char* p, char* end, float value) {
  // Nine significant digits tell any two singles apart, so a setting of 0.1 shows as 0.100000001.
  return std::to_chars(p, end, static_cast<double>(value), std::chars_format::general, 9).ptr;
}

// %.2f, as the tables write levels; "-Inf" in the table where there is no level, nothing in
// CSV.
char* PutLevel(char* p, char* end, const std::optional<float>& level, SweepFormat format) {
  if (level) {
    return std::to_chars(p, end, static_cast<double>(*level), std::chars_format::fixed, 2).ptr;
  }
  if (format == SweepFormat::kCsv) return p;
  constexpr std::string_view kNoLevel = "-Inf";
  return std::copy(kNoLevel.begin(), kNoLevel.end(), p);
}

}  // namespace

bool IsSweep(const std::string& text) {
  return text.find(':') != std::string::npos;
}

SweepRange ParseSweep(const std::string& option, const std::string& text) {
  // Only builds the error; each caller throws it.
  const auto bad = [&](const std::string& why) {
    return ToolError(kExitBadInput, option + " " + text + ": " + why);
  };
  const auto first_colon = text.find(':');
  // Without any colon first_colon is npos, and adding 1 wraps to 0; the search again finds nothing
  // and the text is refused below.
  const auto second_colon = text.find(':', first_colon + 1);
  if (second_colon == std::string::npos || text.find(':', second_colon + 1) != std::string::npos) {
    throw bad("a range is FIRST:LAST:STEP");
  }
  const auto first = WholeNumber(std::string_view(text).substr(0, first_colon));
  const auto last =
      WholeNumber(std::string_view(text).substr(first_colon + 1, second_colon - first_colon - 1));
  const auto step = WholeNumber(std::string_view(text).substr(second_colon + 1));
  if (!first || !last || !step) throw bad("FIRST, LAST and STEP must be numbers");
  if (*step == 0) throw bad("the step must not be 0");
  // LAST equal to FIRST gives 0 steps and one value, whatever the sign of the step.
  const double steps = (*last - *first) / *step;
  if (steps < 0) throw bad("the step leads away from LAST");
  // A small allowance, so that 0:1:0.1 reaches 1 although 0.1 is not exact.
  const double count = std::floor(steps + 1e-9) + 1;
  // Tested while still a double: a tiny step can make the count huge or infinite, which must not
  // reach the conversion to size_t below.
  if (count > static_cast<double>(kMostSettings)) throw bad("more than 100000 settings");
  SweepRange range;
  for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
    // Each value is worked out from FIRST rather than from the one before, so rounding errors do
    // not add up. 0:1:0.3 gives 0, 0.3, 0.6 and 0.9; LAST is left out when no step lands on it.
    range.values.push_back(static_cast<float>(*first + static_cast<double>(k) * *step));
  }
  return range;
}

SweepRow SweepSetting(const SweepArray& array, float spacing_deg, float phase2_deg) {
  const CombinedField sum = array.physical
                                ? ComputePhysicalField(array.ant1_field, array.ant2_field,
                                                       spacing_deg, phase2_deg, array.freq_mhz)
                                : ComputeCombinedField(array.ant1_field, array.ant2_field,
                                                       spacing_deg, phase2_deg, array.freq_mhz);
  SweepRow row;
  row.spacing_deg = spacing_deg;
  row.phase2_deg = phase2_deg;
  row.max_db = LevelDb(sum.max_field, array.split_step);
  // Turns the direction of counting round: 90 becomes 270, and 0 becomes 360 rather than 0.
  row.max_azimuth = 360.0f - sum.max_az;
  row.null_db = LevelDb(sum.min_field, array.split_step);
  row.null_azimuth = 360.0f - sum.min_az;
  return row;
}

std::string_view SweepHeader(SweepFormat format) {
  // The table's titles fit cells 8 wide with a blank between them, the layout AppendSweepRow
  // writes; a change to one needs the same change to the other.
  return format == SweepFormat::kCsv ? "spacing,phase,max_db,max_azimuth,null_db,null_azimuth\n"
                                     : " spacing    phase   max dB   max az  null dB  null az\n";
}

void AppendSweepRow(std::string& out, const SweepRow& row, SweepFormat format) {
  // The cells lie one after another, so the start of the next cell serves as the end of the one
  // before; the last has no successor and needs its size.
  char cells[6][48];
  char* ends[6] = {
      PutSetting(cells[0], cells[1], row.spacing_deg),
      PutSetting(cells[1], cells[2], row.phase2_deg),
      PutLevel(cells[2], cells[3], row.max_db, format),
      PutSetting(cells[3], cells[4], row.max_azimuth),
      PutLevel(cells[4], cells[5], row.null_db, format),
      PutSetting(cells[5], cells[5] + sizeof cells[5], row.null_azimuth),
  };
  const std::size_t at = out.size();
  // Grows the string by the most a row can take, writes straight into it and cuts it back to the
  // length used at the end. Pointers into `out` are taken only after this, as growing may move its
  // storage.
  out.resize(at + kRowRoom);
  char* p = out.data() + at;
  for (std::size_t c = 0; c < 6; ++c) {
    const auto width = static_cast<std::size_t>(ends[c] - cells[c]);
    if (format == SweepFormat::kCsv) {
      if (c > 0) *p++ = ',';
    } else {
      // "%8s" with a space between cells.
      if (c > 0) *p++ = ' ';
      // Pads on the left to 8 characters; a longer cell is written in full and pushes the rest of
      // its row to the right.
      for (std::size_t pad = width; pad < 8; ++pad) *p++ = ' ';
    }
    p = std::copy(cells[c], ends[c], p);
  }
  *p++ = '\n';
  out.resize(static_cast<std::size_t>(p - out.data()));
}

void StreamSweep(const SweepArray& array, const std::vector<float>& spacings,
                 const std::vector<float>& phases, SweepFormat format, unsigned threads,
                 const std::function<void(std::string_view)>& write) {
  write(SweepHeader(format));
  const std::size_t rows = spacings.size() * phases.size();
  // Aims at about 8 blocks a thread within the two limits. 100 rows on 4 threads would give 3 rows
  // a block, which is raised to 16, making 7 blocks with 4 rows in the last. A thread count of 0
  // is taken as 1 to avoid dividing by zero.
  const std::size_t block_rows =
      std::clamp<std::size_t>(rows / (8 * static_cast<std::size_t>(std::max(threads, 1u))),
                              kLeastBlockRows, kMostBlockRows);
  const std::size_t blocks = (rows + block_rows - 1) / block_rows;
  RunInOrder(
      blocks, threads,
      [&](std::size_t block, std::string& text) {
        const std::size_t first = block * block_rows;
        const std::size_t last = std::min(rows, first + block_rows);
        // A table row whose cells are at most 8 wide takes 54 characters.
        text.reserve((last - first) * 64);
        for (std::size_t r = first; r < last; ++r) {
          // The phase runs fastest: with 3 phases, row 4 takes spacing 1 and phase 1, counted from
          // 0. An empty list gives no rows, so the division by its size is not reached.
          const float spacing = spacings[r / phases.size()];
          const float phase = phases[r % phases.size()];
          try {
            AppendSweepRow(text, SweepSetting(array, spacing, phase), format);
          } catch (const ProgramError& e) {
            // ProgramError does not say which setting failed, so the error is thrown anew with the
            // spacing and phase, written as the rows write them.
            std::string setting;
            char number[32];
            setting.append(number, PutSetting(number, number + sizeof number, spacing));
            setting += ", phase ";
            setting.append(number, PutSetting(number, number + sizeof number, phase));
            throw ToolError(kExitFailure, "spacing " + setting +
                                              ": the program stopped with error " +
                                              std::to_string(static_cast<int>(e.number())) + " (" +
                                              ErrorMeaning(e.number()) + ")");
          }
        }
      },
      [&](const std::string& text) { write(text); });
}

}  // namespace lobemap::engine
