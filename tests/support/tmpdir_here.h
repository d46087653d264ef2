#pragma once
// TMPDIR set to a folder of the test while the object lives, and set back afterwards.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace lobemap::testing {

class TmpdirHere {
 public:
  explicit TmpdirHere(const std::filesystem::path& dir = std::filesystem::current_path()) {
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    ::setenv("TMPDIR", std::filesystem::absolute(dir).c_str(), 1);
  }
  TmpdirHere(const TmpdirHere&) = delete;
  TmpdirHere& operator=(const TmpdirHere&) = delete;
  ~TmpdirHere() {
    if (old_) {
      ::setenv("TMPDIR", old_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }

 private:
  std::optional<std::string> old_;
};

}  // namespace lobemap::testing
