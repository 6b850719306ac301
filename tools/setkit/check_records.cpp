/*
 * Walks the entries of a question set and reports what the game would misread or show badly. One
 * EntryChecker makes a single run: each record is checked for length, bytes, answer and emptiness,
 * then the title for its width, then each question for its screen and for repeats. Bad line breaks
 * are gathered on the way and reported last. Records are known by their index from 0; LineNumber
 * and At turn index and byte offset into the places a message names.
 */
#include "tools/setkit/check_records.h"

#include "common/game_facts.h"
#include "common/question_file.h"
#include "text/printable.h"
#include "text/sjis.h"
#include "text/unicode.h"
#include "text/utf8.h"
#include "tools/setkit/line_breaks.h"
#include "tools/setkit/record_roles.h"
#include "tools/setkit/screen_layout.h"
#include "tools/setkit/sjis_text.h"
#include "tools/setkit/wording.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

namespace setkit {

namespace {

// The plain bytes whose stored forms the game's text-mode reading drops or takes as the end of
// the file.
constexpr std::uint8_t DroppedByte = UnscrambleByte(0x0D);
// Entries hold unscrambled text, so the stored 0x1A has to be looked for in its plain form.
constexpr std::uint8_t FileEndByte = UnscrambleByte(0x1A);

// A file that ends early reads as empty fields only because the end-of-file value unscrambles
// to the terminator; the messages about missing records rely on it.
static_assert(UnscrambleByte(0xFF) == 0);

// "'┌' (0x84A1)", or the code alone when it has no Unicode form.
struct GlyphText {
  std::uint16_t code;
};
// Lets Append take a two-byte code as one of its pieces. The code is split into lead and trail,
// 0x84A1 into 0x84 and 0xA1, before it is converted for the UTF-8 message.
void AppendPiece(std::string& out, const GlyphText& g) {
  const char sjis[2] = {static_cast<char>(g.code >> 8), static_cast<char>(g.code & 0xFF)};
  out += '\'';
  text::AppendSjisAsUtf8(std::string_view(sjis, 2), out);
  Append(out, "' (", Hex4Text(g.code), ")");
}

struct ControlName {
  std::uint8_t b;
};
void AppendPiece(std::string& out, const ControlName& c) {
  switch (c.b) {
  case 0x09:
    return Append(out, "tab (0x09)");
  case 0x0A:
    return Append(out, "line feed (0x0A)");
  case 0x0D:
    return Append(out, "carriage return (0x0D)");
  }
  Append(out, "control character ", Hex2Text(c.b));
}

// Made for one run: questions_seen_ and breaks_ fill up and are never emptied. It keeps references
// to the set and the report, and views into the set's texts, so both must outlive it and the texts
// must not change meanwhile.
class EntryChecker {
public:
  EntryChecker(const EntrySet& set, Report& report) : set_(set), report_(report) {}

  // The order matters in two places: FindMenuBreaks and CheckLayout fill breaks_ before
  // CheckLineBreaks reports it, and CheckRepeats goes up by question, so that the later copy is
  // the one warned about. The set may be short; the checks by question ask Has before they read a
  // record.
  void Run() {
    for (int i = 0; i < static_cast<int>(set_.entries.size()); ++i) {
      CheckLength(i);
      CheckBytes(i);
      if (RoleOf(i).kind == RoleKind::Answer) CheckAnswer(i);
      CheckEmpty(i);
    }
    CheckTitleWidth();
    for (int r = 0; r <= 1; ++r)
      if (Has(r) && static_cast<int>(Text(r).size()) <= FieldLimit(r))
        FindMenuBreaks(r, Text(r), breaks_);
    for (int q = 1; q <= QuestionsPerSet; ++q) {
      CheckLayout(q);
      CheckRepeats(q);
    }
    CheckLineBreaks();
  }

private:
  const EntrySet& set_;
  Report& report_;
  // Each question text met (in set_) and its first record, in the texts' order: at most 50,
  // kept in one vector rather than a node each.
  std::vector<std::pair<std::string_view, int>> questions_seen_;
  // The bad breaks found while the screens are laid out, reported after every other warning.
  std::vector<BadBreak> breaks_;
  PlacedChars placed_; // one screen's, reused
  // kind is a value of the enum in CheckBytes, code the single byte or the two-byte Shift-JIS
  // code, offset the first place it was met.
  struct Finding {
    int kind;
    std::uint16_t code;
    int offset;
    int count;
  };
  std::vector<std::uint64_t> noted_; // one record's, each as met, reused
  std::vector<Finding> found_;       // the same, each kind and code once, reused

