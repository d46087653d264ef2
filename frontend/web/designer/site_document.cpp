// The site file's values with their places in the text, for the designer's table: each value
// with the line and columns it spans, so that an edit in the table replaces that value alone
// and the rest of the file (comments, keys the table does not show) stays as it was.

#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <toml++/toml.h>

#include <string>

namespace {

using emscripten::val;

val Place(const toml::source_position& p) {
  val place = val::array();
  place.call<void>("push", p.line);
  place.call<void>("push", p.column);
  return place;
}

val Value(const toml::node& node) {
  if (const auto* a = node.as_array()) {
    val list = val::array();
    for (const toml::node& element : *a) list.call<void>("push", Value(element));
    return list;
  }
  if (node.is_string()) return val(std::string(*node.value<std::string_view>()));
  if (node.is_boolean()) return val(*node.value<bool>());
  if (const std::optional<double> number = node.value<double>()) return val(*number);
  return val::null();
}

// Every value of `table` but its subtables' and arrays of tables, with dotted keys from `prefix`.
void AddValues(const toml::table& table, int antenna, const std::string& prefix, val& values) {
  for (const auto& [key, node] : table) {
    const std::string name = prefix + std::string(key.str());
    if (const auto* sub = node.as_table()) {
      AddValues(*sub, antenna, name + ".", values);
      continue;
    }
    if (node.is_array_of_tables()) continue;
    val entry = val::object();
    entry.set("antenna", antenna);
    entry.set("key", name);
    entry.set("value", Value(node));
    entry.set("keyLine", key.source().begin.line);
    entry.set("begin", Place(node.source().begin));
    entry.set("end", Place(node.source().end));
    values.call<void>("push", entry);
  }
}

// The values of a site file's text: {ok, values: [{antenna (0 the site's own, n the n-th
// [[antenna]]), key, value, keyLine, begin: [line, column], end}], antennas: the number of
// [[antenna]] tables, headers: the line of each one's header}, or {ok: false, line, error} where
// the text is no TOML.
val SiteDocument(const std::string& text) {
  val result = val::object();
  toml::table root;
  try {
    root = toml::parse(text, std::string("site.toml"));
  } catch (const toml::parse_error& e) {
    result.set("ok", false);
    result.set("line", e.source().begin.line);
    result.set("error", std::string(e.description()));
    return result;
  }
  val values = val::array();
  AddValues(root, 0, "", values);
  val headers = val::array();
  int count = 0;
  if (const toml::array* list = root["antenna"].as_array()) {
    for (const toml::node& element : *list) {
      ++count;
      headers.call<void>("push", element.source().begin.line);
      if (const toml::table* t = element.as_table()) AddValues(*t, count, "", values);
    }
  }
  result.set("ok", true);
  result.set("values", values);
  result.set("antennas", count);
  result.set("headers", headers);
  return result;
}

}  // namespace

EMSCRIPTEN_BINDINGS(lobemap_site_document) {
  emscripten::function("designerSiteDocument", &SiteDocument);
}
