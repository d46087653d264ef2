#include "frontend/cli/command_line.h"

#include <algorithm>
#include <cerrno>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "files/standard_stream.h"

namespace lobemap::cli {
namespace {

// The widest a line of --help may be.
constexpr std::size_t kHelpColumns = 100;

// A value's name as the help shows it: the name an option declares (DEG, MHZ, FILE), or for one
// that declares none a plain word in place of the parser's type ("FLOAT", "TEXT:{a,b}").
std::string ValueName(const std::string& type) {
  if (type == "FLOAT" || type == "INT" || type == "UINT") return "NUMBER";
  if (type == "TEXT") return "VALUE";
  const std::string choices = "TEXT:{";
  if (type.rfind(choices, 0) == 0 && type.back() == '}') {
    std::string names = type.substr(choices.size(), type.size() - choices.size() - 1);
    std::replace(names.begin(), names.end(), ',', '|');
    return names;
  }
  return type;
}

// `text` broken at blanks into lines of at most `width` characters (a longer word stands alone).
std::vector<std::string> Wrapped(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string word;
  std::string line;
  while (words >> word) {
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The usage line first, and the option list with each description's further lines indented under
// its first, every line within kHelpColumns. An option shows its value's name alone: which
// options exclude each other is said in the descriptions, not in the parser's words.
class Formatter : public CLI::Formatter {
 public:
  explicit Formatter(std::string usage) : usage_(std::move(usage)) {}

  // The usage first, then what the program does.
  std::string make_description(const CLI::App*) const override { return ""; }
  std::string make_usage(const CLI::App* app, std::string) const override {
    return usage_ + "\n\n" + app->get_description() + "\n";
  }

  std::string make_option_opts(const CLI::Option* opt) const override {
    if (!opt->get_option_text().empty()) return " " + opt->get_option_text();
    if (opt->get_type_size() == 0 || opt->get_type_name().empty()) return "";
    return " " + ValueName(opt->get_type_name());
  }

  std::string make_option(const CLI::Option* opt, bool is_positional) const override {
    std::string left = "  " + make_option_name(opt, is_positional) + make_option_opts(opt);
    const std::size_t width = get_column_width();
    std::string out = left;
    std::istringstream desc(make_option_desc(opt));
    std::string paragraph;
    bool first = true;
    while (std::getline(desc, paragraph)) {
      for (const std::string& line : Wrapped(paragraph, kHelpColumns - width)) {
        if (!first || out.size() >= width) {
          out += "\n";
          out.append(width, ' ');
        } else {
          out.append(width - out.size(), ' ');
        }
        out += line;
        first = false;
      }
    }
    return out + "\n";
  }

 private:
  std::string usage_;
};

// CLI11 says "--tilt: 1 required DEG missing"; the option's name is the part before the colon.
std::string OptionOf(const std::string& message) {
  return message.substr(0, message.find(':'));
}

// CLI11 says "Could not convert: --elevation = x" of a value it cannot read into the option's
// type; the same in the program's words, naming what the option takes.
std::string NotConverted(const CLI::App& app, const std::string& message) {
  const std::string lead = "Could not convert: ";
  const std::size_t equals = message.find(" = ");
  if (message.rfind(lead, 0) != 0 || equals == std::string::npos) return message;
  const std::string name = message.substr(lead.size(), equals - lead.size());
  const std::string value = message.substr(equals + 3);
  const CLI::Option* option = app.get_option_no_throw(name);
  if (option == nullptr) return message;
  if (option->get_type_name().empty()) return name + " is a flag (true or false), not: " + value;
  return name + " takes " + ValueName(option->get_type_name()) + ", not: " + value;
}

// --help and --version end the program with status 0 only once `out` has taken their text.
int Answered(std::ostream& out, const std::string& text) {
  errno = 0;
  if (!out.write(text.data(), static_cast<std::streamsize>(text.size())).flush()) {
    throw OutputFailure(StandardOutputFailure(errno));
  }
  return 0;
}

}  // namespace

std::string Version() {
  return LOBEMAP_VERSION;
}

std::unique_ptr<CLI::App> MakeApp(const std::string& name, const HelpText& help) {
  auto app = std::make_unique<CLI::App>(help.description, name);
  app->formatter(std::make_shared<Formatter>(help.usage));
  app->get_formatter()->column_width(24);
  app->footer(help.footer);
  app->set_help_flag("-h,--help", "show this text");
  app->set_version_flag("--version", name + " " + Version(), "show the version");
  app->allow_extras();  // unknown options are told apart below, with a message of our own
  app->option_defaults()->always_capture_default(false);
  return app;
}

std::optional<int> Parse(CLI::App& app, const std::vector<std::string>& args, std::ostream& out) {
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    return Answered(out, app.help());
  } catch (const CLI::CallForVersion& e) {
    return Answered(out, std::string(e.what()) + "\n");
  } catch (const CLI::ArgumentMismatch& e) {
    throw BadCall(OptionOf(e.what()) + " needs a value");
  } catch (const CLI::ConversionError& e) {
    throw BadCall(NotConverted(app, e.what()));
  } catch (const CLI::ParseError& e) {
    throw BadCall(e.what());
  }
  for (const std::string& rest : app.remaining()) {
    if (rest == "--") continue;
    if (rest.size() > 1 && rest[0] == '-') throw BadCall("unknown option " + rest);
    throw BadCall("one argument too many: " + rest);
  }
  return std::nullopt;
}

std::vector<std::string> Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

}  // namespace lobemap::cli
