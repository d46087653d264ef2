#include "engine/array_site_file.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>

#include "engine/array_pattern_file.h"
#include "engine/output_file.h"
#include "engine/site_ranges.h"
#include "engine/tool_error.h"
#include "model/code_page.h"

namespace lobemap::engine {
namespace {

constexpr std::string_view kOverride = "--set ";

// A site's keys have at most four parts (antenna.2.free.phase); the TOML reader follows every
// dotted part, table header and nested value a level deeper on the stack, so a text with many
// is refused before it is read.
constexpr std::size_t kMostKeyParts = 16;
constexpr std::size_t kMostNesting = 64;
constexpr const char* kOverNested =
    "keys of more than 16 dotted parts or values nested more than 64 deep are not a site";

// What a text holds that is refused before the TOML reader reads it, and on which line (from 1).
struct TextProblem {
  std::size_t line;
  std::string what;
  bool ascii;  // a byte outside quotes and comments that is not ASCII
};

// A site's text as the TOML reader is given it, in ASCII alone: the TOML reader (toml++ 3.3)
// runs into undefined behaviour when it asks whether some characters beyond ASCII (U+00A1 to
// U+0499, U+FCF6 to U+FEFE) are blanks, which it does outside quotes, in a word it scans
// across quotes, and in a multi-line text after a line-ending backslash. So every such
// character in a text is written as its escape \uXXXX (a literal text '...' becomes a basic
// one, "..."), which TOML reads as the same text; in a comment it becomes '?'.
struct AsciiSite {
  std::string text;                    // with as many lines as the site's own
  std::optional<TextProblem> problem;  // what refuses the text before it is read
};

void AppendEscape(std::string& out, char32_t cp) {
  char escape[16];
  if (cp <= 0xFFFF) {
    std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(cp));
  } else {
    std::snprintf(escape, sizeof escape, "\\U%08X", static_cast<unsigned>(cp));
  }
  out += escape;
}

TextProblem ByteProblem(std::size_t line, unsigned char byte) {
  char code[8];
  std::snprintf(code, sizeof code, "%02X", byte);
  return {line,
          "the byte 0x" + std::string(code) +
              " outside quotes and comments: keys, numbers and words are ASCII (a text goes in "
              "quotes)",
          true};
}

// Where ToAscii is in the site's text, and what it has written so far.
struct AsciiScan {
  std::string_view text;
  AsciiSite& out;
  std::size_t line = 1;
  std::size_t dots = 0;   // the key's dots on this line
  std::size_t depth = 0;  // brackets and braces open
  bool in_value = false;  // after the '=' of a key on this line
};

// A comment from its '#' to the line end, each byte beyond ASCII as '?'. Returns the index of
// the comment's last byte.
std::size_t CopyComment(AsciiScan& s, std::size_t i) {
  for (; i < s.text.size() && s.text[i] != '\n'; ++i) {
    s.out.text += static_cast<unsigned char>(s.text[i]) >= 0x80 ? '?' : s.text[i];
  }
  return i - 1;
}

// A quoted text's extent: where its closing quotes start (or where it stops, unclosed), and
// whether it holds a character beyond ASCII.
struct QuotedText {
  std::string_view close;  // the quotes that end it
  std::size_t end = 0;     // where they start, or the line end or the text's end
  bool wide = false;       // holds a character beyond ASCII
};

// Finds the end of the text whose opening quote is at I. Refuses a backslash before a
// character beyond ASCII.
std::optional<QuotedText> FindQuotedText(AsciiScan& s, std::size_t i) {
  const std::string_view text = s.text;
  const char c = text[i];
  const bool multi = text.substr(i, 3) == std::string(3, c);
  QuotedText q;
  q.close = multi ? text.substr(i, 3) : text.substr(i, 1);
  std::size_t end = i + q.close.size();
  for (; end < text.size(); ++end) {
    if (c == '"' && text[end] == '\\') {
      if (end + 1 < text.size() && static_cast<unsigned char>(text[end + 1]) >= 0x80) {
        s.out.problem = {s.line, "a backslash before a character beyond ASCII, which is no escape",
                         false};
        return std::nullopt;
      }
      ++end;
      continue;
    }
    if (text[end] == '\n' && !multi) break;
    if (static_cast<unsigned char>(text[end]) >= 0x80) q.wide = true;
    if (text.substr(end, q.close.size()) == q.close) break;
  }
  q.end = std::min(end, text.size());
  return q;
}

// The inside of a text holding characters beyond ASCII, from FROM to END, as a basic text's
// inside: each such character as its escape. C is the text's quote. False for a text that is
// not UTF-8 (the problem is set).
bool EscapeWideText(AsciiScan& s, char c, std::size_t from, std::size_t end) {
  const std::string_view text = s.text;
  std::string& ascii = s.out.text;
  for (std::size_t k = from; k < end; ++k) {
    const auto byte = static_cast<unsigned char>(text[k]);
    if (text[k] == '\n') ++s.line;
    if (byte < 0x80) {
      // A literal text's backslashes and double quotes, escaped in the basic one.
      if (c == '\'' && (text[k] == '\\' || text[k] == '"')) ascii += '\\';
      ascii += text[k];
      if (c == '"' && text[k] == '\\' && k + 1 < end) ascii += text[++k];
      continue;
    }
    char32_t cp = 0;
    const std::size_t length = DecodeUtf8(text, k, cp);
    if (length == 0) {
      s.out.problem = {s.line, "a text that is not UTF-8", false};
      return false;
    }
    AppendEscape(ascii, cp);
    k += length - 1;
  }
  return true;
}

// A text: "..." with escapes, '...', or three quotes to three quotes over lines, its opening
// quote at I. Returns the index of its last byte, or nothing when the text is refused.
std::optional<std::size_t> CopyQuotedText(AsciiScan& s, std::size_t i) {
  const std::string_view text = s.text;
  const char c = text[i];
  const std::optional<QuotedText> q = FindQuotedText(s, i);
  if (!q) return std::nullopt;
  const std::size_t end = q->end;
  const std::size_t stop = std::min(text.size(), end + q->close.size());
  if (!q->wide) {
    for (std::size_t k = i; k < stop; ++k) s.line += text[k] == '\n' ? 1 : 0;
    s.out.text.append(text.substr(i, stop - i));
    return stop - 1;
  }
  const std::string quotes(q->close.size(), '"');
  s.out.text += quotes;
  if (!EscapeWideText(s, c, i + q->close.size(), end)) return std::nullopt;
  // A text that runs to the end of the line or the file stays open, as it was.
  const bool closed = end < text.size() && text[end] != '\n';
  if (closed) s.out.text += quotes;
  return (closed ? stop : end) - 1;
}

// Counts the brackets, braces and key dots the ASCII byte at I opens or adds, and sets the
// problem when they are too many.
void CountStructure(AsciiScan& s, std::size_t i) {
  const std::string_view text = s.text;
  const char c = text[i];
  if (c == '[' || c == '{') {
    if (++s.depth > kMostNesting) {
      s.out.problem = {s.line, kOverNested, false};
    }
  } else if ((c == ']' || c == '}') && s.depth > 0) {
    --s.depth;
  } else if (c == '=' && s.depth == 0) {
    s.in_value = true;
  } else if (c == ',') {
    s.dots = 0;
  } else if (c == '.') {
    // 1.5 in a value is a number; in a key (and in a header) every dot is a part.
    const bool number = s.in_value && i > 0 && i + 1 < text.size() &&
                        std::isdigit(static_cast<unsigned char>(text[i - 1])) &&
                        std::isdigit(static_cast<unsigned char>(text[i + 1]));
    if (!number && ++s.dots >= kMostKeyParts) {
      s.out.problem = {s.line, kOverNested, false};
    }
  }
}

// Refused besides: a key of more than kMostKeyParts parts, more than kMostNesting brackets and
// braces open at once, a byte beyond ASCII outside quotes and comments (TOML allows none there),
// a text that is not UTF-8 and a backslash before a character beyond ASCII (no escape). A
// number's decimal point is not a key's dot.
AsciiSite ToAscii(std::string_view text) {
  AsciiSite out;
  out.text.reserve(text.size());
  AsciiScan s{text, out};
  for (std::size_t i = 0; i < text.size() && !out.problem; ++i) {
    const char c = text[i];
    if (c == '\n') {
      out.text += c;
      ++s.line;
      s.dots = 0;
      if (s.depth == 0) s.in_value = false;
    } else if (c == '#') {
      i = CopyComment(s, i);
    } else if (c == '"' || c == '\'') {
      if (const std::optional<std::size_t> last = CopyQuotedText(s, i)) i = *last;
    } else if (static_cast<unsigned char>(c) >= 0x80) {
      out.problem = ByteProblem(s.line, static_cast<unsigned char>(c));
    } else {
      out.text += c;
      CountStructure(s, i);
    }
  }
  return out;
}

// The first control character of a text (below 0x20, or 0x7F), if any.
std::optional<unsigned char> ControlCharacter(std::string_view text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return u;
  }
  return std::nullopt;
}

