/*
 * Pairs a file's resolved path with a digest of its contents, so that the same bytes give the same
 * digest wherever the file lies.
 */
#include "tools/source_identity.h"

#include <nettle/sha2.h>

#include <array>
#include <filesystem>

#include "engine/output_file.h"

namespace lobemap::tools {

std::string Sha256Hex(std::string_view bytes) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
  std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
  sha256_digest(&context, digest.size(), digest.data());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (const std::uint8_t b : digest) {
    // High half first, so the byte 0x3a becomes "3a".
    hex += kHex[b >> 4];
    hex += kHex[b & 15];
  }
  return hex;
}

SourceIdentity IdentifySource(const std::string& path) {
  // Read first, so an unreadable file throws before any path work.
  const std::string bytes = engine::ReadWholeFile(path);
  // The file was read: the path leads to it, and canonical() only fails on a race.
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::canonical(path, ec);
  // This fallback tidies "." and ".." in the text only and does not resolve symbolic links.
  if (ec) canonical = std::filesystem::absolute(path).lexically_normal();
  return {canonical.string(), Sha256Hex(bytes)};
}

}  // namespace lobemap::tools
