// A set as a table of questions, the shape spreadsheets and Aiken files bring it in: title,
// description, then each question with its three choices and its answer, every piece of text
// knowing where each of its characters stands in the author's file.
#pragma once

#include "tools/setkit/report.h"
#include "tools/setkit/utf8_source.h"

#include <string>
#include <vector>

namespace setkit {

struct TextPlace {
  int line = 0;   // 1-based; 0: not from the file (a command-line option)
  int column = 0; // 1-based, in characters
};

// One piece of text in the notation of a UTF-8 source line (\x{HH...} escapes included).
struct TableText {
  std::string utf8;
  std::vector<TextPlace> places; // one for each character (DecodeUtf8 step) of utf8
  TextPlace start;               // where the text stands, also when it is empty
  int joined_breaks = 0;         // line breaks inside it, joined into one line

  void Append(std::string_view character, TextPlace place);
};

// The text as it is, every character placed from `start` on one line.
TableText PlacedText(std::string_view utf8, TextPlace start);

struct TableQuestion {
  TableText fields[5]; // the question, choices 1 to 3, the answer
  int line = 0;        // where the question starts
};

struct QuestionTable {
  TableText title, description;
  std::vector<TableQuestion> questions;
};

// The records of the table as a UTF-8 source converts them: the Shift-JIS line source, each
// byte placed in the table's file. Only the first 50 questions have records.
Utf8Conversion ConvertTable(const QuestionTable& table);

// The checks of a table beyond its records: a set is exactly 50 questions, and a line break in
// a text is worth a note.
void CheckTable(const std::string& file, const QuestionTable& table, Report& report);

// Header and keyword names compared as a person means them: ASCII letters in lower case,
// full-width letters and digits as half-width ones, circled digits as digits, and no blanks,
// underscores, hyphens or dots.
std::string FoldedName(std::string_view utf8);

} // namespace setkit