// A key or an override as a message shows it: a control character (a NUL, a line end) as
// \xNN, so that it neither cuts the message short nor reaches the terminal raw.
std::string Printable(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    if (ControlCharacter(std::string_view(&c, 1))) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(c));
      shown += code;
    } else {
      shown += c;
    }
  }
  return shown;
}

// Where a value stands, for messages: "FILE:LINE: KEY", or "--set KEY=VALUE: KEY" for a value
// from the command line; a table that only an override made has no place of its own.
std::string Where(const toml::node& node, const std::string& key) {
  const toml::source_region& at = node.source();
  if (!at.path) return key + " (added by --set)";
  const std::string file(*at.path);
  if (file.rfind(kOverride, 0) == 0) return file + ": " + key;
  return file + ":" + std::to_string(at.begin.line) + ": " + key;
}

[[noreturn]] void Fail(const toml::node& node, const std::string& key, const std::string& what) {
  throw ToolError(kExitBadInput, Printable(Where(node, key)) + ": " + what);
}

// A table's keys must all be known, so that a misspelt one is not passed over.
void CheckKeys(const toml::table& table, const std::string& prefix,
               const std::set<std::string>& known) {
  for (const auto& [key, node] : table) {
    if (known.count(std::string(key.str())) == 0) {
      std::string list;
      for (const std::string& k : known) list += (list.empty() ? "" : ", ") + k;
      Fail(node, prefix + std::string(key.str()), "unknown key (known: " + list + ")");
    }
  }
}

