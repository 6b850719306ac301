/*
 * Reads an author's bytes in one of three encodings and builds UTF-8 text plus a list of the
 * places that could not be read. DecodeAuthorText settles the encoding, skips a Unicode byte-order
 * mark and runs the matching loop, which sends readable characters to Decoder::Put and the rest to
 * Decoder::Bad. Decoder alone keeps line and column, so the loops deal only with bytes. Finish has
 * to follow the last character, because a carriage return may still be held back.
 */
#include "tools/setkit/author_text.h"

#include "text/sjis.h"
#include "text/unicode.h"
#include "text/utf8.h"
#include "tools/setkit/wording.h"

#include <cctype>
#include <cstdint>

namespace setkit {

namespace {

const char Utf8Bom[] = "\xEF\xBB\xBF";
const char Utf16LeBom[] = "\xFF\xFE";
const char Utf16BeBom[] = "\xFE\xFF";

// Case, hyphens and underscores go, so "Shift_JIS" and "shift-jis" both become "shiftjis". The
// cast to unsigned char is needed because tolower is undefined for other negative values.
std::string Folded(std::string_view name) {
  std::string out;
  for (char c : name)
    if (c != '-' && c != '_') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Collects the decoded characters with their places, one problem a line at most: the first
// shows the cause, the rest of the line would only repeat it.
class Decoder {
public:
  Decoder(bool lf_line_ends, AuthorText& out) : lf_(lf_line_ends), out_(out) {}

  // A CR is held until the next character shows what it was: in "a\r\nb" the LF only completes it,
  // giving one line end, while in "a\rb" the b first writes the LF and is then added itself.
  // Without lf_ a CR is kept as an ordinary character and takes a column.
  void Put(char32_t cp) {
    if (lf_ && cp == '\r') {
      pending_cr_ = true;
      return;
    }
    if (pending_cr_) {
      Flush();
      if (cp == '\n') return;
    }
    if (cp == '\n') {
      NewLine();
      return;
    }
    text::AppendUtf8(cp, out_.utf8);
    ++column_;
  }

  // The "?" is written even when the line already has its problem, so the columns after it stay
  // right. The problem is recorded before the column moves on, and so points at the bad character
  // itself.
  void Bad(std::string text) {
    Flush(); // a CR before it ends its line first
    if (!line_reported_) out_.problems.push_back({line_, column_, std::move(text)});
    line_reported_ = true;
    out_.utf8 += '?';
    ++column_;
  }

  void Finish() { Flush(); }

private:
  void Flush() {
    if (pending_cr_) NewLine();
    pending_cr_ = false;
  }

  void NewLine() {
    out_.utf8 += '\n';
    ++line_, column_ = 1, line_reported_ = false;
  }

  bool lf_;
  AuthorText& out_;
  int line_ = 1, column_ = 1;
  bool line_reported_ = false, pending_cr_ = false;
};

void DecodeUtf8Text(std::string_view text, Decoder& d) {
  for (int i = 0; i < static_cast<int>(text.size());) {
    Utf8Step s = DecodeUtf8(text, i);
    if (s.valid)
      d.Put(s.cp);
    else
      d.Bad("byte " + Hex2(static_cast<std::uint8_t>(text[i])) +
            " is not UTF-8; save the file as UTF-8, or name its encoding with --encoding cp932");
    i += s.length;
  }
}

void DecodeUtf16Text(std::string_view text, bool big_endian, Decoder& d) {
  auto unit = [&](std::size_t i) {
    auto a = static_cast<std::uint8_t>(text[i]), b = static_cast<std::uint8_t>(text[i + 1]);
    return static_cast<char32_t>(big_endian ? a << 8 | b : b << 8 | a);
  };
  const std::string fix = "; save the file again as UTF-8 or UTF-16";
  for (std::size_t i = 0; i < text.size(); i += 2) {
    if (i + 1 >= text.size()) {
      d.Bad("the file ends in the middle of a UTF-16 character" + fix);
      break;
    }
    char32_t u = unit(i);
    // A pair makes one character: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. When
    // no whole low surrogate follows, only the first unit is reported and the next is read afresh.
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < text.size() && unit(i + 2) >= 0xDC00 &&
        unit(i + 2) <= 0xDFFF) {
      d.Put(0x10000 + ((u - 0xD800) << 10) + (unit(i + 2) - 0xDC00));
      i += 2;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      d.Bad("a UTF-16 surrogate without its pair" + fix);
    } else {
      d.Put(u);
    }
  }
}

void DecodeCp932Text(std::string_view text, Decoder& d) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto b = static_cast<std::uint8_t>(text[i]);
    if (b < 0x80) {
      d.Put(b);
      continue;
    }
    if (b >= 0xA1 && b <= 0xDF) {
      d.Put(0xFF61 + static_cast<char32_t>(b - 0xA1));
      continue;
    }
    if (!text::IsSjisLead(b)) {
      d.Bad("byte " + Hex2(b) +
            " starts no CP932 character; if the file is UTF-8, name it with --encoding utf-8");
      continue;
    }
    // Only the lead byte is given up, so the byte after it is read on its own; a line feed there
    // still ends the line.
    if (i + 1 >= text.size() || !text::IsSjisTrail(static_cast<std::uint8_t>(text[i + 1]))) {
      d.Bad("the lead byte " + Hex2(b) +
            " has no second byte; the file is not CP932 throughout: save it again");
      continue;
    }
    auto t = static_cast<std::uint8_t>(text[i + 1]);
    std::uint16_t code = static_cast<std::uint16_t>(b << 8 | t);
    // The second byte is consumed before the lookup, so a pair without a character becomes one "?"
    // and not two.
    ++i;
    char32_t cp = text::JisToUnicode(text::SjisToJis(b, t));
    if (cp != 0) {
      d.Put(cp);
    } else if (b >= 0xF0 && b <= 0xF9) {
      d.Bad("the character " + Hex4(code) +
            " is one of Windows' user-defined characters, which the PC-98 does not have; "
            "replace it");
    } else if (b >= 0xFA) {
      d.Bad("the character " + Hex4(code) +
            " is one of Windows' IBM extensions (such as the variant forms of 高 and 崎), which "
            "the PC-98 does not have; replace it with the standard form");
    } else {
      d.Bad("the bytes " + Hex4(code) + " are no CP932 character; replace them");
    }
  }
}

} // namespace

