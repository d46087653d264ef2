#include "model/item_reader.h"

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
  return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : -1;
}

int ItemReader::get() {
  const int c = peek();
  if (c >= 0) ++pos_;
  return c;
}

bool ItemReader::at_line_end() const {
  const int c = peek();
  return c == '\r' || c == '\n';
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
  while (IsBlank(peek())) get();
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
    if (c == '\n' || (c == '\r' && (counted_ + 1 == text_.size() || text_[counted_ + 1] != '\n'))) {
      ++line_;
    }
  }
  item_line_ = line_;
}

bool ItemReader::AtEndOfFile() const {
  std::size_t i = pos_;
  while (i < text_.size() && IsBlank(text_[i])) ++i;
  return i == text_.size();
}

std::string ItemReader::ReadItemText() {
  require_item();
  skip_blanks();
  start_item();
  std::string item;
  if (peek() == '"') {
    get();
    while (peek() >= 0 && peek() != '"') item += static_cast<char>(get());
    get();  // the closing quote, when there is one
  } else {
    while (peek() >= 0 && peek() != ',' && !at_line_end()) item += static_cast<char>(get());
    while (!item.empty() && IsBlank(item.back())) item.pop_back();
  }
  finish_item();
  return item;
}

double ItemReader::ReadItemNumber() {
  require_item();
  skip_blanks();
  start_item();
  std::string item;
  while (peek() >= 0 && peek() != ',' && !IsBlank(peek()) && !at_line_end()) {
    item += static_cast<char>(get());
  }
  finish_item();
  return ParseNumber(item);
}

std::string ItemReader::ReadTextLine() {
  if (pos_ >= text_.size()) throw ProgramError(kInputPastEnd);
  start_item();
  std::string line;
  while (peek() >= 0 && !at_line_end()) line += static_cast<char>(get());
  skip_line_end();
  return line;
}

}  // namespace lobemap