std::optional<double> Number(const toml::table& table, const std::string& key,
                             const std::string& prefix) {
  const toml::node* node = table.get(key);
  if (!node) return std::nullopt;
  const std::optional<double> value = node->value<double>();
  if (!value || !std::isfinite(*value)) Fail(*node, prefix + key, "expected a number");
  if (const std::optional<std::string> problem = SiteRangeProblem(key, *value)) {
    Fail(*node, prefix + key, *problem);
  }
  return *value;
}

std::optional<std::string> Text(const toml::table& table, const std::string& key,
                                const std::string& prefix) {
  const toml::node* node = table.get(key);
  if (!node) return std::nullopt;
  if (!node->is_string()) Fail(*node, prefix + key, "expected a text in quotes");
  return std::string(*node->value<std::string_view>());
}

// A text that must be one of a few words.
template <typename T>
std::optional<T> Choice(const toml::table& table, const std::string& key, const std::string& prefix,
                        const std::vector<std::pair<std::string, T>>& words) {
  const std::optional<std::string> text = Text(table, key, prefix);
  if (!text) return std::nullopt;
  std::string list;
  for (const auto& [word, value] : words) {
    if (*text == word) return value;
    list += (list.empty() ? "\"" : ", \"") + word + "\"";
  }
  Fail(*table.get(key), prefix + key, "expected one of " + list);
}

bool Flag(const toml::table& table, const std::string& key) {
  const toml::node* node = table.get(key);
  if (!node) return false;
  if (!node->is_boolean()) Fail(*node, key, "expected true or false");
  return *node->value<bool>();
}

