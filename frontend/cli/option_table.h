#pragma once
// A program's options as a table: one row per option with its names, its value's name in --help
// (none for a flag), its help and the function that reads its value into the program's options,
// with the checks of that value. The rows are declared on a CLI::App in the table's order, the
// order --help lists them; once the command line is read, the options given are applied: the
// flags first, then the values in the order they stand on the command line.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstddef>
#include <deque>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lobemap::cli {

// An option's value read into a program's options: `arg` the option's name as CLI11 gives it
// ("--jobs" for -j), `text` the value as given (empty for a flag).
template <class Options>
using ApplyOption = void (*)(Options& options, const std::string& arg, const std::string& text);

// A row that holds no more than an option needs.
template <class Options>
struct OptionRow {
  const char* names;  // as CLI11 takes them: "-d,--dir"
  const char* value;  // nullptr for a flag
  const char* help;
  ApplyOption<Options> apply;
};

// The rows of a table declared on an app. `Row` has the members of OptionRow (a program may add
// its own). A flag takes CLI11's true and false (--force=false is --force left out); a value
// given twice is taken as `repeated` says (TakeAll: each applied in turn, so the last wins;
// Throw: refused). The table and `app` live as long as each other.
template <class Row>
class OptionTable {
 public:
  OptionTable(CLI::App& app, std::span<const Row> rows, CLI::MultiOptionPolicy repeated) {
    for (const Row& row : rows) {
      CLI::Option* option = nullptr;
      bool* flag = nullptr;
      if (row.value == nullptr) {
        flag = &flags_.emplace_back(false);
        option = app.add_flag(row.names, *flag, row.help);
      } else {
        option = app.add_option(row.names, row.help)->type_name(row.value);
        option->multi_option_policy(repeated);
      }
      declared_.push_back({option, &row, flag});
    }
  }
  OptionTable(const OptionTable&) = delete;
  OptionTable& operator=(const OptionTable&) = delete;

  // The options given applied to `options`: the flags set first, then the values in the order
  // they stand in `app`'s command line.
  template <class Options>
  void Apply(const CLI::App& app, Options& options) const {
    for (const Declared& d : declared_) {
      if (d.flag != nullptr && *d.flag) d.row->apply(options, d.option->get_name(), "");
    }
    std::map<const CLI::Option*, std::size_t> taken;
    for (const CLI::Option* option : app.parse_order()) {
      const Declared* d = Find(option);
      if (d == nullptr || d->flag != nullptr) continue;
      const std::size_t n = taken[option]++;
      if (n < option->results().size()) {
        d->row->apply(options, option->get_name(), option->results()[n]);
      }
    }
  }

  // Whether the command line sets a flag or gives a value of the row.
  bool Given(const Row& row) const {
    for (const Declared& d : declared_) {
      if (d.row == &row) return d.flag != nullptr ? *d.flag : d.option->count() > 0;
    }
    return false;
  }

  // The same for the option of the name `name` ("--dbi").
  bool Given(std::string_view name) const {
    for (const Declared& d : declared_) {
      if (d.option->check_name(std::string(name))) return Given(*d.row);
    }
    return false;
  }

 private:
  struct Declared {
    const CLI::Option* option;
    const Row* row;
    const bool* flag;  // a flag's value as CLI11 read it; nullptr for a value
  };

  const Declared* Find(const CLI::Option* option) const {
    const auto found = std::find_if(declared_.begin(), declared_.end(),
                                    [option](const Declared& d) { return d.option == option; });
    return found == declared_.end() ? nullptr : &*found;
  }

  std::deque<bool> flags_;  // where CLI11 stores the flags (a deque keeps their places)
  std::vector<Declared> declared_;
};

}  // namespace lobemap::cli
