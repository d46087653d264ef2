// The plain peers of lobemap-array, written from the README's formulas alone (the physics of
// lobemap-array) and nothing of the engine: the mast that bench/array.sh gives the tool, N
// panels of one horizon-referenced .msi file at bearings 0, 90, 180, 270 round a mast, four to
// a level. It reads the file, works out the horizontal diagram at the horizon and the vertical
// one at its maximum's bearing, or the azimuth x elevation grid, and writes them as the tool's
// CSVs.
//
//   lobemap_array_peer plain|vector PATTERN.msi ANTENNAS STEP [THREADS] [--grid|--horizontal]
//
// plain: one direction at a time with the C library's functions, on one thread: what a
// straightforward program does. vector: the floor, each antenna over four or eight directions
// at once with SLEEF's vector functions (as the engine), the directions split over THREADS
// threads in equal runs, the grid's rows in batches of 4 x THREADS written in order.
// --horizontal: the horizontal diagram alone.
#include <immintrin.h>
#include <sleef.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kRad = std::numbers::pi / 180.0;
constexpr int kLanes = 4;

struct Sample {
  double angle;
  double attenuation;
};

// A cut of evenly spaced rows from 0 (as vendor files have them): the row from the angle, moved
// to the last at or below it; the straight line to the next, round through 360.
struct Cut {
  std::vector<Sample> s;
  double per_row = 1;
  double At(double a) const {
    if (a < 0) a += 360;
    const auto n = static_cast<long>(s.size());
    long i = std::min(n - 1, static_cast<long>(a * per_row));
    while (i + 1 < n && s[static_cast<std::size_t>(i + 1)].angle <= a) ++i;
    while (i >= 0 && s[static_cast<std::size_t>(i)].angle > a) --i;
    const Sample& lo = s[static_cast<std::size_t>(i)];
    if (lo.angle == a) return lo.attenuation;
    Sample hi = i + 1 < n ? s[static_cast<std::size_t>(i + 1)] : s[0];
    if (i + 1 == n) hi.angle += 360;
    return lo.attenuation +
           (a - lo.angle) / (hi.angle - lo.angle) * (hi.attenuation - lo.attenuation);
  }
};

struct Antenna {
  double f[3], r[3], u[3], p[3];
  double feed;
};

struct Site {
  Cut h, v;
  double gain = 0;
  double k = 0;
  double weight = 0;
  std::vector<Antenna> antennas;
};

Site Read(const char* path, int count) {
  Site site;
  FILE* file = std::fopen(path, "r");
  if (!file) std::exit(1);
  char line[256];
  Cut* cut = nullptr;
  while (std::fgets(line, sizeof line, file)) {
    float a = 0, b = 0;
    if (std::strncmp(line, "GAIN", 4) == 0)
      site.gain = static_cast<double>(std::strtof(line + 4, nullptr));
    if (std::strncmp(line, "HORIZONTAL", 10) == 0) cut = &site.h;
    if (std::strncmp(line, "VERTICAL", 8) == 0) cut = &site.v;
    if (cut && std::sscanf(line, "%f %f", &a, &b) == 2) {
      cut->s.push_back({static_cast<double>(a), static_cast<double>(b)});
    }
  }
  std::fclose(file);
  for (Cut* c : {&site.h, &site.v}) c->per_row = static_cast<double>(c->s.size()) / 360;
  const double frequency = 470;
  site.k = 2 * std::numbers::pi * frequency / 299.792458;
  site.weight = std::sqrt(1.0 / count);
  for (int n = 0; n < count; ++n) {
    const double b = (n % 4) * 90 * kRad, t = 1.5 * kRad;
    const double level = n / 4;
    Antenna a{{std::sin(b) * std::cos(t), std::cos(b) * std::cos(t), -std::sin(t)},
              {std::cos(b), -std::sin(b), 0},
              {std::sin(b) * std::sin(t), std::cos(b) * std::sin(t), std::cos(t)},
              {std::round(4000 * std::sin(b)) / 1e4, std::round(4000 * std::cos(b)) / 1e4,
               std::round(600 * level) / 1e3},
              20 * level * kRad};  // the site file's positions: 4 and 3 decimals
    site.antennas.push_back(a);
  }
  return site;
}

