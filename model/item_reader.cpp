/*
 * Walks once through its own copy of a text, handing out items or lines and raising an error at
 * the end. Each read checks that something is left, notes the line it starts on, cuts the piece
 * out, then steps over its separator, so item, number and line reads can follow one another in any
 * order.
 */
#include "model/item_reader.h"

#include <algorithm>

#include "model/number_format.h"
#include "model/program_error.h"

namespace lobemap {

namespace {

constexpr char kCtrlZ = 26;

bool IsBlank(int c) {
  return c == ' ' || c == '\t';
}

}  // namespace

ItemReader::ItemReader(std::string_view text) : text_(text.substr(0, text.find(kCtrlZ))) {}

int ItemReader::peek() const {
  // Through unsigned char, so that no byte above 127 can be mistaken for the -1 of the end.
  return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : -1;
}

int ItemReader::get() {
  const int c = peek();
  if (c >= 0) ++pos_;
  return c;
}

void ItemReader::skip_line_end() {
  if (peek() == '\r') {
    get();
    if (peek() == '\n') get();
  } else if (peek() == '\n') {
    get();
  }
}

void ItemReader::skip_blanks() {
  pos_ = std::min(text_.find_first_not_of(" \t", pos_), text_.size());
}

std::size_t ItemReader::find_end(const char* stops) const {
  return std::min(text_.find_first_of(stops, pos_), text_.size());
}

void ItemReader::finish_item() {
  skip_blanks();
  if (peek() == ',') {
    get();
  } else {
    skip_line_end();
  }
}

void ItemReader::require_item() const {
  if (AtEndOfFile()) throw ProgramError(kInputPastEnd);
}

void ItemReader::start_item() {
  // A carriage return and line feed are one line end.
  for (; counted_ < pos_; ++counted_) {
    const char c = text_[counted_];
    // counted_ only moves forward, so no character is counted twice. In a CR LF pair the line feed
    // alone counts; a lone carriage return counts by itself.
    if (c == '\n' || (c == '\r' && (counted_ + 1 == text_.size() || text_[counted_ + 1] != '\n'))) {
      ++line_;
    }
  }
  item_line_ = line_;
}

bool ItemReader::AtEndOfFile() const {
  return text_.find_first_not_of(" \t", pos_) == std::string::npos;
}

std::string ItemReader::ReadItemText() {
  require_item();
  skip_blanks();
  start_item();
  std::string item;
  if (peek() == '"') {
    get();
    const std::size_t end = find_end("\"");
    item = text_.substr(pos_, end - pos_);
    pos_ = end;
    get();  // the closing quote, when there is one
  } else {
    const std::size_t end = find_end(",\r\n");
    item = text_.substr(pos_, end - pos_);
    pos_ = end;
    while (!item.empty() && IsBlank(item.back())) item.pop_back();
  }
  finish_item();
  return item;
}

double ItemReader::ReadItemNumber() {
  require_item();
  skip_blanks();
  start_item();
  // A blank ends a number too: "12 34" gives 12, then 34 at the next read.
  const std::size_t end = find_end(", \t\r\n");
  const std::string item = text_.substr(pos_, end - pos_);
  pos_ = end;
  finish_item();
  return ParseNumber(item);
}

std::string ItemReader::ReadTextLine() {
  // Blanks alone still make a line here, though they make no item.
  if (pos_ >= text_.size()) throw ProgramError(kInputPastEnd);
  start_item();
  const std::size_t end = find_end("\r\n");
  std::string line = text_.substr(pos_, end - pos_);
  pos_ = end;
  skip_line_end();
  return line;
}

}  // namespace lobemap
