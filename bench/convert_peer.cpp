// The plain peer of lobemap-convert: one pattern file of whole-degree cuts (NAME, FREQUENCY,
// GAIN in dBi, COMMENT, HORIZONTAL 360 and VERTICAL 360, as docs/msi-samples/four_panels.msi)
// into the antenna file F4 loads, written to standard output. Written from the conversion's
// rules in docs/lobemap-convert.md and nothing of the engine or the tool, for that one form of
// file: what a straightforward program does, against which the tool's whole process is timed
// (bench/startup.sh checks that the bytes are the tool's).
//
//   lobemap_convert_peer PATTERN.msi
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string Item(std::string text) {
  // A comma or a leading quote would split the item for the program's reader.
  for (char& c : text) {
    if (c == ',') c = ';';
  }
  if (!text.empty() && text[0] == '"') text[0] = '\'';
  return text;
}

void Figure(std::string& out, double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%7.2f\r\n", value);
  out += buffer;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lobemap_convert_peer PATTERN.msi\n");
    return 2;
  }
  std::FILE* in = std::fopen(argv[1], "rb");
  if (in == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::string name, frequency, comment;
  double gain = 0;
  std::array<double, 360> horizontal{}, vertical{};
  double* block = nullptr;
  char line[512];
  while (std::fgets(line, sizeof line, in) != nullptr) {
    line[std::strcspn(line, "\r\n")] = '\0';
    char* value = std::strchr(line, ' ');
    if (value == nullptr) continue;
    *value++ = '\0';
    if (block != nullptr && (line[0] == '-' || (line[0] >= '0' && line[0] <= '9'))) {
      block[std::atoi(line)] = std::strtod(value, nullptr);
    } else if (std::strcmp(line, "NAME") == 0) {
      name = value;
    } else if (std::strcmp(line, "FREQUENCY") == 0) {
      frequency = value;
    } else if (std::strcmp(line, "GAIN") == 0) {
      gain = std::strtod(value, nullptr);
    } else if (std::strcmp(line, "COMMENT") == 0) {
      comment = value;
    } else if (std::strcmp(line, "HORIZONTAL") == 0) {
      block = horizontal.data();
    } else if (std::strcmp(line, "VERTICAL") == 0) {
      block = vertical.data();
    }
  }
  std::fclose(in);

  const char* base = std::strrchr(argv[1], '/');
  base = base == nullptr ? argv[1] : base + 1;
  std::string out = Item(name) + "\r\n";
  for (int k = 0; k <= 36; ++k)
    Figure(out, gain - horizontal[static_cast<std::size_t>(k * 10 % 360)]);
  // The tilt: the vertical maximum within 30 degrees of the horizon in front, of equal rows the
  // one nearest the horizon.
  int tilt = 0;
  for (int d = 1; d <= 30; ++d) {
    for (const int a : {d, -d}) {
      if (vertical[static_cast<std::size_t>((a + 360) % 360)] <
          vertical[static_cast<std::size_t>((tilt + 360) % 360)]) {
        tilt = a;
      }
    }
  }
  char buffer[160];
  out += "Converted from " + std::string(base) + "\r\n";
  out += "Frequency: " + frequency + " MHz\r\n";
  std::snprintf(buffer, sizeof buffer, "Gain     : %.2f dBi\r\n", gain);
  out += buffer;
  if (tilt != 0) {
    std::snprintf(buffer, sizeof buffer,
                  "Electrical tilt: %d\xf8\r\nF4 tilt %d (plus any mechanical tilt) shows the "
                  "diagram at the horizon\r\n",
                  tilt, tilt);
    out += buffer;
  }
  if (!comment.empty()) out += "Comment  : " + Item(comment) + "\r\n";
  // The 45 figures from 21 degrees above the beam's axis to 23 below it.
  out += "VERTICAL\r\n";
  for (int d = -21; d <= 23; ++d) {
    Figure(out, gain - vertical[static_cast<std::size_t>((d + tilt + 360) % 360)]);
  }
  out += "END\r\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