// The weighted method and the physical sum, one direction.
double Plain(const Site& s, double bearing, double elevation) {
  const double d[3] = {std::cos(elevation * kRad) * std::sin(bearing * kRad),
                       std::cos(elevation * kRad) * std::cos(bearing * kRad),
                       std::sin(elevation * kRad)};
  double re = 0, im = 0, scale = 0;
  for (const Antenna& a : s.antennas) {
    const double x = d[0] * a.f[0] + d[1] * a.f[1] + d[2] * a.f[2];
    const double y = d[0] * a.r[0] + d[1] * a.r[1] + d[2] * a.r[2];
    const double z = std::clamp(d[0] * a.u[0] + d[1] * a.u[1] + d[2] * a.u[2], -1.0, 1.0);
    double phi = std::atan2(y, x) / kRad;
    if (phi < 0) phi += 360;
    const double theta = -std::asin(z) / kRad;
    const double c = 0.5 * (1 + std::cos(phi * kRad));
    const double h_plane = c * s.h.At(0) + (1 - c) * s.h.At(180);
    const double att = c * s.v.At(theta) + (1 - c) * s.v.At(180 - theta) +
                       std::cos(theta * kRad) * (s.h.At(phi) - h_plane);
    const double amp = s.weight * std::exp((s.gain - att) * (std::numbers::ln10 / 20));
    const double path = a.p[0] * d[0] + a.p[1] * d[1] + a.p[2] * d[2];
    const double psi = s.k * path - a.feed;
    re += amp * std::cos(psi);
    im += amp * std::sin(psi);
    scale += amp;
  }
  const double size = std::hypot(re, im);
  return size < 3e-8 * scale ? -HUGE_VAL : 10 * std::log10(re * re + im * im);
}

// The same over kLanes directions at once.
void Vector(const Site& s, const double* bearing, const double* elevation, double* out) {
  alignas(32) double d[3][kLanes], x[kLanes], y[kLanes], z[kLanes], phi[kLanes], theta[kLanes];
  alignas(32) double cp[kLanes], ct[kLanes], arg[kLanes], amp[kLanes], psi[kLanes];
  alignas(32) double sn[kLanes], cs[kLanes], re[kLanes] = {}, im[kLanes] = {}, scale[kLanes] = {};
  for (int j = 0; j < kLanes; ++j) {
    d[0][j] = std::cos(elevation[j] * kRad) * std::sin(bearing[j] * kRad);
    d[1][j] = std::cos(elevation[j] * kRad) * std::cos(bearing[j] * kRad);
    d[2][j] = std::sin(elevation[j] * kRad);
  }
  const double ahead = s.h.At(0), behind = s.h.At(180);
  for (const Antenna& a : s.antennas) {
    for (int j = 0; j < kLanes; ++j) {
      x[j] = d[0][j] * a.f[0] + d[1][j] * a.f[1] + d[2][j] * a.f[2];
      y[j] = d[0][j] * a.r[0] + d[1][j] * a.r[1] + d[2][j] * a.r[2];
      z[j] = std::clamp(d[0][j] * a.u[0] + d[1][j] * a.u[1] + d[2][j] * a.u[2], -1.0, 1.0);
    }
    _mm256_store_pd(phi, Sleef_atan2d4_u10avx2(_mm256_load_pd(y), _mm256_load_pd(x)));
    _mm256_store_pd(theta, Sleef_asind4_u10avx2(_mm256_load_pd(z)));
    for (int j = 0; j < kLanes; ++j) {
      phi[j] = phi[j] / kRad;
      if (phi[j] < 0) phi[j] += 360;
      theta[j] = -theta[j] / kRad;
      cp[j] = phi[j] * kRad;
      ct[j] = theta[j] * kRad;
    }
    _mm256_store_pd(cp, Sleef_cosd4_u10avx2(_mm256_load_pd(cp)));
    _mm256_store_pd(ct, Sleef_cosd4_u10avx2(_mm256_load_pd(ct)));
    for (int j = 0; j < kLanes; ++j) {
      const double c = 0.5 * (1 + cp[j]);
      const double att = c * s.v.At(theta[j]) + (1 - c) * s.v.At(180 - theta[j]) +
                         ct[j] * (s.h.At(phi[j]) - (c * ahead + (1 - c) * behind));
      arg[j] = (s.gain - att) * (std::numbers::ln10 / 20);
      psi[j] = s.k * (a.p[0] * d[0][j] + a.p[1] * d[1][j] + a.p[2] * d[2][j]) - a.feed;
    }
    _mm256_store_pd(amp, Sleef_expd4_u10avx2(_mm256_load_pd(arg)));
    const Sleef___m256d_2 sc = Sleef_sincosd4_u10avx2(_mm256_load_pd(psi));
    _mm256_store_pd(sn, sc.x);
    _mm256_store_pd(cs, sc.y);
    for (int j = 0; j < kLanes; ++j) {
      amp[j] *= s.weight;
      re[j] += amp[j] * cs[j];
      im[j] += amp[j] * sn[j];
      scale[j] += amp[j];
    }
  }
  for (int j = 0; j < kLanes; ++j) {
    const double size = std::hypot(re[j], im[j]);
    out[j] = size < 3e-8 * scale[j] ? -HUGE_VAL : 10 * std::log10(re[j] * re[j] + im[j] * im[j]);
  }
}