  std::string_view Text(int record) const { return set_.entries[record].text; }
  bool Has(int record) const { return record < static_cast<int>(set_.entries.size()); }
  // An entry without a line (0) is named by its place in the set, so index 4 is reported as 5.
  // With own_lines the 0 is passed on instead.
  int LineNumber(int record) const {
    int line = Has(record) ? set_.entries[record].line : 0;
    return line > 0 || set_.own_lines ? line : record + 1;
  }
  std::string at_; // the place At names, reused
  // "byte 7", or "line 3, column 7" for a byte on another line than the record's.
  const std::string& At(int record, int offset) {
    const Entry& e = set_.entries[record];
    // The result is one shared string that the next call overwrites, so a message can hold only
    // one place taken from At.
    at_.clear();
    if (offset < static_cast<int>(e.lines.size()) && e.lines[offset] != LineNumber(record))
      Append(at_, set_.line_word, " ", e.lines[offset], ", ");
    Append(at_, set_.position_word, " ", e.where.empty() ? offset + 1 : e.where[offset]);
    return at_;
  }
  // Each message is written into the report's draft and copied out whole.
  template <typename... Pieces> void Error(int record, const Pieces&... pieces) {
    std::string& m = report_.Draft();
    Append(m, pieces...);
    report_.Error(set_.file, LineNumber(record), m);
  }
  template <typename... Pieces> void Warning(int record, const Pieces&... pieces) {
    std::string& m = report_.Draft();
    Append(m, pieces...);
    report_.Warning(set_.file, LineNumber(record), m);
  }

  void CheckLength(int record) {
    int n = static_cast<int>(Text(record).size()), limit = FieldLimit(record);
    if (limit == 0 || n <= limit) return;
    // The field has one byte more than the limit, for the end. With a limit of 40 and a field of
    // 41, a text of 41 bytes leaves only its end unread, which passes for an empty field; one of
    // 44 leaves 3 bytes to be read as the next field.
    int field = limit + 1;
    std::string& m = report_.Draft();
    Append(m, RoleText{record}, " is ", n, " bytes, more than the ", limit,
           " that fit: ", QuotedStart(Text(record)), "; ");
    auto rest = [&] {
      if (n == field)
        Append(m, "its end is read as an empty next field");
      else
        Append(m, "its last ", CountOf(n - field, "byte is", "bytes are"),
               " read as the next field");
    };
    switch (RoleOf(record).kind) {
    case RoleKind::Title:
      Append(m, "the game's ", SetTitleSize,
             "-byte title field is filled without an end, on the title menu and "
             "over the play screen, and ");
      rest();
      Append(m, ", so every question's fields are out of step");
      break;
    // The description is read twice with different sizes: by the title menu into SetNoteSize bytes
    // and by the question loader in a pass of SkipFieldSize. While n is below SkipFieldSize the
    // text and its end fit into that pass, so only the menu suffers; at n == SkipFieldSize the end
    // alone is left over.
    case RoleKind::Description:
      Append(m, "the title menu's ", SetNoteSize, "-byte field is filled without an end");
      if (n < SkipFieldSize) {
        Append(m, " (the questions are still read in step)");
        break;
      }
      Append(m, ", and the question loader's ", SkipFieldSize, "-byte pass is too short as well: ");
      if (n == SkipFieldSize)
        Append(m, "the description's end is read as question 1's text");
      else
        Append(m, "its last ", CountOf(n - SkipFieldSize, "byte is", "bytes are"),
               " read as question 1's text");
      Append(m, ", so every question's fields are out of step");
      break;
    default:
      Append(m, "the game's ", field, "-byte field is filled without an end and ");
      rest();
      Append(m, ", so every later field is out of step");
    }
    Append(m, "; shorten it to ", CountOf(limit, "byte", "bytes"));
    report_.Error(set_.file, LineNumber(record), m);
  }