bool ParseEncoding(std::string_view name, Encoding& encoding) {
  std::string n = Folded(name);
  if (n == "utf8") {
    encoding = Encoding::Utf8;
  } else if (n == "utf16") {
    encoding = Encoding::Utf16;
  } else if (n == "cp932" || n == "shiftjis" || n == "sjis" || n == "windows31j" || n == "ms932") {
    encoding = Encoding::Cp932;
  } else {
    return false;
  }
  return true;
}

std::string EncodingName(Encoding encoding) {
  switch (encoding) {
  case Encoding::Detect:
    break;
  case Encoding::Utf8:
    return "UTF-8";
  case Encoding::Utf16:
    return "UTF-16";
  case Encoding::Cp932:
    return "CP932";
  }
  return "detected";
}

Encoding DetectEncoding(std::string_view bytes) {
  if (bytes.substr(0, 3) == Utf8Bom) return Encoding::Utf8;
  if (bytes.substr(0, 2) == Utf16LeBom || bytes.substr(0, 2) == Utf16BeBom) return Encoding::Utf16;
  // Pure ASCII, and so an empty file, counts as UTF-8; the CP932 loop would give the same text for
  // it.
  bool ascii = true;
  for (char c : bytes) ascii = ascii && static_cast<std::uint8_t>(c) < 0x80;
  return ascii || LooksLikeUtf8(bytes) ? Encoding::Utf8 : Encoding::Cp932;
}

AuthorText DecodeAuthorText(std::string_view bytes, Encoding encoding, bool lf_line_ends) {
  AuthorText out;
  out.encoding = encoding == Encoding::Detect ? DetectEncoding(bytes) : encoding;
  Decoder d(lf_line_ends, out);
  switch (out.encoding) {
  case Encoding::Detect:
  case Encoding::Utf8:
    DecodeUtf8Text(bytes.substr(0, 3) == Utf8Bom ? bytes.substr(3) : bytes, d);
    break;
  case Encoding::Utf16: {
    // UTF-16 named by the caller may come without a mark; it is then read as little-endian and
    // nothing is skipped.
    bool big = bytes.substr(0, 2) == Utf16BeBom;
    bool bom = big || bytes.substr(0, 2) == Utf16LeBom;
    DecodeUtf16Text(bom ? bytes.substr(2) : bytes, big, d);
    break;
  }
  case Encoding::Cp932:
    DecodeCp932Text(bytes, d);
    break;
  }
  d.Finish();
  return out;
}

} // namespace setkit
