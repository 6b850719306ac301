// Bytes from the terminal to key reports. Terminals send keys in several forms at once: text
// bytes and control codes, the escape sequences of the cursor and function keys (CSI and SS3
// forms, with xterm's modifier parameter), and the keyboard protocol that reports every key as
// CSI code ; modifiers : event u with presses, repeats and releases. The decoder reads all of
// them, and the terminal's answers to the questions the front-end asks (which keyboard
// protocol flags it has, and its device attributes, which every terminal answers: an answer to
// that without one to the first means no protocol; where the cursor is, asked on a row below
// the first, since the answer on the first row reads as F3 with modifiers; and the kitty
// graphics protocol's answer, an application program command).
//
// A lone ESC byte is the Esc key only when nothing follows it within EscapeWaitMs: the caller
// asks Deadline() when that is and calls Expire() then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host::terminal {

// Keys without a Unicode character, numbered beyond Unicode. The keyboard protocol's own keys
// (keypad, modifiers) keep the protocol's numbers from the private use area, below.
enum : char32_t {
  KeyUp = 0x110000,
  KeyDown,
  KeyLeft,
  KeyRight,
  KeyHome,
  KeyEnd,
  KeyInsert,
  KeyDelete,
  KeyPageUp,
  KeyPageDown,
  KeyBegin, // keypad 5 without Num Lock
  KeyF1,    // F1 to F12 follow in order
};
inline constexpr char32_t KeyF(int n) {
  return KeyF1 + static_cast<char32_t>(n - 1);
}

inline constexpr char32_t KeyEnter = 13, KeyTab = 9, KeyBackspace = 127, KeyEscape = 27;

// The keyboard protocol's numbers.
inline constexpr char32_t KeypadDigit0 = 57399; // to 57408 for 9
inline constexpr char32_t KeypadDecimal = 57409, KeypadDivide = 57410, KeypadMultiply = 57411,
                          KeypadSubtract = 57412, KeypadAdd = 57413, KeypadEnter = 57414,
                          KeypadEqual = 57415, KeypadSeparator = 57416, KeypadLeft = 57417,
                          KeypadRight = 57418, KeypadUp = 57419, KeypadDown = 57420,
                          KeypadPageUp = 57421, KeypadPageDown = 57422, KeypadHome = 57423,
                          KeypadEnd = 57424, KeypadInsert = 57425, KeypadDelete = 57426,
                          KeypadBegin = 57427;
inline constexpr char32_t LeftShift = 57441, LeftControl = 57442, LeftAlt = 57443,
                          RightShift = 57447, RightControl = 57448, RightAlt = 57449;

inline constexpr int ModShift = 1, ModAlt = 2, ModCtrl = 4;
inline constexpr int SixelFlag = 1;

enum class KeyAction : std::uint8_t { Press, Repeat, Release };

struct TermInput {
  enum class Kind : std::uint8_t {
    Key,
    ProtocolFlags,    // the answer to CSI ? u; `flags` holds them
    DeviceAttributes, // the answer to CSI c; `flags` SixelFlag where it has sixel graphics
    CursorPosition,   // the answer to CSI 6 n, on a row below the first; `row`, `column`
    GraphicsAnswer,   // the kitty graphics protocol's answer to a query; `flags` 1 for OK
  };
  Kind kind = Kind::Key;
  char32_t key = 0;  // a Unicode character (unshifted in the protocol's reports) or a Key... above
  int modifiers = 0; // ModShift, ModAlt, ModCtrl, ... as the protocol numbers them
  KeyAction action = KeyAction::Press;
  int flags = 0;
  int row = 0, column = 0; // counted from 1
  bool operator==(const TermInput&) const = default;
};

class InputDecoder {
public:
  static constexpr std::int64_t EscapeWaitMs = 50;
  // A sequence cut off midway is dropped after this long.
  static constexpr std::int64_t SequenceWaitMs = 1000;

  void Feed(const char* bytes, std::size_t count, std::int64_t now_ms, std::vector<TermInput>& out);

  // When Expire has something to do; -1 when nothing waits.
  std::int64_t Deadline() const;
  void Expire(std::int64_t now_ms, std::vector<TermInput>& out);

private:
  enum class State : std::uint8_t { Ground, Escape, Csi, Ss3, Utf8, Apc, ApcEscape };

  void Byte(std::uint8_t b, std::int64_t now_ms, std::vector<TermInput>& out);
  void Ground(std::uint8_t b, std::int64_t now_ms, std::vector<TermInput>& out);
  void EndCsi(std::uint8_t final_byte, std::vector<TermInput>& out);
  void EndSs3(std::uint8_t final_byte, std::vector<TermInput>& out);
  void EndApc(std::vector<TermInput>& out);
  void Emit(char32_t key, int modifiers, std::vector<TermInput>& out,
            KeyAction action = KeyAction::Press);

  State state_ = State::Ground;
  std::int64_t since_ms_ = 0; // when the sequence now being read started
  bool alt_ = false;          // an ESC came before the key being read
  char csi_[48] = {};         // parameter and intermediate bytes of the CSI being read
  int csi_length_ = 0;
  bool csi_overflow_ = false;
  char apc_[64] = {}; // the start of the application program command being read
  int apc_length_ = 0;
  char32_t utf8_ = 0;
  int utf8_left_ = 0;
  char32_t utf8_least_ = 0; // the smallest value a sequence of this length may carry
};

} // namespace host::terminal