  // Works in three steps: note each fault as it is met, sort and merge equal ones, then report
  // them by first place. A stray byte that occurs a thousand times thus gives one message with a
  // count.
  void CheckBytes(int record) {
    enum {
      Dropped,
      FileEnd,
      Control,
      NotSjis,
      LoneLead,
      BadTrail,
      Row8,
      BlankOnPc98,
      PastRow94,
      Optional,
      Unassigned
    };
    std::string_view text = Text(record);
    // Each as met, as kind, code and offset in one number, which sorts in that order.
    std::vector<std::uint64_t>& noted = noted_;
    noted.clear();
    // The kind sits in the top 16 bits, the code in the next 16 and the offset in the low 32:
    // NotSjis (3) with byte 0x80 at offset 5 gives 0x0003008000000005. Shifting right by 32 leaves
    // kind and code, the part that must match for two to be merged.
    auto note = [&](int kind, std::uint16_t code, int offset) {
      noted.push_back(std::uint64_t(kind) << 48 | std::uint64_t(code) << 32 |
                      static_cast<std::uint32_t>(offset));
    };
    for (int i = 0; i < static_cast<int>(text.size());) {
      // Printable ASCII, most of most records, is never at fault.
      i = static_cast<int>(text::PlainRun(text.data(), static_cast<std::size_t>(i), text.size()));
      if (i == static_cast<int>(text.size())) break;
      SjisChar c = SjisAt(text, i);
      i += c.length;
      switch (c.kind) {
      case SjisKind::Single:
        if (c.lead == DroppedByte)
          note(Dropped, c.lead, c.offset);
        else if (c.lead == FileEndByte)
          note(FileEnd, c.lead, c.offset);
        else if (c.lead < 0x20 || c.lead == 0x7F)
          note(Control, c.lead, c.offset);
        break;
      case SjisKind::NotSjis:
        note(NotSjis, c.lead, c.offset);
        break;
      case SjisKind::LoneLead:
        note(LoneLead, c.lead, c.offset);
        break;
      case SjisKind::BadTrail:
        note(BadTrail, c.Code(), c.offset);
        break;
      case SjisKind::Double: {
        std::uint16_t jis = text::SjisToJis(c.lead, c.trail);
        // The high byte of a JIS code is its row plus 0x20, so 0x28 is row 8 and 0x75 is row 85.
        int row = (jis >> 8) - 0x20;
        // The first test that holds decides, so a character gets one finding even when several
        // would fit. SjisToJis gives 0 past row 94, and the row computed from that means nothing,
        // so this test comes first.
        if (jis == 0)
          note(PastRow94, c.Code(), c.offset);
        else if (row == 8)
          note(Row8, c.Code(), c.offset);
        else if (text::BlankOnPc98(jis))
          note(BlankOnPc98, c.Code(), c.offset);
        else if (row >= 85)
          note(Optional, c.Code(), c.offset);
        else if (text::JisToUnicode(jis) == 0)
          note(Unassigned, c.Code(), c.offset);
        break;
      }
      }
    }
    // Each kind of problem with each code once, counted, at its first place; in the order
    // first met. Sorted rather than looked up, since a record of stray bytes has thousands.
    std::vector<Finding>& found = found_;
    found.clear();
    std::sort(noted.begin(), noted.end());
    std::uint64_t last = 0;
    for (std::uint64_t n : noted) {
      // The list is tested for being empty because last starts at 0, which is also the key of
      // Dropped with code 0.
      if (!found.empty() && n >> 32 == last) {
        ++found.back().count;
        continue;
      }
      last = n >> 32;
      found.push_back({static_cast<int>(n >> 48), static_cast<std::uint16_t>(n >> 32),
                       static_cast<int>(n & 0xFFFFFFFF), 1});
    }
    // One character makes one finding, so no two start at the same offset.
    std::sort(found.begin(), found.end(),
              [](const Finding& a, const Finding& b) { return a.offset < b.offset; });
    for (const Finding& f : found) {
      std::string& at = at_;
      At(record, f.offset);
      if (f.count > 1)
        Append(at, " (and ", CountOf(f.count - 1, "more time", "more times"), " in this ",
               set_.line_word, ")");
      // A one-byte code has nothing in its high half and is itself the lead: 0x0081 gives 0x81,
      // while 0x84A1 gives lead 0x84 and trail 0xA1. For a one-byte code trail only repeats the
      // lead, and those cases do not use it.
      std::uint8_t lead = static_cast<std::uint8_t>(f.code >> 8 ? f.code >> 8 : f.code);
      std::uint8_t trail = static_cast<std::uint8_t>(f.code);
      switch (f.kind) {
      case Dropped:
        Error(record, "byte ", Hex2Text(lead), " at ", at,
              " is stored as 0x0D, which the "
              "game's text-mode reading drops; the game never shows it; remove it");
        break;
      case FileEnd:
        Error(record, "byte ", Hex2Text(lead), " at ", at,
              " is stored as 0x1A, which the "
              "game's text-mode reading takes as the end of the file; the game reads "
              "this record only up to it and every later record as empty; remove it");
        break;
      case Control:
        Warning(record, ControlName{lead}, " at ", at, "; ", ControlEffect(lead), "; remove it");
        break;
      case NotSjis:
        Error(record, "invalid Shift-JIS at ", at, ": no character starts with the byte ",
              Hex2Text(lead), "; the game shows a PC-98 graphic symbol there; remove it");
        break;
      case LoneLead:
        Error(record, "invalid Shift-JIS at ", at, ": the lead byte ", Hex2Text(lead),
              " has no second byte; the game shows a stray symbol there; complete "
              "the character or remove it");
        break;
      case BadTrail:
        Error(record, "invalid Shift-JIS at ", at, ": the lead byte ", Hex2Text(lead),
              " is followed by ", Hex2Text(trail),
              ", which cannot be a second byte; the game shows a stray symbol there; "
              "complete the character or remove it");
        break;
      case Row8: {
        char32_t cp = text::JisToUnicode(text::SjisToJis(lead, trail));
        std::string& m = report_.Draft();
        Append(m, GlyphText{f.code}, " at ", at,
               " is box drawing of JIS row 8, which the "
               "PC-98's character ROM leaves blank; the game shows a blank there; ");
        // The NEC characters are taken in Unicode's order from U+2500, so the distance carries
        // over: U+250C (┌) gives 0x86A2 + 0x0C = 0x86AE. The last of the range, U+254B, gives
        // 0x86ED, so the sum never runs over into the lead byte.
        if (cp >= 0x2500 && cp <= 0x254B)
          Append(m, "use the NEC box-drawing character ",
                 Hex4Text(static_cast<std::uint16_t>(0x86A2 + (cp - 0x2500))),
                 " instead (setkit import writes it for ", CodePointText(cp), ")");
        else
          Append(m, "replace it");
        report_.Warning(set_.file, LineNumber(record), m);
        break;
      }
      case BlankOnPc98: {
        std::uint16_t jis = text::SjisToJis(lead, trail);
        char32_t cp = text::JisToUnicode(jis);
        std::string_view what =
            (jis >> 8) == 0x22 ? "a symbol of JIS row 2" : "one of the kanji JIS X 0208 added last";
        std::string& m = report_.Draft();
        Append(m, GlyphText{f.code}, " at ", at, " is ", what,
               ", which the PC-98's character ROM does not hold: shown blank on a "
               "PC-98; the window here draws it; ");
        // Converting the character back may give another code, its twin in NEC row 13. When it
        // gives the same code or none of two bytes, there is no twin to offer and the advice is
        // only to replace it.
        std::uint8_t twin[2];
        if (text::UnicodeToSjis(cp, twin) == 2 && (twin[0] << 8 | twin[1]) != f.code)
          Append(m, "use the NEC row 13 character ",
                 Hex4Text(static_cast<std::uint16_t>(twin[0] << 8 | twin[1])),
                 " instead (setkit import writes it for ", CodePointText(cp), ")");
        else
          Append(m, "replace it");
        report_.Warning(set_.file, LineNumber(record), m);
        break;
      }
      case PastRow94:
        Warning(record, Hex4Text(f.code), " at ", at,
                " lies past JIS row 94, outside the PC-98's "
                "character set; the game shows two stray symbols there; replace it");
        break;
      case Optional: {
        int row = (text::SjisToJis(lead, trail) >> 8) - 0x20;
        Warning(record, GlyphText{f.code}, " at ", at, " is in JIS row ", row,
                ", which only an optional PC-98 character ROM holds; most machines "
                "show a blank there; replace it with a JIS X 0208 character");
        break;
      }
      case Unassigned:
        Warning(record, Hex4Text(f.code), " at ", at,
                " is no character of the PC-98's set; the "
                "game shows a blank there; replace it");
        break;
      }
    }
  }

