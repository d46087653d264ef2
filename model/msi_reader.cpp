// ParseMsi: a pattern file's text read line by line, a header line or a row of the open block.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>

#include "model/msi_format.h"
#include "model/msi_words.h"
#include "model/text_functions.h"

namespace lobemap {
namespace {

using namespace msi;

// The line of the first byte at `at`.
int LineOf(std::string_view text, std::size_t at) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

std::string Degrees(float angle) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(angle));
  return buffer;
}

// A row as read, before its block is complete.
struct Row {
  PatternSample sample;
  std::string_view word;  // the angle as the file writes it
  bool moved = false;     // read at 360 or below 0 and moved into 0 up to 360
};

struct Block {
  std::string key;  // "HORIZONTAL" or "VERTICAL"
  int header_line = 0;
  std::optional<int> declared;  // none: the rows run to the first line that is no row
  std::vector<PatternSample>* rows = nullptr;
  std::vector<Row> read;
};

class MsiReader {
 public:
  MsiReader(std::string_view text, std::string_view file) : text_(text), file_(file) {}

  MsiPattern Read() {
    CheckBytes();
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is no part of the
    // name.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::size_t pos = text_.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    while (pos < text_.size()) {
      auto end = text_.find('\n', pos);
      if (end == std::string_view::npos) end = text_.size();
      std::string_view line = text_.substr(pos, end - pos);
      pos = end + 1;
      ++line_number_;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      line = TrimBlanks(line);
      if (!line.empty()) ReadLine(line);
    }
    Finish();
    return std::move(pattern_);
  }

 private:
  [[noreturn]] void Fail(int line, std::string_view what) const {
    throw MsiError(file_, line, what);
  }

  void Warn(std::string what) { pattern_.warnings.push_back(std::move(what)); }

  // Binary data and old Macintosh line ends are refused before anything is read.
  void CheckBytes() const {
    if (const std::size_t nul = text_.find('\0'); nul != std::string_view::npos) {
      Fail(LineOf(text_, nul), "a NUL byte: binary data, not a pattern file");
    }
    for (std::size_t cr = text_.find('\r'); cr != std::string_view::npos;
         cr = text_.find('\r', cr + 1)) {
      if (cr + 1 < text_.size() && text_[cr + 1] != '\n') {
        Fail(LineOf(text_, cr),
             "a carriage return that does not end a line (lines ending in CR alone?); lines end "
             "in LF or CR LF");
      }
    }
  }

  void ReadLine(std::string_view line) {
    const Words words = SplitFirst(line);
    if (open_ && ReadRow(words)) return;
    ReadHeader(words, line);
  }

  // A row of the open block; false when the line is no row and ends a block without a count.
  bool ReadRow(const Words& words) {
    Block& block = *open_;
    const ReadNumber angle = ReadNumberWord(words.first);
    // Only a word that is no number at all ends the block; NaN and an overflow are named.
    if (angle.reading == Reading::kNaN) {
      Fail(line_number_, "angle is not a number (NaN): " + std::string(words.first));
    }
    if (angle.reading == Reading::kOutOfRange) AngleOutOfRange(words.first);
    if (angle.reading == Reading::kNotNumber) {
      if (!block.declared) {
        CloseBlock();
        return false;
      }
      Fail(line_number_, block.key + " (line " + std::to_string(block.header_line) + ") declares " +
                             std::to_string(*block.declared) + " rows, found " +
                             std::to_string(block.read.size()));
    }
    const Words value_words = SplitFirst(words.rest);
    if (value_words.first.empty()) Fail(line_number_, "a row needs an angle and a value");
    if (!value_words.rest.empty()) {
      Fail(line_number_, "unexpected text after the value: " + std::string(value_words.rest));
    }
    const ReadNumber value = ReadNumberWord(value_words.first);
    if (value.reading != Reading::kNumber) {
      Fail(line_number_, NumberProblem(value.reading, "", value_words.first));
    }
    if (angle.value < -180 || angle.value > 360) AngleOutOfRange(words.first);
    block.read.push_back({{angle.value, value.value, line_number_}, words.first});
    if (block.declared && static_cast<int>(block.read.size()) == *block.declared) CloseBlock();
    return true;
  }

  [[noreturn]] void AngleOutOfRange(std::string_view word) const {
    Fail(line_number_, "angle out of range (0 to 360, or -180 to 180): " + std::string(word));
  }

  void OpenBlock(const std::string& key, std::string_view rest) {
    if (std::find(blocks_seen_.begin(), blocks_seen_.end(), key) != blocks_seen_.end()) {
      Fail(line_number_, key + " given twice");
    }
    Block block{key,
                line_number_,
                std::nullopt,
                key == "HORIZONTAL" ? &pattern_.horizontal : &pattern_.vertical,
                {}};
    if (!rest.empty()) {
      const Words count_words = SplitFirst(rest);
      const ReadNumber count = ReadNumberWord(count_words.first);
      if (count.reading != Reading::kNumber || count.value != std::floor(count.value) ||
          count.value < 1 || count.value > 100000) {
        Fail(line_number_, key + " needs a row count, not: " + std::string(rest));
      }
      block.declared = static_cast<int>(count.value);
      block.read.reserve(static_cast<std::size_t>(*block.declared));
      if (!count_words.rest.empty()) {
        Warn("line " + std::to_string(line_number_) + ": " + key + " " +
             std::string(count_words.first) + " is followed by \"" + std::string(count_words.rest) +
             "\", passed over");
      }
    }
    blocks_seen_.push_back(key);
    open_ = std::move(block);
  }

  // The block's rows moved into 0 up to 360, sorted, and checked for angles given twice.
  void CloseBlock() {
    Block& block = *open_;
    if (block.read.empty()) {
      Fail(block.header_line, block.key + " has no rows (and no row count)");
    }
    if (!block.declared) {
      Warn(block.key + " (line " + std::to_string(block.header_line) +
           ") gives no row count: its " + std::to_string(block.read.size()) +
           " rows are read up to the first line that is no row");
    }
    MoveIntoCircle(block);
    // By angle, and rows at one angle in file order (the lines tell it).
    const auto before = [](const Row& a, const Row& b) {
      return a.sample.angle < b.sample.angle ||
             (a.sample.angle == b.sample.angle && a.sample.line < b.sample.line);
    };
    if (!std::is_sorted(block.read.begin(), block.read.end(), before)) {
      std::sort(block.read.begin(), block.read.end(), before);
    }
    DropRepeatedDirections(block);
    block.rows->clear();
    block.rows->reserve(block.read.size());
    for (const Row& row : block.read) block.rows->push_back(row.sample);
    open_.reset();
  }

  // A row at 360 is the row at 0 again; a block counted from -180 to 180 is counted on.
  void MoveIntoCircle(Block& block) {
    const auto below_zero = std::find_if(block.read.begin(), block.read.end(),
                                         [](const Row& r) { return r.sample.angle < 0; });
    if (below_zero != block.read.end()) {
      const auto past_half = std::find_if(block.read.begin(), block.read.end(),
                                          [](const Row& r) { return r.sample.angle > 180; });
      if (past_half != block.read.end()) {
        Fail(below_zero->sample.line, block.key + " has angles below 0 (" +
                                          std::string(below_zero->word) + ") and above 180 (" +
                                          std::string(past_half->word) + " on line " +
                                          std::to_string(past_half->sample.line) +
                                          "): angles run from 0 to 360 or from -180 to 180");
      }
      for (Row& row : block.read) {
        if (row.sample.angle >= 0) continue;
        row.sample.angle += 360;
        row.moved = true;
      }
      Warn(block.key + " counts its angles from -180 to 180: read with -90 as 270");
    }
    for (Row& row : block.read) {
      if (row.sample.angle != 360) continue;
      row.sample.angle = 0;
      row.moved = true;
      Warn("line " + std::to_string(row.sample.line) + ": " + block.key +
           " row at 360 read as the row at 0");
    }
  }

  // Of two rows at one direction, one given as 360 or below 0 is dropped when it says the
  // same; any other angle given twice is refused, at the first line that repeats one.
  void DropRepeatedDirections(Block& block) {
    std::vector<Row> kept;
    kept.reserve(block.read.size());
    std::optional<std::pair<int, std::string>> twice;  // the earliest line that repeats
    for (const Row& row : block.read) {
      if (kept.empty() || kept.back().sample.angle != row.sample.angle) {
        kept.push_back(row);
        continue;
      }
      const Row& other = kept.back();
      const Row& later = row.sample.line > other.sample.line ? row : other;
      std::string problem;
      if (row.moved || other.moved) {
        if (row.sample.value == other.sample.value) continue;
        problem = "the rows at " + std::string(other.word) + " and " + std::string(row.word) +
                  " give the same direction different values (" + Degrees(other.sample.value) +
                  " and " + Degrees(row.sample.value) + ")";
      } else {
        problem = "angle given twice: " + std::string(later.word);
      }
      if (!twice || later.sample.line < twice->first) twice.emplace(later.sample.line, problem);
    }
    if (twice) Fail(twice->first, twice->second);
    block.read = std::move(kept);
  }

  void ReadHeader(const Words& words, std::string_view line) {
    const std::string key = Upper(words.first);
    const bool was_first = first_line_;
    first_line_ = false;
    if (key == "HORIZONTAL" || key == "VERTICAL") {
      OpenBlock(key, words.rest);
    } else if (key == "NAME") {
      pattern_.name = std::string(words.rest);
      name_seen_ = true;
    } else if (key == "MAKE") {
      pattern_.make = std::string(words.rest);
    } else if (key == "FREQUENCY") {
      const NumberAndRest frequency = LeadingNumber(words.rest);
      if (frequency.reading != Reading::kNumber) {
        Fail(line_number_, NumberProblem(frequency.reading, "FREQUENCY is ", words.rest));
      }
      pattern_.frequency = std::string(words.rest);
    } else if (key == "GAIN") {
      ReadGain(words.rest);
    } else if (key == "TILT") {
      pattern_.tilt = std::string(words.rest);
    } else if (key == "ELECTRICAL_TILT") {
      ReadElectricalTilt(words.rest);
    } else if (key == "COMMENT") {
      ReadComment(words.rest);
    } else if (was_first) {
      // A first line without a key is the antenna's name; a NAME line later replaces it.
      if (!name_seen_) pattern_.name = std::string(line);
    } else if (ReadNumberWord(words.first).reading != Reading::kNotNumber) {
      Fail(line_number_, blocks_seen_.empty()
                             ? "a row before any HORIZONTAL or VERTICAL line"
                             : blocks_seen_.back() + " has more rows than it declares");
    } else if (blocks_seen_.empty()) {
      // Another tool's information, passed on; after the blocks (an END line) passed over.
      pattern_.carried.push_back({key, std::string(words.rest)});
    }
  }

  // "17.1 dBi", "17.1dBi", "17.1 (dBi)", "17.1" (dBd), and "(dBi) 17.1" with a warning.
  void ReadGain(std::string_view value) {
    std::string_view unit_first;
    if (value.starts_with('(')) {
      const auto close = value.find(')');
      if (close != std::string_view::npos) {
        unit_first = value.substr(1, close - 1);
        Warn("line " + std::to_string(line_number_) + ": GAIN gives its unit before the figure (" +
             std::string(value) + ")");
        value = TrimBlanks(value.substr(close + 1));
      }
    }
    const NumberAndRest gain = LeadingNumber(value);
    if (gain.reading != Reading::kNumber) {
      Fail(line_number_, NumberProblem(gain.reading, "GAIN is ", value));
    }
    std::string_view unit_word = unit_first.empty() ? gain.rest : TrimBlanks(unit_first);
    if (!unit_first.empty() && !gain.rest.empty()) {
      Fail(line_number_, "GAIN gives a unit before and after its figure: " + std::string(value));
    }
    if (unit_word.size() >= 2 && unit_word.front() == '(' && unit_word.back() == ')') {
      unit_word = TrimBlanks(unit_word.substr(1, unit_word.size() - 2));
    }
    const std::string unit = Upper(unit_word);
    if (unit == "DBI") {
      pattern_.gain_unit = GainUnit::kDbi;
      pattern_.gain_unit_given = true;
    } else if (unit == "DBD") {
      pattern_.gain_unit = GainUnit::kDbd;
      pattern_.gain_unit_given = true;
    } else if (!unit.empty()) {
      Fail(line_number_, "GAIN unit must be dBd or dBi, not: " + std::string(unit_word));
    }
    pattern_.gain = gain.number;
    gain_seen_ = true;
  }

  // Degrees down, the unit written or not; a value that is no such figure is kept as given.
  void ReadElectricalTilt(std::string_view value) {
    const NumberAndRest tilt = LeadingNumber(value);
    const std::string unit = Upper(tilt.rest);
    if (tilt.reading == Reading::kNumber && (unit.empty() || unit == "DEG" || unit == "DEGREES" ||
                                             unit == "\xC2\xB0" || unit == "\xB0")) {
      pattern_.electrical_tilt = tilt.number;
    } else {
      pattern_.carried.push_back({"ELECTRICAL_TILT", std::string(value)});
    }
  }

  // A comment is kept as a line; the offsets of this program's cuts are taken out of it.
  void ReadComment(std::string_view value) {
    std::string kept;
    for (const std::string_view item : CommentItemsOf(value)) {
      if (const auto offset = CutOffsetItem(item)) {
        (offset->horizontal ? horizontal_offset_ : vertical_offset_) = offset->db;
        continue;
      }
      if (!kept.empty()) kept += kCommentSeparator;
      kept += item;
    }
    if (!kept.empty() || value.empty()) pattern_.comments.push_back(kept);
  }

  void ApplyOffset(std::vector<PatternSample>& rows, float offset, std::string_view key) {
    for (PatternSample& row : rows) {
      row.value += offset;
      if (!std::isfinite(row.value)) {
        Fail(row.line, std::string(key) + " row out of range once the comment's " +
                           FormatShort(static_cast<double>(offset)) + " dB are added");
      }
    }
  }

  void Finish() {
    if (open_) {
      if (!open_->declared) {
        CloseBlock();
      } else {
        Fail(line_number_, open_->key + " (line " + std::to_string(open_->header_line) +
                               ") declares " + std::to_string(*open_->declared) +
                               " rows, the file ends after " + std::to_string(open_->read.size()));
      }
    }
    if (pattern_.horizontal.empty()) Fail(line_number_, "no HORIZONTAL block");
    if (!gain_seen_) Fail(line_number_, "no GAIN line");
    ApplyOffset(pattern_.horizontal, horizontal_offset_, "HORIZONTAL");
    ApplyOffset(pattern_.vertical, vertical_offset_, "VERTICAL");
  }

  std::string_view text_;
  std::string_view file_;
  MsiPattern pattern_;
  int line_number_ = 0;
  bool gain_seen_ = false;
  bool name_seen_ = false;
  bool first_line_ = true;
  std::optional<Block> open_;  // the block whose rows are being read
  std::vector<std::string> blocks_seen_;
  float horizontal_offset_ = 0;
  float vertical_offset_ = 0;
};

}  // namespace

MsiPattern ParseMsi(std::string_view text, std::string_view file) {
  return MsiReader(text, file).Read();
}

}  // namespace lobemap
