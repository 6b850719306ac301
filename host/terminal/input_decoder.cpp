#include "host/terminal/input_decoder.h"

#include <string_view>

namespace host::terminal {
namespace {

constexpr std::uint8_t Esc = 0x1B;

// The parameters of a CSI sequence: fields split by ';', sub-fields by ':'; -1 where empty.
struct CsiParams {
  static constexpr int MaxFields = 4, MaxSub = 3;
  int value[MaxFields][MaxSub];
  int fields = 0;
  char prefix = 0; // a private marker '<', '=', '>' or '?' before the parameters
  bool intermediate = false;

  int Get(int field, int sub, int fallback) const {
    if (field >= fields || value[field][sub] < 0) return fallback;
    return value[field][sub];
  }
};

CsiParams ParseCsi(const char* p, int length) {
  CsiParams params;
  for (auto& f : params.value)
    for (int& v : f) v = -1;
  int i = 0;
  if (i < length && (p[i] == '<' || p[i] == '=' || p[i] == '>' || p[i] == '?'))
    params.prefix = p[i++];
  int field = 0, sub = 0;
  params.fields = i < length ? 1 : 0;
  for (; i < length; ++i) {
    char c = p[i];
    if (c >= '0' && c <= '9') {
      if (field < CsiParams::MaxFields && sub < CsiParams::MaxSub) {
        int& v = params.value[field][sub];
        if (v < 0) v = 0;
        if (v < 10'000'000) v = v * 10 + (c - '0');
      }
    } else if (c == ';') {
      ++field;
      sub = 0;
      if (field < CsiParams::MaxFields) params.fields = field + 1;
    } else if (c == ':') {
      ++sub;
    } else if (c >= 0x20 && c <= 0x2F) {
      params.intermediate = true;
    }
  }
  return params;
}

KeyAction ActionOf(int event) {
  if (event == 2) return KeyAction::Repeat;
  if (event == 3) return KeyAction::Release;
  return KeyAction::Press;
}

// A key the terminal reports by its Unicode number; 0 for a number that is no character (a
// surrogate, or past Unicode, where this decoder's own key numbers begin).
char32_t UnicodeKey(int number) {
  if (number < 0 || number > 0x10FFFF || (number >= 0xD800 && number <= 0xDFFF)) return 0;
  return static_cast<char32_t>(number);
}

// The key of a "CSI number ~" sequence; 0 for none.
char32_t TildeKey(int number) {
  switch (number) {
  case 1:
  case 7:
    return KeyHome;
  case 2:
    return KeyInsert;
  case 3:
    return KeyDelete;
  case 4:
  case 8:
    return KeyEnd;
  case 5:
    return KeyPageUp;
  case 6:
    return KeyPageDown;
  case 11:
  case 12:
  case 13:
  case 14:
  case 15:
    return KeyF(number - 10);
  case 17:
  case 18:
  case 19:
  case 20:
  case 21:
    return KeyF(number - 11);
  case 23:
  case 24:
    return KeyF(number - 12);
  case KeypadBegin:
    return KeypadBegin;
  default:
    return 0;
  }
}

// The key of a "CSI 1 ; modifiers letter" or "SS3 letter" sequence; 0 for none.
char32_t LetterKey(std::uint8_t final_byte) {
  switch (final_byte) {
  case 'A':
    return KeyUp;
  case 'B':
    return KeyDown;
  case 'C':
    return KeyRight;
  case 'D':
    return KeyLeft;
  case 'E':
    return KeyBegin;
  case 'F':
    return KeyEnd;
  case 'H':
    return KeyHome;
  case 'P':
    return KeyF(1);
  case 'Q':
    return KeyF(2);
  case 'R':
    return KeyF(3);
  case 'S':
    return KeyF(4);
  default:
    return 0;
  }
}

} // namespace

void InputDecoder::Emit(char32_t key, int modifiers, std::vector<TermInput>& out,
                        KeyAction action) {
  TermInput in;
  in.key = key;
  in.modifiers = modifiers | (alt_ ? ModAlt : 0);
  in.action = action;
  alt_ = false;
  out.push_back(in);
}

void InputDecoder::Feed(const char* bytes, std::size_t count, std::int64_t now_ms,
                        std::vector<TermInput>& out) {
  for (std::size_t i = 0; i < count; ++i) Byte(static_cast<std::uint8_t>(bytes[i]), now_ms, out);
}

std::int64_t InputDecoder::Deadline() const {
  switch (state_) {
  case State::Escape:
  case State::Ss3:
    return since_ms_ + EscapeWaitMs;
  case State::Csi:
  case State::Utf8:
  case State::Apc:
  case State::ApcEscape:
    return since_ms_ + SequenceWaitMs;
  case State::Ground:
    break;
  }
  return -1;
}

void InputDecoder::Expire(std::int64_t now_ms, std::vector<TermInput>& out) {
  std::int64_t deadline = Deadline();
  if (deadline < 0 || now_ms < deadline) return;
  State state = state_;
  state_ = State::Ground;
  if (state == State::Escape) {
    alt_ = false;
    Emit(KeyEscape, 0, out);
  } else if (state == State::Ss3) {
    Emit('O', ModAlt, out); // ESC O with nothing after it: Alt+Shift+O
  } else {
    alt_ = false;
  }
}

void InputDecoder::Byte(std::uint8_t b, std::int64_t now_ms, std::vector<TermInput>& out) {
  switch (state_) {
  case State::Ground:
    Ground(b, now_ms, out);
    return;
  case State::Escape:
    if (b == '[') {
      state_ = State::Csi;
      csi_length_ = 0;
      csi_overflow_ = false;
    } else if (b == 'O') {
      state_ = State::Ss3;
    } else if (b == '_') {
      state_ = State::Apc;
      apc_length_ = 0;
      alt_ = false;
    } else if (b == Esc) {
      // Esc pressed twice: the first one is a key of its own.
      alt_ = false;
      Emit(KeyEscape, 0, out);
      since_ms_ = now_ms;
    } else {
      state_ = State::Ground;
      alt_ = true; // ESC before a key is how terminals send Alt with it
      Ground(b, now_ms, out);
    }
    return;
  case State::Csi:
    if (b >= 0x40 && b <= 0x7E) {
      state_ = State::Ground;
      EndCsi(b, out);
    } else if (b >= 0x20 && b <= 0x3F) {
      if (csi_length_ < static_cast<int>(sizeof csi_))
        csi_[csi_length_++] = static_cast<char>(b);
      else
        csi_overflow_ = true;
    } else {
      // A control byte or anything else breaks the sequence off; the byte counts on its own.
      state_ = State::Ground;
      alt_ = false;
      Ground(b, now_ms, out);
    }
    return;
  case State::Ss3:
    state_ = State::Ground;
    if (b >= 0x40 && b <= 0x7E) {
      EndSs3(b, out);
    } else {
      Emit('O', ModAlt, out);
      Ground(b, now_ms, out);
    }
    return;
  case State::Apc:
    // Up to ESC \ (or BEL); only its start is kept, and nothing of it is a key.
    if (b == Esc) {
      state_ = State::ApcEscape;
    } else if (b == 0x07) {
      state_ = State::Ground;
      EndApc(out);
    } else if (apc_length_ < static_cast<int>(sizeof apc_)) {
      apc_[apc_length_++] = static_cast<char>(b);
    }
    return;
  case State::ApcEscape:
    state_ = State::Ground;
    EndApc(out);
    if (b != '\\') Byte(b, now_ms, out);
    return;
  case State::Utf8:
    if ((b & 0xC0) != 0x80) {
      state_ = State::Ground;
      alt_ = false;
      Ground(b, now_ms, out);
      return;
    }
    utf8_ = utf8_ << 6 | (b & 0x3F);
    if (--utf8_left_ == 0) {
      state_ = State::Ground;
      // An overlong form, a surrogate or a value past Unicode is no character: dropped like a
      // stray byte, never read as another key (F4 90 80 80 would be the Up key's number).
      if (utf8_ < utf8_least_ || utf8_ > 0x10FFFF || (utf8_ >= 0xD800 && utf8_ <= 0xDFFF)) {
        alt_ = false;
        return;
      }
      Emit(utf8_, 0, out);
    }
    return;
  }
}

void InputDecoder::Ground(std::uint8_t b, std::int64_t now_ms, std::vector<TermInput>& out) {
  if (b == Esc) {
    state_ = State::Escape;
    since_ms_ = now_ms;
    return;
  }
  if (b == '\r' || b == '\n') return Emit(KeyEnter, 0, out);
  if (b == '\t') return Emit(KeyTab, 0, out);
  if (b == 0x7F || b == 0x08) return Emit(KeyBackspace, 0, out);
  if (b == 0x00) return Emit(' ', ModCtrl, out);
  if (b <= 0x1A) return Emit(static_cast<char32_t>('a' + b - 1), ModCtrl, out);
  if (b < 0x20) return Emit(static_cast<char32_t>("\\]^_"[b - 0x1C]), ModCtrl, out);
  if (b < 0x80) return Emit(b, 0, out);
  // UTF-8: a lead byte and its continuation bytes; a stray byte is dropped.
  int left = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : 0;
  if (left == 0 || b >= 0xF8) {
    alt_ = false;
    return;
  }
  utf8_ = b & (0x3F >> left);
  utf8_left_ = left;
  utf8_least_ = left == 1 ? 0x80 : left == 2 ? 0x800 : 0x10000;
  state_ = State::Utf8;
  since_ms_ = now_ms;
}

void InputDecoder::EndCsi(std::uint8_t final_byte, std::vector<TermInput>& out) {
  bool alt = alt_;
  alt_ = false;
  if (csi_overflow_) return;
  CsiParams p = ParseCsi(csi_, csi_length_);
  if (p.intermediate) return;
  if (p.prefix == '?') {
    TermInput in;
    if (final_byte == 'u') {
      in.kind = TermInput::Kind::ProtocolFlags;
      in.flags = p.Get(0, 0, 0);
      out.push_back(in);
    } else if (final_byte == 'c') {
      in.kind = TermInput::Kind::DeviceAttributes;
      // The attributes are numbers after "?" split by ';': 4 is sixel graphics.
      for (int i = 1, start = 1; i <= csi_length_; ++i)
        if (i == csi_length_ || csi_[i] == ';') {
          if (i - start == 1 && csi_[start] == '4') in.flags |= SixelFlag;
          start = i + 1;
        }
      out.push_back(in);
    }
    return;
  }
  if (p.prefix) return; // answers to questions never asked
  if (final_byte == 'R' && p.fields == 2 && p.Get(0, 0, 1) > 1) {
    TermInput in;
    in.kind = TermInput::Kind::CursorPosition;
    in.row = p.Get(0, 0, 1);
    in.column = p.Get(1, 0, 1);
    out.push_back(in);
    return;
  }

  int modifiers = p.Get(1, 0, 1) - 1;
  if (modifiers < 0) modifiers = 0;
  KeyAction action = ActionOf(p.Get(1, 1, 1));
  char32_t key = 0;
  if (final_byte == 'u') {
    key = UnicodeKey(p.Get(0, 0, 0));
  } else if (final_byte == '~') {
    int number = p.Get(0, 0, 0);
    if (number == 27) { // xterm's other-keys form: CSI 27 ; modifiers ; key ~
      key = UnicodeKey(p.Get(2, 0, 0));
    } else {
      key = TildeKey(number);
    }
  } else if (final_byte == 'Z') {
    key = KeyTab;
    modifiers |= ModShift;
  } else {
    key = LetterKey(final_byte);
  }
  if (key == 0 || key > KeyF(12)) return;
  alt_ = alt;
  Emit(key, modifiers, out, action);
}

void InputDecoder::EndApc(std::vector<TermInput>& out) {
  // "G" keys ";" message: the answer to the graphics query, id 31 as it was asked.
  std::string_view apc(apc_, static_cast<std::size_t>(apc_length_));
  if (apc.substr(0, 1) != "G") return;
  std::size_t semicolon = apc.find(';');
  std::string_view keys =
      apc.substr(1, semicolon == std::string_view::npos ? apc.npos : semicolon - 1);
  bool ours = false;
  for (std::size_t at = 0; at <= keys.size();) {
    std::size_t comma = keys.find(',', at);
    if (keys.substr(at, comma == keys.npos ? keys.npos : comma - at) == "i=31") ours = true;
    if (comma == keys.npos) break;
    at = comma + 1;
  }
  if (!ours) return;
  TermInput in;
  in.kind = TermInput::Kind::GraphicsAnswer;
  in.flags = semicolon != std::string_view::npos && apc.substr(semicolon + 1, 2) == "OK";
  out.push_back(in);
}

void InputDecoder::EndSs3(std::uint8_t final_byte, std::vector<TermInput>& out) {
  // The keypad in application mode, then the cursor and function keys.
  char32_t key = 0;
  if (final_byte >= 'p' && final_byte <= 'y') {
    key = KeypadDigit0 + (final_byte - 'p');
  } else {
    switch (final_byte) {
    case 'M':
      key = KeypadEnter;
      break;
    case 'j':
      key = KeypadMultiply;
      break;
    case 'k':
      key = KeypadAdd;
      break;
    case 'l':
      key = KeypadSeparator;
      break;
    case 'm':
      key = KeypadSubtract;
      break;
    case 'n':
      key = KeypadDecimal;
      break;
    case 'o':
      key = KeypadDivide;
      break;
    case 'X':
      key = KeypadEqual;
      break;
    default:
      key = LetterKey(final_byte);
    }
  }
  if (key == 0) {
    alt_ = false;
    return;
  }
  Emit(key, 0, out);
}

} // namespace host::terminal
