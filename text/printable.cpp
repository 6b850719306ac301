#include "text/printable.h"

#include <cstdint>
#include <cstring>

namespace text {
namespace {

// The length of the valid UTF-8 character at the start of `s`, 0 when it is none.
std::size_t CharLength(std::string_view s) {
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  auto follows = [&](std::size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
  unsigned char lead = b(0);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return follows(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (!follows(1) || !follows(2)) return 0;
    if (lead == 0xE0 && b(1) < 0xA0) return 0;  // overlong
    if (lead == 0xED && b(1) >= 0xA0) return 0; // a surrogate
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (!follows(1) || !follows(2) || !follows(3)) return 0;
    if (lead == 0xF0 && b(1) < 0x90) return 0;  // overlong
    if (lead == 0xF4 && b(1) >= 0x90) return 0; // past U+10FFFF
    return 4;
  }
  return 0;
}

void AppendEscaped(unsigned char byte, std::string& out) {
  static const char hex[] = "0123456789abcdef";
  out += "\\x";
  out += hex[byte >> 4];
  out += hex[byte & 15];
}

} // namespace

// Out of line so that the fuzz builds can leave this loop over every byte untraced; it decides
// nothing.
[[gnu::noinline]] std::size_t PlainRun(const char* s, std::size_t from, std::size_t end) {
  // Eight bytes at a time while none is below 20h or above 7Eh; the word that has one is
  // looked at byte by byte. Taking 20h from each byte sets the high bit of the lowest byte
  // below it; adding 1 sets it in 7Fh, and the bytes from 80h on have it already.
  constexpr std::uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
  while (end - from >= 8) {
    std::uint64_t w;
    std::memcpy(&w, s + from, 8);
    std::uint64_t below = (w - ones * 0x20) & ~w & highs;
    std::uint64_t above = ((w + ones) | w) & highs;
    if ((below | above) != 0) break;
    from += 8;
  }
  for (; from < end; ++from) {
    auto b = static_cast<unsigned char>(s[from]);
    if (b < 0x20 || b >= 0x7F) break;
  }
  return from;
}

std::string Printable(std::string_view bytes, std::size_t limit) {
  std::string out;
  AppendPrintable(bytes, out, limit);
  return out;
}

void AppendPrintable(std::string_view bytes, std::string& out, std::size_t limit) {
  std::size_t end = bytes.size() < limit ? bytes.size() : limit;
  out.reserve(out.size() + end);
  // Bytes from `shown` up to `i` go out as they are, in one append when something must be
  // escaped or at the end: most texts are plain ASCII and whole UTF-8 characters throughout.
  std::size_t shown = 0, i = 0;
  while (i < end) {
    i = PlainRun(bytes.data(), i, end);
    if (i == end) break;
    auto byte = static_cast<unsigned char>(bytes[i]);
    std::size_t n = CharLength(bytes.substr(i));
    bool c1 = n == 2 && byte == 0xC2 && static_cast<unsigned char>(bytes[i + 1]) < 0xA0;
    if (n == 0 || byte < 0x20 || byte == 0x7F || c1) {
      out.append(bytes.data() + shown, i - shown);
      AppendEscaped(byte, out);
      if (c1) AppendEscaped(static_cast<unsigned char>(bytes[i + 1]), out);
      i += c1 ? 2 : 1;
      shown = i;
      continue;
    }
    if (i + n > limit) break; // a character is not cut in two
    i += n;
  }
  out.append(bytes.data() + shown, i - shown);
  if (i < bytes.size()) out += "... (" + std::to_string(bytes.size() - i) + " more bytes)";
}

} // namespace text

namespace text {

PrintableLines::int_type PrintableLines::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  char ch = traits_type::to_char_type(c);
  return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

std::streamsize PrintableLines::xsputn(const char* s, std::streamsize n) {
  for (std::streamsize i = 0; i < n; ++i) {
    if (s[i] != '\n') {
      line_ += s[i];
      continue;
    }
    std::string shown = Printable(line_) + '\n';
    line_.clear();
    if (to_->sputn(shown.data(), static_cast<std::streamsize>(shown.size())) !=
        static_cast<std::streamsize>(shown.size()))
      return i;
  }
  return n;
}

int PrintableLines::sync() {
  if (!line_.empty()) {
    std::string shown = Printable(line_);
    line_.clear();
    to_->sputn(shown.data(), static_cast<std::streamsize>(shown.size()));
  }
  return to_->pubsync();
}

} // namespace text