// The value text of an override as TOML, or as a text when it is not a TOML value (a file
// name without quotes).
toml::table OverrideValue(const std::string& value, const std::string& source) {
  const AsciiSite site = ToAscii(value);
  if (site.problem && !site.problem->ascii) {
    throw ToolError(kExitBadInput, source + ": " + site.problem->what);
  }
  // A value with characters beyond ASCII outside quotes is no TOML value: it is a text.
  if (!site.problem) {
    try {
      return toml::parse("v = " + site.text, source);
    } catch (const toml::parse_error&) {
      // Not a TOML value: a text.
    }
  }
  std::string quoted = "v = \"";
  for (char c : value) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  const AsciiSite text = ToAscii(quoted + "\"");
  if (text.problem) throw ToolError(kExitBadInput, source + ": " + text.problem->what);
  try {
    return toml::parse(text.text, source);
  } catch (const toml::parse_error& e) {
    throw ToolError(kExitBadInput, source + ": " + std::string(e.description()));
  }
}

void ApplyOverride(toml::table& root, const std::string& text) {
  const std::string source = Printable(std::string(kOverride) + text);
  const auto equals = text.find('=');
  if (equals == std::string::npos || equals == 0) {
    throw ToolError(kExitBadInput, source + ": expected KEY=VALUE");
  }
  const std::string path = text.substr(0, equals);
  toml::table value = OverrideValue(text.substr(equals + 1), source);
  // Walk the dotted key: a number after an array picks its element, counting from 1; one past
  // the last adds a table.
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const auto dot = path.find('.', start);
    parts.push_back(path.substr(start, dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
    if (parts.size() >= kMostKeyParts) {
      throw ToolError(kExitBadInput, source + ": a key of more than " +
                                         std::to_string(kMostKeyParts) + " dotted parts");
    }
  }
  toml::table* table = &root;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    toml::node* next = table->get(parts[i]);
    if (next && next->is_array()) {
      toml::array& array = *next->as_array();
      std::size_t index = 0;
      const std::string& n = parts[i + 1];
      const auto [end, error] = std::from_chars(n.data(), n.data() + n.size(), index);
      if (i + 2 >= parts.size() || n.empty() || error != std::errc() ||
          end != n.data() + n.size() || index < 1 || index > array.size() + 1) {
        throw ToolError(kExitBadInput, source + ": " + parts[i] + " needs a number from 1 to " +
                                           std::to_string(array.size() + 1) + " and a key");
      }
      if (index == array.size() + 1) array.push_back(toml::table{});
      table = array[index - 1].as_table();
      ++i;
    } else {
      if (!next) next = &table->insert_or_assign(parts[i], toml::table{}).first->second;
      table = next->as_table();
    }
    if (!table) throw ToolError(kExitBadInput, source + ": " + parts[i] + " is not a table");
  }
  // Moved, not copied: a node keeps its source (the override's text) only when it is moved.
  std::move(*value.get("v")).visit([&](auto&& node) {
    table->insert_or_assign(parts.back(), std::forward<decltype(node)>(node));
  });
}

// Files named in the site file are relative to its folder, those named on the command line
// to the current one.
std::filesystem::path Folder(const toml::node& node, const std::string& site_path) {
  const auto& at = node.source().path;
  if (!at || at->rfind(kOverride, 0) == 0) return {};
  return std::filesystem::path(site_path).parent_path();
}

// What a free range must be beyond LOW below HIGH.
struct FreeRange {
  double low;
  double high;
  std::size_t number;  // the antenna's, from 1
  bool power_db_free;  // the table frees power_db too
};

// The key of the site ranges' table that bounds a free value.
std::string_view RangeKey(FreeValue::What what) {
  switch (what) {
    case FreeValue::What::kPhase:
      return "phase";
    case FreeValue::What::kPowerDb:
      return "power_db";
    case FreeValue::What::kPower:
      return "power";
    case FreeValue::What::kBearing:
      return "bearing";
    case FreeValue::What::kMechanicalTilt:
      return "mechanical_tilt";
    case FreeValue::What::kEast:
    case FreeValue::What::kNorth:
    case FreeValue::What::kUp:
      break;
  }
  return "position";
}

