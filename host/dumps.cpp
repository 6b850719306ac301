/*
 * Turns one screen snapshot into text, JSON or a PNG picture. The text and JSON forms are built
 * whole in memory by functions that touch no file, then handed to one shared writer that replaces
 * the target and words the error. The picture is composed into an RGB buffer and goes to the PNG
 * writer instead. No state is kept between calls, so the dumps can be made in any order.
 */
#include "host/dumps.h"

#include "files/replace_file.h"
#include "host/compose.h"
#include "host/screen_text.h"
#include "host/terminal_text.h"
#include "image/png_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace host {
namespace {

// Appends to `out` without clearing it. Bytes from 80h up pass through unchanged, so UTF-8 in `s`
// stays UTF-8 in the JSON.
void AppendJsonString(const std::string& s, std::string& out) {
  out += '"';
  for (char ch : s) {
    // Where char is signed, a UTF-8 byte such as E3h is negative and would pass the test for
    // control codes below; the cast keeps it at 227.
    auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += ch;
    }
  }
  out += '"';
}

// Room for the 25 rows of a screen of one-byte characters: most screens, written without
// growing the text.
constexpr std::size_t TextBytes = pc98::TextCells + pc98::TextRows;

const char* Bool(bool b) {
  return b ? "true" : "false";
}

// The switch has no default, so a compiler can warn when a mode is added; any value without its
// own case comes out as "off".
const char* GrcgName(pc98::GrcgMode mode) {
  switch (mode) {
  case pc98::GrcgMode::Tdw:
    return "tdw";
  case pc98::GrcgMode::Rmw:
    return "rmw";
  case pc98::GrcgMode::Off:
    break;
  }
  return "off";
}

// `error` is written only on failure; `created` picks the wording, and the reason from ReplaceFile
// ends the message.
bool WriteFile(const std::string& path, const std::string& bytes, std::string& error) {
  std::string why;
  bool created = false;
  if (files::ReplaceFile(path, bytes, why, &created)) return true;
  error = path + (created ? ": cannot write the file: " : ": cannot create the file: ") + why;
  return false;
}

} // namespace

std::string TextDump(const pc98::ScreenSnapshot& screen) {
  std::string text;
  text.reserve(TextBytes);
  for (int row = 0; row < pc98::TextRows; ++row) {
    AppendRowUtf8(screen.chars + row * pc98::TextColumns, text);
    text += '\n';
  }
  return text;
}

std::string TerminalDump(const pc98::ScreenSnapshot& screen, int ambiguous) {
  std::string text;
  text.reserve(TextBytes);
  for (int row = 0; row < pc98::TextRows; ++row) {
    AppendRowTerminalUtf8(screen.chars + row * pc98::TextColumns, ambiguous, text);
    text += '\n';
  }
  return text;
}

std::string StateJson(const pc98::ScreenSnapshot& s) {
  std::string j;
  // An attribute byte takes at most three digits and a comma, hence four bytes per cell; the 1024
  // is for the remaining members.
  j.reserve(TextBytes + pc98::TextCells * 4 + 1024);
  j += "{\n";
  j += "  \"time_ms\": " + std::to_string(s.time_ms) + ",\n";
  // Bool gives a plain char pointer, and two of those cannot be added, so the literal is made a
  // std::string first.
  j += std::string("  \"exited\": ") + Bool(s.exited) + ",\n";
  j += "  \"status\": " + (s.exited ? std::to_string(s.status) : std::string("null")) + ",\n";
  j += "  \"text\": [\n";
  std::string text;
  for (int row = 0; row < pc98::TextRows; ++row) {
    j += "    ";
    text.clear();
    AppendRowUtf8(s.chars + row * pc98::TextColumns, text);
    AppendJsonString(text, j);
    // JSON allows no comma after the last element, so the last row gets only the line feed.
    j += row + 1 < pc98::TextRows ? ",\n" : "\n";
  }
  j += "  ],\n  \"attr\": [\n";
  for (int row = 0; row < pc98::TextRows; ++row) {
    j += "    [";
    for (int col = 0; col < pc98::TextColumns; ++col) {
      if (col) j += ',';
      j += std::to_string(s.attrs[row * pc98::TextColumns + col]);
    }
    j += row + 1 < pc98::TextRows ? "],\n" : "]\n";
  }
  j += "  ],\n";
  // The snapshot counts the cursor from 0 and the JSON from 1: column 0 is written as 1. The
  // window's edges below are written as stored.
  j += "  \"cursor\": {\"x\": " + std::to_string(s.cursor.x + 1) +
       ", \"y\": " + std::to_string(s.cursor.y + 1) + ", \"visible\": " + Bool(s.cursor.visible) +
       ", \"shape\": \"" + (s.cursor.shape == 2 ? "underline" : "block") + "\"},\n";
  j += "  \"window\": {\"left\": " + std::to_string(s.console.left) +
       ", \"top\": " + std::to_string(s.console.top) +
       ", \"right\": " + std::to_string(s.console.right) +
       ", \"bottom\": " + std::to_string(s.console.bottom) + "},\n";
  j += std::string("  \"graphics_on\": ") + Bool(s.graphics_on) + ",\n";
  j += std::string("  \"fkey_line\": ") + Bool(s.fkey_line) + ",\n";
  j += std::string("  \"keyboard_hooked\": ") + Bool(s.keyboard_hooked) + ",\n";
  j += "  \"palette\": [";
  for (int i = 0; i < 16; ++i) {
    j += i ? ", [" : "[";
    j += std::to_string(s.palette[i][0]) + ", " + std::to_string(s.palette[i][1]) + ", " +
         std::to_string(s.palette[i][2]) + "]";
  }
  j += "],\n";
  j += std::string("  \"grcg\": \"") + GrcgName(s.grcg) + "\"\n";
  j += "}\n";
  return j;
}

bool WriteTextDump(const std::string& path, const pc98::ScreenSnapshot& screen,
                   std::string& error) {
  return WriteFile(path, TextDump(screen), error);
}

bool WriteTerminalDump(const std::string& path, const pc98::ScreenSnapshot& screen, int ambiguous,
                       std::string& error) {
  return WriteFile(path, TerminalDump(screen, ambiguous), error);
}

bool WriteStateDump(const std::string& path, const pc98::ScreenSnapshot& screen,
                    std::string& error) {
  return WriteFile(path, StateJson(screen), error);
}

bool WritePngDump(const std::string& path, const pc98::ScreenSnapshot& screen, const Font& font,
                  std::string& error) {
  std::vector<std::uint8_t> rgb(ScreenBytes);
  // A fixed phase, not one taken from a clock, keeps the picture the same for the same snapshot.
  ComposeScreen(screen, font, DisplayPhase{}, rgb.data());
  return image::WritePng(path, ScreenWidth, ScreenHeight, rgb.data(), &error);
}

} // namespace host
