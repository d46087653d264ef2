#include "model/msi_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "model/ascii_text.h"
#include "model/figure_format.h"
#include "model/msi_words.h"
#include "model/text_functions.h"

namespace lobemap {
namespace {

using namespace msi;

constexpr int kRows = 360;
// The deepest attenuation written, and the furthest a block's peak is written below GAIN: far
// beyond any antenna's, and small enough that two decimals stay exact in a single.
constexpr double kDeepestDb = 9999.99;
// Source values are taken within this range, so that no difference of two overflows.
constexpr double kSourceRangeDb = 99999;

// The header keys the writer writes itself; a carried key that reads as one goes to the comment.
constexpr std::string_view kOwnKeys[] = {"NAME",    "MAKE",       "FREQUENCY",
                                         "GAIN",    "TILT",       "ELECTRICAL_TILT",
                                         "COMMENT", "HORIZONTAL", "VERTICAL"};

// The frequency as one number in MHz, and the source's text where it said more.
struct Frequency {
  std::optional<float> mhz;
  std::string note;  // a comment item, or empty
};

Frequency FrequencyOf(std::string_view text) {
  Frequency out;
  if (text.empty()) return out;
  const NumberAndRest first = LeadingNumber(text);
  const std::string given = "Frequency: " + AsciiText(text);
  if (first.reading != Reading::kNumber) return {std::nullopt, given};
  const std::string unit = Upper(first.rest);
  double mhz = static_cast<double>(first.number);
  if (unit == "GHZ") {
    mhz *= 1000;
    out.note = given;
  } else if (unit == "KHZ") {
    mhz /= 1000;
    out.note = given;
  } else if (unit.starts_with("-") || unit.starts_with("TO ")) {
    // A band: its middle.
    const NumberAndRest upper =
        LeadingNumber(TrimBlanks(first.rest.substr(unit[0] == '-' ? 1 : 2)));
    if (upper.reading == Reading::kNumber) mhz = (mhz + static_cast<double>(upper.number)) / 2;
    out.note = "Frequency band: " + AsciiText(text) + ", written as its middle";
  } else if (!unit.empty() && unit != "MHZ") {
    out.note = given;
  }
  const auto number = static_cast<float>(mhz);
  if (std::isfinite(number) && (number == 0 || std::fabs(number) >= 1e-30f)) {
    out.mhz = number;
  } else {
    out.note = given;
  }
  return out;
}

// A block at every whole degree, read between its rows as the engine reads them.
std::vector<double> WholeDegrees(const std::vector<PatternSample>& block) {
  std::vector<double> rows(kRows, 0.0);
  if (block.empty()) return rows;
  for (int a = 0; a < kRows; ++a) {
    const double v = static_cast<double>(SampleAt(block, static_cast<float>(a)));
    rows[static_cast<std::size_t>(a)] = std::clamp(v, -kSourceRangeDb, kSourceRangeDb);
  }
  return rows;
}

bool AtWholeDegrees(const std::vector<PatternSample>& block) {
  if (block.size() != static_cast<std::size_t>(kRows)) return false;
  for (int a = 0; a < kRows; ++a) {
    if (block[static_cast<std::size_t>(a)].angle != static_cast<float>(a)) return false;
  }
  return true;
}

class CommentItems {
 public:
  // The items of comment lines read or made before; the offsets of an earlier writing are
  // dropped, as is its source gain where a new one is given.
  void AddText(std::string_view text) {
    const std::string ascii = AsciiText(text);
    for (const std::string_view item : CommentItemsOf(ascii)) {
      if (!CutOffsetItem(item)) items_.emplace_back(item);
    }
  }
  // An item made here from a source's text (a frequency, another tool's key) may hold the
  // separator: read back it would be two items, the second perhaps one of this program's own
  // ("VERTICAL peak 5.00 dB below GAIN", applied to the gains). The separator in it becomes
  // ", ".
  void Add(std::string item) {
    for (std::size_t at = item.find(kCommentSeparator); at != std::string::npos;
         at = item.find(kCommentSeparator, at)) {
      item[at] = ',';
    }
    if (!item.empty()) items_.push_back(std::move(item));
  }
  void AddSourceGain(std::string item) {
    items_.erase(std::remove_if(items_.begin(), items_.end(),
                                [](const std::string& i) { return SourceGainUnit(i).has_value(); }),
                 items_.end());
    items_.push_back(std::move(item));
  }
  std::string Line() const {
    std::string line;
    for (const std::string& item : items_) {
      if (!line.empty()) line += kCommentSeparator;
      line += item;
    }
    return line;
  }

 private:
  std::vector<std::string> items_;
};

class MsiWriter {
 public:
  MsiWriter(const MsiPattern& pattern, GainUnit unit) : p_(pattern), unit_(unit) {}

  std::string Text() {
    out_.reserve(2 * 12 * kRows + 1024);
    for (const std::string& comment : p_.comments) comments_.AddText(comment);
    Line("NAME", AsciiText(p_.name));
    if (const std::string make = AsciiText(p_.make); !make.empty()) Line("MAKE", make);
    const Frequency frequency = FrequencyOf(p_.frequency);
    if (frequency.mhz) Line("FREQUENCY", ShortNumber(static_cast<double>(*frequency.mhz)));
    if (!frequency.note.empty()) comments_.Add(frequency.note);
    const Cuts cuts = MakeCuts();
    Line("GAIN",
         TwoDecimals(static_cast<double>(cuts.gain)) + " " + std::string(GainUnitName(unit_)));
    std::string tilt = AsciiText(p_.tilt);
    if (tilt.empty() && p_.electrical_tilt) tilt = "ELECTRICAL";
    if (!tilt.empty()) Line("TILT", tilt);
    if (p_.electrical_tilt) {
      Line("ELECTRICAL_TILT", ShortNumber(static_cast<double>(*p_.electrical_tilt)));
    }
    for (const HeaderLine& header : p_.carried) Carry(header);
    // The offsets last: a reader that keeps only part of a comment keeps them.
    for (const std::string& offset : offsets_) comments_.Add(offset);
    if (const std::string comment = comments_.Line(); !comment.empty()) Line("COMMENT", comment);
    Block("HORIZONTAL", cuts.horizontal);
    Block("VERTICAL", cuts.vertical);
    return std::move(out_);
  }