void CheckFreeRange(const toml::node& range, const std::string& name, FreeValue::What what,
                    const FreeRange& r) {
  if (what == FreeValue::What::kPowerDb && r.number == 1) {
    Fail(range, name, "power_db is relative to antenna 1, which cannot be free");
  }
  if (what == FreeValue::What::kPower && !(r.low > 0)) {
    Fail(range, name, "a power share must stay above 0: LOW above 0");
  }
  if (what == FreeValue::What::kPower && r.power_db_free) {
    Fail(range, name, "give free.power or free.power_db");
  }
  if (what == FreeValue::What::kMechanicalTilt && (r.low < -90 || r.high > 90)) {
    Fail(range, name, "a mechanical tilt lies within -90 to 90 degrees");
  }
  // Each end within what the value itself may be.
  const std::string_view ranged = RangeKey(what);
  for (const double end : {r.low, r.high}) {
    if (const std::optional<std::string> problem = SiteRangeProblem(ranged, end)) {
      Fail(range, name, *problem);
    }
  }
  // The search moves each value in steps of what a rigger can set: 0.01 degree or dB,
  // 0.001 of a power share, 1 mm.
  const double tick = FreeValueTick(what);
  if (std::floor(r.high / tick + 1e-6) <= std::ceil(r.low / tick - 1e-6)) {
    char step[16];
    std::snprintf(step, sizeof step, "%g", tick);
    Fail(range, name, std::string("no room: the range holds no two settings ") + step + " apart");
  }
}

// The antenna's `free` table: each value LOW to HIGH, LOW below HIGH.
std::vector<FreeValue> ReadFree(const toml::table& t, std::size_t number,
                                const std::string& prefix) {
  std::vector<FreeValue> out;
  const toml::node* node = t.get("free");
  if (!node) return out;
  const toml::table* free = node->as_table();
  if (!free) Fail(*node, prefix + "free", "expected a table of [LOW, HIGH] ranges");
  CheckKeys(*free, prefix + "free.",
            {"phase", "power_db", "power", "east", "north", "up", "bearing", "mechanical_tilt"});
  const std::pair<const char*, FreeValue::What> whats[] = {
      {"phase", FreeValue::What::kPhase},
      {"power_db", FreeValue::What::kPowerDb},
      {"power", FreeValue::What::kPower},
      {"east", FreeValue::What::kEast},
      {"north", FreeValue::What::kNorth},
      {"up", FreeValue::What::kUp},
      {"bearing", FreeValue::What::kBearing},
      {"mechanical_tilt", FreeValue::What::kMechanicalTilt}};
  for (const auto& [key, what] : whats) {
    const toml::node* range = free->get(key);
    if (!range) continue;
    const std::string name = prefix + "free." + key;
    const toml::array* ends = range->as_array();
    const std::optional<double> low =
        ends && ends->size() == 2 ? (*ends)[0].value<double>() : std::nullopt;
    const std::optional<double> high =
        ends && ends->size() == 2 ? (*ends)[1].value<double>() : std::nullopt;
    if (!low || !high || !std::isfinite(*low) || !std::isfinite(*high) || !(*low < *high)) {
      Fail(*range, name, "expected [LOW, HIGH], LOW below HIGH");
    }
    CheckFreeRange(*range, name, what, {*low, *high, number, free->get("power_db") != nullptr});
    out.push_back({number - 1, what, *low, *high, prefix + key});
  }
  return out;
}

// A pattern file as read for the site, by its path and the reading of its VERTICAL block: a file
// that several antennas share is read and prepared once, and they share its cuts.
struct LoadedPattern {
  std::string path;
  std::optional<VerticalReference> reference;
  AntennaPattern pattern;
};

// What the site reads of each antenna beside its own values.
struct AntennaContext {
  const ArraySite& site;
  const std::string& site_path;
  const std::optional<double>& spacing;
  double axis;
  double reference_power;
  std::optional<VerticalReference> reference;  // from the command line, over `vertical`
  std::vector<std::string>& warnings;
  std::vector<LoadedPattern>& loaded;
  const PatternLoader& load;
};

