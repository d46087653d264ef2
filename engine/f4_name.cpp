#include "engine/f4_name.h"

namespace lobemap::engine {
namespace {

bool Plain(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

// Signs a short file name may hold besides letters and digits.
constexpr std::string_view kSigns = "_-!#$%&'()@^`{}~";

}  // namespace

std::string F4NameProblem(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  const std::string_view stem = name.substr(0, dot);
  const std::size_t ext = dot == std::string_view::npos ? 0 : name.size() - dot - 1;
  if (stem.empty()) return "it has nothing before the point";
  if (stem.find('.') != std::string_view::npos) return "it holds more than one point";
  if (stem.size() > 8 || ext > 3) return "it is longer than 8 characters, a point and 3";
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (i == dot || Plain(c) || kSigns.find(c) != std::string_view::npos) continue;
    if (c == ' ') return "it holds a blank";
    return "it holds a character that cannot be typed in a short name: " + std::string(1, c);
  }
  return "";
}

std::string ShortName(std::string_view source_stem, std::string_view ext,
                      const std::function<bool(const std::string&)>& taken) {
  std::string stem;
  for (char c : source_stem) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (Plain(c)) stem += c;
  }
  if (stem.empty()) stem = "ANTENNA";
  if (stem.size() <= 8 && !taken(stem + std::string(ext))) return stem + std::string(ext);
  for (int n = 1;; ++n) {
    // Appended piece by piece: g++ 12 at -O2 and above warns (falsely, -Wrestrict) about the
    // same text written as one sum of strings.
    std::string suffix = "~";
    suffix += std::to_string(n);
    std::string name = stem.substr(0, 8 - suffix.size());
    name += suffix;
    name += ext;
    if (!taken(name)) return name;
  }
}

}  // namespace lobemap::engine
