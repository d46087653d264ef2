// The plain peer of lobemap-calc's sweep and single case: the same antennas loaded by the
// engine's own functions, then one bare loop per case written for speed alone (PeerSumCase),
// the cases split over the threads in equal runs, every row formatted into memory and written
// at the end. It
// stands for the fastest program a developer would write for the same rows, against which the
// tool is measured.
//
// usage: lobemap_sweep_peer ANT1 ANT2 AZ2 SPACING PHASE [THREADS]
//   SPACING and PHASE are a value or FIRST:LAST:STEP; with a range the CSV rows of the sweep
//   go to standard output, otherwise the four report lines of the one setting.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/peer_case.h"
#include "model/antenna_pattern.h"
#include "model/array_result.h"
#include "model/loaded_antenna.h"

namespace {

std::string Bytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<float> Values(const std::string& text) {
  const auto a = text.find(':');
  if (a == std::string::npos) return {std::stof(text)};
  const auto b = text.find(':', a + 1);
  const double first = std::stod(text.substr(0, a));
  const double last = std::stod(text.substr(a + 1, b - a - 1));
  const double step = std::stod(text.substr(b + 1));
  std::vector<float> values;
  const double count = std::floor((last - first) / step + 1e-9) + 1;
  for (long k = 0; k < static_cast<long>(count); ++k) {
    values.push_back(static_cast<float>(first + static_cast<double>(k) * step));
  }
  return values;
}

char* PutNumber(char* p, float v) {
  return std::to_chars(p, p + 32, static_cast<double>(v), std::chars_format::general, 9).ptr;
}

char* PutLevel(char* p, float field) {
  const float ratio = field / 10.0f;
  if (ratio == 0.0f) return p;
  const float level = std::log(ratio) * 10.0f / 2.3025848f;
  return std::to_chars(p, p + 48, static_cast<double>(level), std::chars_format::fixed, 2).ptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: lobemap_sweep_peer ANT1 ANT2 AZ2 SPACING PHASE [THREADS]\n");
    return 2;
  }
  using namespace lobemap;
  const Pattern p1 = ReadPattern(Bytes(argv[1]), PatternParts::kHorizontalAndVertical);
  const Pattern p2 = ReadPattern(Bytes(argv[2]), PatternParts::kHorizontal);
  const AzimuthArray ant1 = LoadAntenna1(StartAntenna1(), p1, {}).field;
  const AzimuthArray ant2 = LoadAntenna2(StartAntenna2(), p2, std::stof(argv[3])).field;
  const std::vector<float> spacings = Values(argv[4]);
  const std::vector<float> phases = Values(argv[5]);
  const bool sweep = std::string(argv[4]).find(':') != std::string::npos ||
                     std::string(argv[5]).find(':') != std::string::npos;
  if (!sweep) {
    const bench::PeerExtremes e = bench::PeerSumCase(ant1, ant2, spacings[0], phases[0], 875);
    for (const std::string& line : Report(e.max_field, static_cast<float>(e.max_index), e.min_field,
                                          static_cast<float>(e.min_index), 1.0f)) {
      std::string utf8;
      for (char ch : line) utf8 += ch == '\xF8' ? std::string("\xC2\xB0") : std::string(1, ch);
      std::printf("%s\n", utf8.c_str());
    }
    return 0;
  }
  const std::size_t rows = spacings.size() * phases.size();
  const unsigned threads =
      argc > 6 ? static_cast<unsigned>(std::stoi(argv[6])) : std::thread::hardware_concurrency();
  std::vector<std::string> parts(threads);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      const std::size_t first = rows * t / threads;
      const std::size_t last = rows * (t + 1) / threads;
      std::string& out = parts[t];
      out.resize((last - first) * 96);
      char* p = out.data();
      for (std::size_t r = first; r < last; ++r) {
        const float spacing = spacings[r / phases.size()];
        const float phase = phases[r % phases.size()];
        const bench::PeerExtremes e = bench::PeerSumCase(ant1, ant2, spacing, phase, 875);
        p = PutNumber(p, spacing);
        *p++ = ',';
        p = PutNumber(p, phase);
        *p++ = ',';
        p = PutLevel(p, e.max_field);
        *p++ = ',';
        p = PutNumber(p, 360.0f - static_cast<float>(e.max_index));
        *p++ = ',';
        p = PutLevel(p, e.min_field);
        *p++ = ',';
        p = PutNumber(p, 360.0f - static_cast<float>(e.min_index));
        *p++ = '\n';
      }
      out.resize(static_cast<std::size_t>(p - out.data()));
    });
  }
  for (std::thread& t : pool) t.join();
  std::fputs("spacing,phase,max_db,max_azimuth,null_db,null_azimuth\n", stdout);
  for (const std::string& part : parts) std::fwrite(part.data(), 1, part.size(), stdout);
  return 0;
}