struct Run {
  const Site& site;
  bool vector;
  unsigned threads;

  // Levels of n directions, split over the threads in equal runs (of whole vectors).
  void Levels(const std::vector<double>& b, const std::vector<double>& e,
              std::vector<double>& out) const {
    const std::size_t n = b.size();
    out.assign(n, 0);
    if (!vector) {
      for (std::size_t i = 0; i < n; ++i) out[i] = Plain(site, b[i], e[i]);
      return;
    }
    const std::size_t padded = (n + kLanes - 1) / kLanes * kLanes;
    std::vector<double> pb(b), pe(e), po(padded);
    pb.resize(padded, 0);
    pe.resize(padded, 0);
    const std::size_t vectors = padded / kLanes;
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
      pool.emplace_back([&, t] {
        for (std::size_t v = vectors * t / threads; v < vectors * (t + 1) / threads; ++v) {
          Vector(site, &pb[v * kLanes], &pe[v * kLanes], &po[v * kLanes]);
        }
      });
    }
    for (std::thread& t : pool) t.join();
    std::copy(po.begin(), po.begin() + static_cast<long>(n), out.begin());
  }
};

void Print(std::string& text, double value, const char* format) {
  char cell[32];
  if (std::isinf(value)) {
    text += "-inf";
  } else {
    std::snprintf(cell, sizeof cell, format, value);
    text += cell;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr,
                 "usage: lobemap_array_peer plain|vector PATTERN.msi ANTENNAS STEP [THREADS] "
                 "[--grid|--horizontal]\n");
    return 2;
  }
  const bool vector = std::strcmp(argv[1], "vector") == 0;
  const Site site = Read(argv[2], std::atoi(argv[3]));
  const double step_in = std::atof(argv[4]);
  const unsigned threads = argc > 5 ? static_cast<unsigned>(std::atoi(argv[5])) : 1;
  const bool grid = argc > 6 && std::strcmp(argv[6], "--grid") == 0;
  const bool horizontal_only = argc > 6 && std::strcmp(argv[6], "--horizontal") == 0;
  const Run run{site, vector, std::max(1u, threads)};
  const auto n = static_cast<std::size_t>(std::lround(360 / step_in));
  const double step = 360.0 / static_cast<double>(n);
  std::vector<double> bearings(n), elevations(n), levels;
  for (std::size_t i = 0; i < n; ++i) bearings[i] = static_cast<double>(i) * step;
  if (grid) {
    std::string text = "elevation_deg\\bearing_deg (level dBi)";
    for (double b : bearings) {
      text += ',';
      Print(text, b, "%.1f");
    }
    std::fputs(text.c_str(), stdout);
    std::fputs("\n", stdout);
    const auto rows = static_cast<std::size_t>(std::floor(180 / step + 1e-9)) + 1;
    const std::size_t batch = 4 * run.threads;
    for (std::size_t first = 0; first < rows; first += batch) {
      const std::size_t last = std::min(rows, first + batch);
      std::vector<double> b, e;
      for (std::size_t r = first; r < last; ++r) {
        b.insert(b.end(), bearings.begin(), bearings.end());
        e.insert(e.end(), n, -90 + static_cast<double>(r) * step);
      }
      run.Levels(b, e, levels);
      text.clear();
      for (std::size_t r = first; r < last; ++r) {
        Print(text, -90 + static_cast<double>(r) * step, "%.1f");
        for (std::size_t i = 0; i < n; ++i) {
          text += ',';
          Print(text, levels[(r - first) * n + i], "%.2f");
        }
        text += '\n';
      }
      std::fwrite(text.data(), 1, text.size(), stdout);
    }
    return 0;
  }
  std::fill(elevations.begin(), elevations.end(), 0.0);
  run.Levels(bearings, elevations, levels);
  std::string text = "bearing_deg,level_dBi\n";
  std::size_t top = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (levels[i] > levels[top]) top = i;
    Print(text, bearings[i], "%.1f");
    text += ',';
    Print(text, levels[i], "%.2f");
    text += '\n';
  }
  if (horizontal_only) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  // The vertical diagram in the plane of the maximum's bearing: angle a is the direction
  // ahead a degrees down, past 90 behind.
  std::vector<double> vb(n), ve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double a = bearings[i] * kRad;
    vb[i] = std::cos(a) >= -1e-12 ? bearings[top] : std::fmod(bearings[top] + 180, 360);
    ve[i] = std::asin(std::clamp(-std::sin(a), -1.0, 1.0)) / kRad;
  }
  run.Levels(vb, ve, levels);
  text += "angle_deg,level_dBi\n";
  for (std::size_t i = 0; i < n; ++i) {
    Print(text, bearings[i], "%.1f");
    text += ',';
    Print(text, levels[i], "%.2f");
    text += '\n';
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
