// lobemap-soak: types long random key sessions into the headless program and checks each one.
//
//   lobemap-soak [--seed N] [--sessions N] [--keys N] [--hang-seconds N] [--keep] [--quiet]
//
// Session i of seed N always gets the same keys; the directory it runs in holds what the
// sessions before it saved, so a failure is reproduced by running the same seed up to it.
// A session that takes longer than --hang-seconds (default 300) is taken for a hang.

#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/font.h"
#include "fuzz/soak/soak.h"

namespace {

void OnAlarm(int) {
  static const char kMessage[] = "lobemap-soak: a session hangs\n";
  (void)!write(2, kMessage, sizeof kMessage - 1);
  std::abort();
}

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: lobemap-soak [--seed N] [--sessions N] [--keys N] [--hang-seconds N] "
               "[--keep] [--quiet]\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t seed = 1;
  std::uint64_t sessions = 100;
  std::size_t max_keys = 2000;
  unsigned hang_seconds = 300;
  bool keep = false;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::uint64_t {
      if (i + 1 >= argc) Usage();
      char* end = nullptr;
      const unsigned long long v = std::strtoull(argv[++i], &end, 10);
      if (end == nullptr || *end != '\0') Usage();
      return v;
    };
    if (arg == "--seed") {
      seed = value();
    } else if (arg == "--sessions") {
      sessions = value();
    } else if (arg == "--keys") {
      max_keys = static_cast<std::size_t>(value());
    } else if (arg == "--hang-seconds") {
      hang_seconds = static_cast<unsigned>(value());
    } else if (arg == "--keep") {
      keep = true;
    } else if (arg == "--quiet") {
      quiet = true;
    } else {
      Usage();
    }
  }

  lobemap::Font::Default();  // loaded once, before the soak leaves the start directory
  std::signal(SIGALRM, OnAlarm);
  lobemap::soak::SoakDirectory directory;
  directory.keep = keep;
  lobemap::soak::Totals totals;
  std::uint64_t problems = 0;
  for (std::uint64_t i = 0; i < sessions; ++i) {
    lobemap::soak::SessionGenerator generator(seed, i);
    const std::string command_line = generator.CommandLine();
    const auto keys = generator.Keys(max_keys);
    alarm(hang_seconds);
    const std::string problem = lobemap::soak::RunSession(keys, command_line, totals);
    alarm(0);
    if (!problem.empty()) {
      ++problems;
      std::fprintf(stderr, "lobemap-soak: seed %llu session %llu: %s\n",
                   static_cast<unsigned long long>(seed), static_cast<unsigned long long>(i),
                   problem.c_str());
    }
    if (!quiet && (i + 1) % 100 == 0) {
      std::fprintf(stderr, "lobemap-soak: %llu sessions, %llu keys\n",
                   static_cast<unsigned long long>(i + 1),
                   static_cast<unsigned long long>(totals.keys));
    }
  }

  std::printf(
      "lobemap-soak: seed %llu: %llu sessions, %llu keys; %llu ended with F5, %llu with "
      "the keys, %llu in the error handler;",
      static_cast<unsigned long long>(seed), static_cast<unsigned long long>(totals.sessions),
      static_cast<unsigned long long>(totals.keys), static_cast<unsigned long long>(totals.closed),
      static_cast<unsigned long long>(totals.exhausted),
      static_cast<unsigned long long>(totals.failed));
  for (const auto& [number, count] : totals.errors) {
    std::printf(" %d:%llu", number, static_cast<unsigned long long>(count));
  }
  std::printf("; %llu saved files loaded again, %llu beeps\n",
              static_cast<unsigned long long>(totals.saved_files),
              static_cast<unsigned long long>(totals.beeps));
  if (keep) std::printf("lobemap-soak: the directory is kept: %s\n", directory.path().c_str());
  std::printf("soak: %llu passed, %llu failed\n",
              static_cast<unsigned long long>(totals.sessions - problems),
              static_cast<unsigned long long>(problems));
  return problems == 0 ? 0 : 1;
}