 private:
  struct Cuts {
    float gain = 0;
    std::vector<float> horizontal;
    std::vector<float> vertical;
  };

  void Line(std::string_view key, std::string_view value) {
    out_ += key;
    if (!value.empty()) {
      out_ += ' ';
      out_ += value;
    }
    out_ += "\r\n";
  }

  // Rows are 0.00 up to 9999.99 (BelowPeak): written from their number of hundredths.
  void Block(std::string_view key, const std::vector<float>& rows) {
    Line(key, std::to_string(rows.size()));
    for (std::size_t a = 0; a < rows.size(); ++a) {
      const long hundredths = std::lround(static_cast<double>(rows[a]) * 100);
      char row[40];
      char* end = std::to_chars(row, row + 8, a).ptr;
      *end++ = ' ';
      end = std::to_chars(end, end + 8, hundredths / 100).ptr;
      *end++ = '.';
      *end++ = static_cast<char>('0' + hundredths % 100 / 10);
      *end++ = static_cast<char>('0' + hundredths % 10);
      *end++ = '\r';
      *end++ = '\n';
      out_.append(row, end);
    }
  }

  // Another tool's key, in ASCII; one that would read as this program's own (or as a row) is
  // kept in the comment instead.
  void Carry(const HeaderLine& header) {
    const std::string key = Upper(AsciiText(header.key));
    const std::string value = AsciiText(header.value);
    const bool own = std::find(std::begin(kOwnKeys), std::end(kOwnKeys), SplitFirst(key).first) !=
                     std::end(kOwnKeys);
    if (key.empty() || own ||
        ReadNumberWord(SplitFirst(key).first).reading != Reading::kNotNumber) {
      comments_.Add(key.empty() ? value : key + (value.empty() ? "" : " " + value));
      return;
    }
    Line(key, value);
  }

  // GAIN in the unit asked for, the maximum over both blocks, and each block's rows below it
  // with its least attenuation 0.00.
  Cuts MakeCuts() {
    const float source_gain = p_.gain;
    const float gain = ConvertGain(source_gain, p_.gain_unit, unit_);
    if (!p_.gain_unit_given) {
      comments_.AddSourceGain(std::string(kSourceGainLabel) +
                              FormatShort(static_cast<double>(source_gain)) +
                              " with no unit, read as dBd");
    } else if (p_.gain_unit != unit_) {
      comments_.AddSourceGain(std::string(kSourceGainLabel) +
                              FormatShort(static_cast<double>(source_gain)) + " " +
                              std::string(GainUnitName(p_.gain_unit)));
    }
    const std::vector<double> horizontal = WholeDegrees(p_.horizontal);
    const std::vector<double> vertical = WholeDegrees(p_.vertical);
    if (!AtWholeDegrees(p_.horizontal)) {
      comments_.Add("HORIZONTAL read at whole degrees from " +
                    std::to_string(p_.horizontal.size()) + " rows, linear in dB");
    }
    if (p_.vertical.empty()) {
      comments_.Add(
          "No vertical cut in the source: VERTICAL 0.00 at every angle, as lobemap "
          "takes it");
    } else if (!AtWholeDegrees(p_.vertical)) {
      comments_.Add("VERTICAL read at whole degrees from " + std::to_string(p_.vertical.size()) +
                    " rows, linear in dB");
    }
    const double least_h = *std::min_element(horizontal.begin(), horizontal.end());
    const double least_v = *std::min_element(vertical.begin(), vertical.end());
    const double least = std::min(least_h, least_v);
    Cuts cuts;
    cuts.gain = static_cast<float>(static_cast<double>(gain) - least);
    if (std::fabs(least) >= 0.005) {
      comments_.Add("GAIN is the pattern's maximum, " + TwoDecimals(std::fabs(least)) +
                    (least < 0 ? " dB above" : " dB below") + " the source's GAIN");
    }
    cuts.horizontal = BelowPeak(horizontal, least_h);
    cuts.vertical = BelowPeak(vertical, least_v);
    AddOffset(true, least_h - least);
    AddOffset(false, least_v - least);
    return cuts;
  }

  static std::vector<float> BelowPeak(const std::vector<double>& rows, double least) {
    std::vector<float> out;
    out.reserve(rows.size());
    for (double v : rows) {
      out.push_back(static_cast<float>(std::min(kDeepestDb, std::max(0.0, v - least))));
    }
    return out;
  }

  void AddOffset(bool horizontal, double offset) {
    const auto db = static_cast<float>(std::min(kDeepestDb, offset));
    if (TwoDecimals(static_cast<double>(db)) != "0.00") {
      offsets_.push_back(CutOffsetText(horizontal, db));
    }
  }

  const MsiPattern& p_;
  GainUnit unit_;
  CommentItems comments_;
  std::vector<std::string> offsets_;  // comment items, written after all others
  std::string out_;
};

}  // namespace

std::string FormatMsi(const MsiPattern& pattern, GainUnit unit) {
  return MsiWriter(pattern, unit).Text();
}

bool WrittenAsGiven(std::string_view text) {
  return AsciiText(text) == text;
}

}  // namespace lobemap
