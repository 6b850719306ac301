#include "tools/setkit/exporter.h"

#include "text/sjis.h"
#include "text/unicode.h"
#include "text/utf8.h"
#include "tools/setkit/forge_model.h"
#include "tools/setkit/sjis_text.h"
#include "tools/setkit/utf8_source.h"
#include "tools/setkit/wording.h"

#include <cstdint>
#include <vector>

namespace setkit {

namespace {

void AppendEscape(std::string_view bytes, std::string& out) {
  out += "\\x{";
  static const char digits[] = "0123456789ABCDEF";
  for (char c : bytes) {
    auto b = static_cast<std::uint8_t>(c);
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  out += '}';
}

// The Unicode character that imports as exactly these bytes, or 0.
char32_t ExactCharacter(const SjisChar& c) {
  char32_t cp = 0;
  if (c.kind == SjisKind::Double) {
    std::uint16_t jis = text::SjisToJis(c.lead, c.trail);
    if (jis != 0) cp = text::JisToUnicode(jis);
  } else if (c.kind == SjisKind::Single) {
    cp = text::AnkToUnicode(c.lead);
  }
  if (cp < 0x80) return 0;
  unsigned char back[2];
  if (EncodeForSource(cp, back) != c.length) return 0;
  if (back[0] != c.lead || (c.length == 2 && back[1] != c.trail)) return 0;
  return cp;
}

struct SourceLine {
  std::string sjis;
  int last_piece = 0; // length of the line's last record
  bool line_end = true;
};

} // namespace

std::string SourceTextOf(std::string_view sjis) {
  std::string out;
  for (int i = 0; i < static_cast<int>(sjis.size());) {
    auto b = static_cast<std::uint8_t>(sjis[i]);
    if (b < 0x80) {
      bool escape = b < 0x20 || b == 0x7F || (b == '\\' && sjis.substr(i + 1, 2) == "x{");
      if (escape)
        AppendEscape(sjis.substr(i, 1), out);
      else
        out += static_cast<char>(b);
      ++i;
      continue;
    }
    SjisChar c = SjisAt(sjis, i);
    if (char32_t cp = ExactCharacter(c))
      text::AppendUtf8(cp, out);
    else
      AppendEscape(sjis.substr(i, c.length), out);
    i += c.length;
  }
  return out;
}

bool ExportQuestionFile(const std::string& file, std::string_view stored, std::string& utf8,
                        Report& report) {
  StoredRecords split = SplitQuestionFile(stored);
  const std::vector<std::string>& records = split.records;
  int n = static_cast<int>(records.size());
  bool ok = true;
  auto fail = [&](int record, std::string text) {
    report.Error(file, record, text + "; no source gives this file back byte for byte");
    ok = false;
  };
  if (split.unterminated_tail)
    fail(n, "the file ends inside record " + std::to_string(n) +
                ", before its terminator, which setforge always writes");
  for (int i = 0; i < n; ++i) {
    const std::string& r = records[i];
    if (static_cast<int>(r.size()) > ForgeRowSize - 1)
      fail(i + 1, "record " + std::to_string(i + 1) + " is " + std::to_string(r.size()) +
                      " bytes, and setforge writes at most 127 to a record");
    for (char c : r) {
      if (c == '\n' || c == '\r' || c == 0x1A) {
        fail(i + 1, "record " + std::to_string(i + 1) + " holds the byte " +
                        Hex2(static_cast<std::uint8_t>(c)) + ", which no source line can carry");
        break;
      }
    }
  }
  if (!ok) return false;

  // A record of 127 bytes is a long line cut by the converter: it goes on in the next record.
  std::vector<SourceLine> lines;
  for (int i = 0; i < n; ++i) {
    SourceLine line;
    line.sjis = records[i];
    while (records[i].size() == 127 && i + 1 < n) line.sjis += records[++i];
    line.last_piece = static_cast<int>(records[i].size());
    // A last line of 127 bytes without a line end leaves nothing after its record.
    line.line_end = !(records[i].size() == 127 && i + 1 == n);
    lines.push_back(std::move(line));
  }
  // A last line without a line end is written in full: its record, then an empty record for
  // each of the row's remaining zero bytes.
  int empties = 0;
  while (empties < static_cast<int>(lines.size()) && lines[lines.size() - 1 - empties].sjis.empty())
    ++empties;
  if (empties < static_cast<int>(lines.size())) {
    SourceLine& last = lines[lines.size() - 1 - empties];
    if (last.line_end && last.last_piece >= 1 && last.last_piece <= LongestLine &&
        empties == ForgeRowSize - 1 - last.last_piece) {
      last.line_end = false;
      lines.resize(lines.size() - empties);
    }
  }
  int rows = 0;
  for (const SourceLine& line : lines)
    rows += ForgeRowsForLine(static_cast<int>(line.sjis.size()), line.line_end);
  if (rows > ForgeRows) {
    fail(0, "the file needs " + std::to_string(rows) +
                " source rows, and setforge converts no more than 256");
    return false;
  }

  std::string out;
  for (const SourceLine& line : lines) {
    out += SourceTextOf(line.sjis);
    if (line.line_end) out += '\n';
  }
  // What the import and the converter make of it must be this very file.
  Utf8Conversion back = ConvertUtf8Source(out);
  if (!back.problems.empty() || ForgeQuestionFile(back.sjis) != stored) {
    fail(0, "the exported text does not convert back to the same bytes (a fault of setkit)");
    return false;
  }
  utf8 = std::move(out);
  return true;
}

} // namespace setkit