const AntennaPattern& PatternOf(const std::string& path, std::optional<VerticalReference> reference,
                                const AntennaContext& c, const std::string& where) {
  for (const LoadedPattern& p : c.loaded) {
    if (p.path == path && p.reference == reference) return p.pattern;
  }
  std::vector<std::string> warnings;
  try {
    c.loaded.push_back({path, reference, c.load(path, c.site.unit, reference, warnings)});
  } catch (const ToolError& e) {
    throw ToolError(e.status(), std::string(e.what()) + " (" + where + ")");
  }
  for (std::string& w : warnings) {
    if (std::find(c.warnings.begin(), c.warnings.end(), w) == c.warnings.end()) {
      c.warnings.push_back(std::move(w));
    }
  }
  return c.loaded.back().pattern;
}

// An antenna's position: its own [east, north, up], or else its place along the site's axis
// at the site's spacing, or else the origin.
Vector3 AntennaPosition(const toml::table& t, std::size_t number, const std::string& prefix,
                        const AntennaContext& c) {
  if (const toml::node* position = t.get("position")) {
    const toml::array* xyz = position->as_array();
    if (!xyz || xyz->size() != 3) {
      Fail(*position, prefix + "position", "expected [east, north, up] in metres");
    }
    double v[3];
    for (std::size_t k = 0; k < 3; ++k) {
      const std::optional<double> x = (*xyz)[k].value<double>();
      if (!x || !std::isfinite(*x)) {
        Fail(*position, prefix + "position", "expected [east, north, up] in metres");
      }
      if (const std::optional<std::string> problem = SiteRangeProblem("position", *x)) {
        Fail(*position, prefix + "position", "each of east, north and up " + *problem);
      }
      v[k] = *x;
    }
    return {v[0], v[1], v[2]};
  }
  if (!c.spacing) return {};
  // Along the site's axis, the first antenna at the origin.
  const double along = *c.spacing * static_cast<double>(number - 1);
  if (const std::optional<std::string> problem = SiteRangeProblem("position", along)) {
    Fail(t, prefix + "position", "the spacing puts the antenna too far: it " + *problem);
  }
  const Vector3 d = DirectionVector(c.axis, 0);
  return {along * d.east, along * d.north, 0};
}

// An antenna's share of the power: its power, or its power_db over antenna 1's power, or 1.
double AntennaPower(const toml::table& t, std::size_t number, const std::string& prefix,
                    double reference_power) {
  const std::optional<double> power = Number(t, "power", prefix);
  const std::optional<double> power_db = Number(t, "power_db", prefix);
  if (power && power_db) Fail(*t.get("power_db"), prefix + "power_db", "give power or power_db");
  if (power_db && number == 1 && *power_db != 0) {
    Fail(*t.get("power_db"), prefix + "power_db", "is relative to antenna 1, so 0 here");
  }
  return power ? *power : power_db ? reference_power * std::pow(10.0, *power_db / 10) : 1;
}

ArrayAntenna ReadAntenna(const toml::table& t, std::size_t number, const AntennaContext& c) {
  const std::string prefix = "antenna." + std::to_string(number) + ".";
  CheckKeys(t, prefix,
            {"pattern", "vertical", "bearing", "mechanical_tilt", "position", "power", "power_db",
             "phase", "loss_db", "free"});
  ArrayAntenna a;
  const toml::node* pattern = t.get("pattern");
  if (!pattern) Fail(t, prefix + "pattern", "missing: the antenna's pattern file");
  const std::string file = *Text(t, "pattern", prefix);
  const std::filesystem::path full = Folder(*pattern, c.site_path) / file;
  const std::optional<VerticalReference> vertical = Choice<VerticalReference>(
      t, "vertical", prefix,
      {{"horizon", VerticalReference::kHorizon}, {"zenith", VerticalReference::kZenith}});
  if (vertical && KindOfPath(full.string()) != PatternFileKind::kMsi) {
    Fail(*t.get("vertical"), prefix + "vertical",
         "is for a .msi or .pln pattern, whose VERTICAL block it reads");
  }
  a.pattern = PatternOf(full.string(), c.reference ? c.reference : vertical, c,
                        Where(*pattern, prefix + "pattern"));
  a.bearing = Number(t, "bearing", prefix).value_or(0);
  a.mechanical_tilt = Number(t, "mechanical_tilt", prefix).value_or(0);
  a.phase = Number(t, "phase", prefix).value_or(0);
  a.loss_db = Number(t, "loss_db", prefix).value_or(0);
  a.position = AntennaPosition(t, number, prefix, c);
  a.power = AntennaPower(t, number, prefix, c.reference_power);
  return a;
}

