#include "console/key_buffer.h"

#include "model/program_error.h"

namespace lobemap {

namespace {

// The text an extended key delivers, as the keyboard buffer has always held it: a zero byte,
// then the key's scan code.
std::string ExtendedKey(int scan_code) {
  return std::string{'\0', static_cast<char>(scan_code)};
}

std::string NamedKeyText(NamedKey key) {
  switch (key) {
    case NamedKey::kEnter:
      return std::string(1, static_cast<char>(kEnterChar));
    case NamedKey::kBackspace:
      return std::string(1, static_cast<char>(kBackspaceChar));
    case NamedKey::kEscape:
      return std::string(1, static_cast<char>(kEscapeChar));
    case NamedKey::kUp:
      return ExtendedKey(0x48);
    case NamedKey::kDown:
      return ExtendedKey(0x50);
    case NamedKey::kLeft:
      return ExtendedKey(0x4B);
    case NamedKey::kRight:
      return ExtendedKey(0x4D);
    case NamedKey::kNone:
      break;
  }
  return "";
}

}  // namespace

void KeyBuffer::Bind(int n, std::string_view text) {
  if (n < 1 || n > kFunctionKeys) throw ProgramError(kIllegalFunctionCall);
  bindings_[static_cast<std::size_t>(n - 1)] = std::string(text.substr(0, kBindingLength));
}

const std::string* KeyBuffer::binding(int n) const {
  if (n < 1 || n > kFunctionKeys) return nullptr;
  return &bindings_[static_cast<std::size_t>(n - 1)];
}

std::optional<unsigned char> KeyBuffer::TakePending() {
  if (pending_.empty()) return std::nullopt;
  const unsigned char ch = pending_.front();
  pending_.pop_front();
  return ch;
}

std::string KeyBuffer::PollText(const Key& key) {
  switch (key.kind) {
    case Key::Kind::kChar:
      return std::string(1, static_cast<char>(key.ch));
    case Key::Kind::kNamed:
      return NamedKeyText(key.named);
    case Key::Kind::kFunction:
      break;
  }
  const std::string* text = binding(key.function);
  if (text == nullptr) return "";
  if (text->empty()) return ExtendedKey(0x3A + key.function);  // F1 0x3B to F10 0x44
  pending_.insert(pending_.end(), text->begin(), text->end());
  return std::string(1, static_cast<char>(*TakePending()));
}

std::optional<unsigned char> KeyBuffer::EntryChar(const Key& key) {
  switch (key.kind) {
    case Key::Kind::kChar:
      return key.ch;
    case Key::Kind::kNamed: {
      const std::string text = NamedKeyText(key.named);
      if (text.size() != 1) return std::nullopt;  // cursor keys do not edit the entry
      return static_cast<unsigned char>(text[0]);
    }
    case Key::Kind::kFunction:
      break;
  }
  if (const std::string* text = binding(key.function)) {
    pending_.insert(pending_.end(), text->begin(), text->end());
  }
  return std::nullopt;
}

}  // namespace lobemap