  static std::string_view ControlEffect(std::uint8_t b) {
    switch (b) {
    case 0x0A:
      return "the game moves the cursor down a row there";
    case 0x0D:
      return "the game moves the cursor back to the window's left edge there";
    }
    return "the game shows it as a PC-98 graphic symbol, not as spacing";
  }

  // Follows the game's reading step by step to tell a harmless oddity from a wrong answer: " 2"
  // and "2x" both read as 2 and get a warning, while "12", "-2" and "x" fall outside 1 to 3 and
  // get an error.
  void CheckAnswer(int record) {
    std::string_view text = Text(record);
    if (text == "1" || text == "2" || text == "3") return;
    RoleText who{record};
    auto none_right = [&](std::string& m) {
      Append(m, "no choice is right and every answer to question ", RoleOf(record).question,
             " is judged wrong");
    };
    // The game reads the field as a decimal number after leading blanks and a sign.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= 0x09 && text[i] <= 0x0D))) ++i;
    std::size_t blanks = i;
    bool minus = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    long value = 0;
    // Stopping at 1000 keeps a long run of digits from overflowing; the value is by then far
    // outside 1 to 3, so the verdict does not change.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 1000)
      value = value * 10 + (text[i++] - '0');
    if (minus) value = -value;
    if (value >= 1 && value <= 3) {
      Warning(record, who, " is ", Quoted(text), ", not a digit alone; the game reads it as ",
              static_cast<int>(value), "; write ", static_cast<int>(value), " alone");
      return;
    }
    if (text.empty()) {
      std::string& m = report_.Draft();
      Append(m, who, " is empty; ");
      none_right(m);
      Append(m, "; write 1, 2 or 3");
      report_.Error(set_.file, LineNumber(record), m);
      return;
    }
    // Starts after the blanks but before any sign, so only a full-width digit standing alone
    // matches. These run from 0x824F for 0 to 0x8258 for 9: a second byte of 0x51 gives 0x51 -
    // 0x4F = 2.
    std::string_view rest = text.substr(blanks);
    while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
    if (rest.size() == 2 && static_cast<std::uint8_t>(rest[0]) == 0x82 &&
        static_cast<std::uint8_t>(rest[1]) >= 0x4F && static_cast<std::uint8_t>(rest[1]) <= 0x58) {
      int digit = static_cast<std::uint8_t>(rest[1]) - 0x4F;
      std::string& m = report_.Draft();
      Append(m, who, " is the full-width digit ", Quoted(rest),
             "; the game reads no number from it, so ");
      none_right(m);
      if (digit >= 1 && digit <= 3)
        Append(m, "; write the half-width digit ", digit);
      else
        Append(m, "; write a half-width 1, 2 or 3");
      report_.Error(set_.file, LineNumber(record), m);
      return;
    }
    std::string& m = report_.Draft();
    Append(m, who, " is ", Quoted(text), "; the game reads it as ", static_cast<int>(value),
           ", so ");
    none_right(m);
    Append(m, "; write 1, 2 or 3");
    report_.Error(set_.file, LineNumber(record), m);
  }