// The site file's text, read as TOML with the --set overrides applied.
toml::table ParseSite(const std::string& path, const std::vector<std::string>& overrides) {
  const std::string text = ReadWholeFile(path);
  const AsciiSite ascii = ToAscii(text);
  if (ascii.problem) {
    throw ToolError(kExitBadInput,
                    path + ":" + std::to_string(ascii.problem->line) + ": " + ascii.problem->what);
  }
  toml::table root;
  try {
    root = toml::parse(ascii.text, path);
  } catch (const toml::parse_error& e) {
    throw ToolError(kExitBadInput, path + ":" + std::to_string(e.source().begin.line) + ": " +
                                       std::string(e.description()));
  }
  for (const std::string& o : overrides) ApplyOverride(root, o);
  return root;
}

// The site's name, or the file's own name without its extension.
void ReadSiteName(SiteFile& out, const toml::table& root, const std::string& path) {
  out.name = Text(root, "name", "").value_or(std::filesystem::path(path).stem().string());
  const toml::node* name_node = root.get("name");
  out.name_at = name_node ? Printable(Where(*name_node, "name")) : path;
  // The name goes into the report and the --msi file's NAME line: a line end in it would
  // start lines of its own there, and other control characters reach the terminal raw.
  if (const std::optional<unsigned char> c = ControlCharacter(out.name)) {
    char code[8];
    std::snprintf(code, sizeof code, "%02X", *c);
    const std::string what = "holds the control character 0x" + std::string(code) +
                             ", which the report and the --msi file cannot show";
    if (const toml::node* name = root.get("name")) Fail(*name, "name", what);
    throw ToolError(kExitBadInput, path + ": the file's name " + what + "; give the site a name");
  }
}

// How the antennas' fields are summed: the unit, the method, the sum and the normalisation.
void ReadCombination(ArraySite& site, const toml::table& root) {
  site.unit = Choice<GainUnit>(root, "unit", "", {{"dBd", GainUnit::kDbd}, {"dBi", GainUnit::kDbi}})
                  .value_or(GainUnit::kDbd);
  site.method =
      Choice<CombineMethod>(root, "method", "",
                            {{"weighted", CombineMethod::kWeighted}, {"sum", CombineMethod::kSum}})
          .value_or(CombineMethod::kWeighted);
  site.sum = Flag(root, "classic_sum") ? SumConvention::kClassic : SumConvention::kPhysical;
  site.normalise =
      Choice<Normalisation>(root, "normalise", "",
                            {{"power", Normalisation::kPower}, {"none", Normalisation::kNone}})
          .value_or(Normalisation::kPower);
  if (site.sum == SumConvention::kClassic) {
    if (root.get("normalise") && site.normalise == Normalisation::kPower) {
      Fail(*root.get("normalise"), "normalise",
           "the classic sum is not a power: classic_sum = true goes with normalise = \"none\"");
    }
    site.normalise = Normalisation::kNone;
  }
}

// The transmitter's power, in watts or dBW, and the site's feeder loss.
void ReadTransmitter(ArraySite& site, const toml::table& root) {
  const std::optional<double> watts = Number(root, "transmitter_power_w", "");
  const std::optional<double> dbw = Number(root, "transmitter_power_dbw", "");
  if (watts && dbw) {
    Fail(*root.get("transmitter_power_dbw"), "transmitter_power_dbw",
         "give transmitter_power_w or transmitter_power_dbw");
  }
  if (watts) site.transmitter_power_w = *watts;
  if (dbw) site.transmitter_power_w = std::pow(10.0, *dbw / 10);
  site.loss_db = Number(root, "loss_db", "").value_or(0);
}

