/*
 * Writes a converted file's source into a note and reads it back. SourceText joins the name and,
 * if given, the identity; ConvertedFromNote puts the prefix before that text;
 * ReadConvertedFromNote takes the result apart from the right. Writer and reader share the markers
 * and the set of bare characters below, so a change to one of these also changes which existing
 * notes can still be read.
 */
#include "model/source_note.h"

namespace lobemap {
namespace {

constexpr std::string_view kConvertedFrom = "Converted from ";
// This marker and kHashWord both hold blanks. PercentEncoded writes a blank as %20, so neither
// marker can occur inside an encoded path.
constexpr std::string_view kUriStart = " (file://";
constexpr std::string_view kHashWord = " sha256 ";
constexpr std::size_t kHashDigits = 64;
constexpr std::string_view kHex = "0123456789abcdef";
constexpr std::string_view kUpperHex = "0123456789ABCDEF";  // of %XX, as RFC 3986 advises

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/';
}

std::string PercentEncoded(std::string_view path) {
  std::string out;
  for (const char ch : path) {
    // Where char is signed, a byte from 128 up would be negative and index kUpperHex out of range;
    // hence the cast.
    const auto c = static_cast<unsigned char>(ch);
    if (Unreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += kUpperHex[c >> 4];
      out += kUpperHex[c & 15];
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path of a URI's %XX form; none where a byte stands bare that the writer would have
// encoded, or a % is not followed by two hexadecimal digits.
std::optional<std::string> PercentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c != '%') {
      if (!Unreserved(c)) return std::nullopt;
      out += text[i];
      continue;
    }
    // An index past the end counts as a bad digit, so a text ending in "%4" gives none. "%41"
    // gives 4 x 16 + 1 = 65, the letter A.
    const int high = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
    const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

bool IsHash(std::string_view text) {
  // The reader takes the digits just as the writer is given them: a hash in upper case is refused.
  return text.size() == kHashDigits && text.find_first_not_of(kHex) == std::string_view::npos;
}

}  // namespace

std::string SourceText(std::string_view name, const std::optional<SourceIdentity>& identity) {
  std::string text(name);
  if (identity) {
    text += kUriStart;
    text += PercentEncoded(identity->path);
    text += kHashWord;
    text += identity->sha256;
    text += ')';
  }
  return text;
}

std::string ConvertedFromNote(std::string_view source_text) {
  return std::string(kConvertedFrom) + std::string(source_text);
}

std::optional<NotedSource> ReadConvertedFromNote(std::string_view note) {
  if (!note.starts_with(kConvertedFrom)) return std::nullopt;
  const std::string_view rest = note.substr(kConvertedFrom.size());
  // Until all checks have passed, the whole rest is the name and there is no identity; each early
  // return below hands back just that.
  NotedSource source{std::string(rest), std::nullopt};
  // The last marker counts, because a name may itself contain the same characters.
  const std::size_t open = rest.rfind(kUriStart);
  if (open == std::string_view::npos || !rest.ends_with(')')) return source;
  const std::string_view inside =
      rest.substr(open + kUriStart.size(), rest.size() - 1 - open - kUriStart.size());
  const std::size_t word = inside.rfind(kHashWord);
  if (word == std::string_view::npos) return source;
  const std::string_view hash = inside.substr(word + kHashWord.size());
  const std::optional<std::string> path = PercentDecoded(inside.substr(0, word));
  if (!IsHash(hash) || !path || !path->starts_with('/')) return source;
  source.name = std::string(rest.substr(0, open));
  source.identity = SourceIdentity{*path, std::string(hash)};
  return source;
}

}  // namespace lobemap