  void CheckEmpty(int record) {
    if (!Text(record).empty()) return;
    switch (RoleOf(record).kind) {
    case RoleKind::Title:
      Warning(record, "the title is empty; the title menu shows a number with no name; write "
                      "the title");
      break;
    case RoleKind::Question:
      Warning(record, RoleText{record},
              " is empty; the game shows the heading with no question under it; write the "
              "question");
      break;
    case RoleKind::Choice:
      Warning(record, RoleText{record},
              " is empty; the game shows its number with nothing after it; write the choice");
      break;
    // An empty description is accepted, and an empty answer has been reported by CheckAnswer.
    default:
      break;
    }
  }

  void CheckTitleWidth() {
    if (!Has(0)) return;
    int columns = TextColumns(Text(0));
    if (columns <= TitleColumnsBeforeCorner) return;
    // The title starts in column 3, so 44 columns end at 3 + 44 - 1 = 46, still on the frame, and
    // 45 columns end at 47, beyond it.
    int last = TitleColumn + columns - 1;
    std::string_view over = last <= FrameRightColumn
                                ? "over the frame's top-right corner (columns 45 and 46)"
                                : "over the frame's top-right corner and on past the frame, which "
                                  "ends at column 46";
    Warning(0, "the title is ", columns,
            " columns wide; on the play screen it "
            "runs from column 3 to ",
            last, ", ", over, "; shorten it to ", TitleColumnsBeforeCorner, " columns");
  }

