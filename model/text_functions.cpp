/*
 * Cuts, searches, fills and trims strings byte by byte, with no state between calls. Left, Mid and
 * Repeat raise kIllegalFunctionCall for arguments out of range, while a length past the end of the
 * text just yields fewer characters.
 */
#include "model/text_functions.h"

#include "model/program_error.h"

namespace lobemap {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

int Find(std::string_view s, std::string_view t) {
  // Without this test an empty t would be found in an empty s, at position 1.
  if (s.empty()) return 0;
  const std::size_t at = s.find(t);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string Left(std::string_view s, int n) {
  if (n < 0) throw ProgramError(kIllegalFunctionCall);
  return std::string(s.substr(0, static_cast<std::size_t>(n)));
}

std::string Mid(std::string_view s, int start, int n) {
  if (start < 1 || n < 0) throw ProgramError(kIllegalFunctionCall);
  const auto from = static_cast<std::size_t>(start - 1);
  // substr throws for a start beyond the end. Mid("dB GAIN", 8, 1) has from = 7, the size, and
  // gives an empty string.
  if (from >= s.size()) return {};
  return std::string(s.substr(from, static_cast<std::size_t>(n)));
}

std::string Repeat(int n, int ch) {
  if (n < 0 || ch < 0 || ch > 255) throw ProgramError(kIllegalFunctionCall);
  return std::string(static_cast<std::size_t>(n), static_cast<char>(ch));
}

std::string Trim(std::string_view s) {
  std::size_t first = 0;
  std::size_t last = s.size();
  while (first < last && IsBlank(s[first])) ++first;
  while (last > first && IsBlank(s[last - 1])) --last;
  return std::string(s.substr(first, last - first));
}

}  // namespace lobemap
