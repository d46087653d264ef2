#pragma once
// The items of a text file as the program reads them: names and figures separated by commas or
// line ends, whole lines, and the end of the text. A reader over text already in memory, so
// that the antenna file and every tool read a file by the same rules.

#include <cstddef>
#include <string>
#include <string_view>

namespace lobemap {

class ItemReader {
 public:
  ItemReader() = default;
  // The text of a file; a Ctrl-Z ends it, and whatever follows is not read.
  explicit ItemReader(std::string_view text);

  // The next item as text: leading blanks skipped; ends at a comma or the line end, trailing
  // blanks removed; a double quote runs to the next double quote. Then blanks, and one comma or
  // one line end, are consumed. Raises 62 when nothing can be read.
  std::string ReadItemText();
  // The next item as a number: ends at a comma, a blank or the line end; read like ParseNumber.
  double ReadItemNumber();
  // The rest of the current line, without its line end; 62 when no character is left.
  std::string ReadTextLine();
  // True when no character is left, or only blanks. A line end is carriage return and line
  // feed, a lone line feed or a lone carriage return.
  bool AtEndOfFile() const;

  // The whole text, up to its Ctrl-Z.
  std::string_view text() const { return text_; }
  // The line, counting from 1, on which the last item read began (1 before any): where a
  // message about that item points.
  std::size_t item_line() const { return item_line_; }

 private:
  int peek() const;  // the next character, or -1 at the end
  int get();
  void skip_line_end();
  void skip_blanks();
  // Where the text from pos_ on first holds one of `stops`, or its end.
  std::size_t find_end(const char* stops) const;
  void finish_item();         // the blanks after an item, then one comma or one line end
  void require_item() const;  // 62 when no item is left
  void start_item();          // notes the line the item begins on

  std::string text_;
  std::size_t pos_ = 0;
  std::size_t item_line_ = 1;
  std::size_t line_ = 1;     // the line of pos_
  std::size_t counted_ = 0;  // the characters counted into line_
};

}  // namespace lobemap