  void CheckLayout(int question) {
    int first = QuestionRecord(question);
    if (!Has(first + 3)) return;
    for (int r = first; r <= first + 3; ++r)
      if (static_cast<int>(Text(r).size()) > FieldLimit(r)) return; // reported as too long
    placed_.clear();
    int rows = QuestionScreenRows(question, Text(first), Text(first + 1), Text(first + 2),
                                  Text(first + 3), &placed_);
    // Runs before the row count is judged, so that breaks are found on screens that fit as well.
    FindScreenBreaks(question, placed_, rows, breaks_);
    if (rows <= QuizWindowRows) return;
    int lost = rows - QuizWindowRows;
    std::string heading = "the heading \"第" + std::to_string(question) + "問\"";
    // Rows are lost from the top: first the blank row, then the heading, then what stands below. A
    // screen 4 rows too tall thus loses the blank row, the heading and 4 - 2 = 2 rows more.
    std::string gone;
    if (lost == 1)
      gone = "the blank row above the heading goes out of view";
    else if (lost == 2)
      gone = heading + " goes out of view";
    else
      gone = Cat(heading, " and the ", Count(lost - 2, "row", "rows"), " below it go out of view");
    Warning(first, Cat(RoleName(first), " needs ", std::to_string(rows),
                       " rows with its choices "
                       "and the prompt, the question window has ",
                       std::to_string(QuizWindowRows), "; the game scrolls the window up ",
                       Count(lost, "row", "rows"), " and ", gone,
                       "; shorten the question or its choices"));
  }

  void CheckLineBreaks() {
    for (const BadBreak& b : breaks_)
      Warning(b.record, Cat(RoleName(b.record), " ", BreakProblem(b, At(b.record, b.offset))));
  }

  // Texts are compared byte for byte, so one space more makes a different question. Only a text's
  // first record is kept in the list, so a third copy is also said to repeat the first.
  void CheckRepeats(int question) {
    int first = QuestionRecord(question);
    if (Has(first) && !Text(first).empty()) {
      std::string_view text = Text(first);
      if (questions_seen_.empty()) questions_seen_.reserve(QuestionsPerSet);
      // The place the search finds is also where a new text goes in, which keeps the vector sorted
      // for the next search.
      auto it =
          std::lower_bound(questions_seen_.begin(), questions_seen_.end(), text,
                           [](const auto& seen, std::string_view t) { return seen.first < t; });
      if (it == questions_seen_.end() || it->first != text)
        questions_seen_.insert(it, {text, first});
      else
        Warning(first, RoleText{first}, " repeats ", RoleText{it->second}, " (", set_.line_word,
                " ", LineNumber(it->second),
                "); the player is asked the same question "
                "twice; change one of them");
    }
    for (int c = 2; c <= 3; ++c) {
      int r = first + c;
      if (!Has(r) || Text(r).empty()) continue;
      // Stops at the first match: with three equal choices, 2 and 3 are each reported once, as
      // repeating choice 1.
      for (int d = 1; d < c; ++d) {
        if (Text(first + d) != Text(r)) continue;
        Warning(r, RoleText{r}, " repeats choice ", d, " (", set_.line_word, " ",
                LineNumber(first + d),
                "); the player sees the same choice twice; make the "
                "choices differ");
        break;
      }
    }
  }
};

} // namespace

// Each call makes a fresh checker, so no texts or breaks carry over from another set.
void CheckEntries(const EntrySet& set, Report& report) {
  EntryChecker(set, report).Run();
}

} // namespace setkit