// The spacing of the antennas along the axis in metres, given in metres or in degrees of the
// wavelength at FREQUENCY_MHZ.
std::optional<double> ReadSpacing(const toml::table& root, double frequency_mhz) {
  std::optional<double> spacing = Number(root, "spacing", "");
  if (const std::optional<double> degrees = Number(root, "spacing_deg", "")) {
    if (spacing) Fail(*root.get("spacing_deg"), "spacing_deg", "give spacing or spacing_deg");
    spacing = DegreesToMetres(*degrees, frequency_mhz);
  }
  return spacing;
}

// The [[antenna]] tables, 1 to kMaxArrayAntennas of them.
const toml::array& AntennaTables(const toml::table& root) {
  const toml::node* antennas = root.get("antenna");
  if (!antennas) Fail(root, "antenna", "missing: one [[antenna]] table per antenna");
  const toml::array* list = antennas->as_array();
  if (!list || list->empty() || list->size() > kMaxArrayAntennas) {
    Fail(*antennas, "antenna", "expected 1 to 32 [[antenna]] tables");
  }
  return *list;
}

}  // namespace

SiteFile ReadSiteFile(const std::string& path, const std::vector<std::string>& overrides,
                      std::optional<VerticalReference> reference, const PatternLoader& load) {
  const toml::table root = ParseSite(path, overrides);
  CheckKeys(root, "",
            {"name", "frequency", "unit", "method", "classic_sum", "normalise", "axis", "spacing",
             "spacing_deg", "transmitter_power_w", "transmitter_power_dbw", "loss_db", "antenna"});
  SiteFile out;
  ReadSiteName(out, root, path);
  ArraySite& site = out.site;
  const std::optional<double> frequency = Number(root, "frequency", "");
  if (!frequency) Fail(root, "frequency", "missing: the frequency in MHz");
  if (*frequency <= 0) Fail(*root.get("frequency"), "frequency", "must be above 0 MHz");
  site.frequency_mhz = *frequency;
  ReadCombination(site, root);
  ReadTransmitter(site, root);
  const double axis = Number(root, "axis", "").value_or(90);
  const std::optional<double> spacing = ReadSpacing(root, site.frequency_mhz);
  const toml::array& list = AntennaTables(root);
  double reference_power = 1;
  std::vector<LoadedPattern> loaded;
  const PatternLoader loader = load ? load : PatternLoader(LoadPatternFile);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const toml::table* t = list[i].as_table();
    if (!t) Fail(list[i], "antenna." + std::to_string(i + 1), "expected a table");
    const AntennaContext context{site,      path,         spacing, axis,  reference_power,
                                 reference, out.warnings, loaded,  loader};
    site.antennas.push_back(ReadAntenna(*t, i + 1, context));
    out.pattern_files.push_back(t->get("pattern")->value_or(std::string()));
    if (i == 0) reference_power = site.antennas[0].power;
    const std::vector<FreeValue> free =
        ReadFree(*t, i + 1, "antenna." + std::to_string(i + 1) + ".");
    out.free.insert(out.free.end(), free.begin(), free.end());
  }
  out.reference_power = reference_power;
  return out;
}

void SetFreeValue(ArraySite& site, const FreeValue& free, double value, double reference_power) {
  ArrayAntenna& a = site.antennas[free.antenna];
  switch (free.what) {
    case FreeValue::What::kPhase:
      a.phase = value;
      break;
    case FreeValue::What::kPowerDb:
      a.power = reference_power * std::pow(10.0, value / 10);
      break;
    case FreeValue::What::kEast:
      a.position.east = value;
      break;
    case FreeValue::What::kNorth:
      a.position.north = value;
      break;
    case FreeValue::What::kUp:
      a.position.up = value;
      break;
    case FreeValue::What::kPower:
      a.power = value;
      break;
    case FreeValue::What::kBearing:
      a.bearing = value;
      break;
    case FreeValue::What::kMechanicalTilt:
      a.mechanical_tilt = value;
      break;
  }
}

double FreeValueTick(FreeValue::What what) {
  switch (what) {
    case FreeValue::What::kEast:
    case FreeValue::What::kNorth:
    case FreeValue::What::kUp:
    case FreeValue::What::kPower:
      return 0.001;
    default:
      return 0.01;
  }
}

}  // namespace lobemap::engine
