/*
 * Runs FrameWriter through sequences of frames and judges the escape sequences it puts in a
 * string, either by feeding them to a ScreenModel and comparing the resulting cells with the
 * frame, or by matching the bytes. The writer remembers what it last sent and where, so the order
 * of calls in a test matters: a first Write draws everything, and a later one at the same place
 * sends differences. A model that follows such updates has to be fed each of them in turn. The
 * last tests add an image beneath the text, whose resending depends on the frame's graphics
 * version and on which cells the text has covered.
 */
#include "host/terminal/frame_writer.h"
#include "screen_model.h"

#include <cstddef>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace host::terminal {
namespace {

using testing_terminal::ModelCell;
using testing_terminal::ScreenModel;

// Larger than the frame, so that it can stand away from the corner: 80 x 25 cells placed at row 2,
// column 5 end at row 26, column 84.
constexpr int TermColumns = 90, TermRows = 30;

// What the terminal shows where the frame's cell is, in the frame's terms.
void ExpectShows(const ScreenModel& model, const TermFrame& frame, int top, int left,
                 const char* when) {
  // A failed ASSERT returns from this function alone: the comparison stops at the first wrong
  // cell, but the calling test goes on.
  for (int r = 0; r < pc98::TextRows; ++r)
    for (int c = 0; c < pc98::TextColumns; ++c) {
      const TermCell& want = frame.cells[r][c];
      const ModelCell& got = model.At(top + r, left + c);
      ASSERT_EQ(got.width, want.width) << when << " at " << r << "," << c;
      // Width 0 marks the right half of a wide character. It has no character of its own, so its
      // width is the one thing to compare.
      if (want.width == 0) continue;
      ASSERT_EQ(got.cp, want.cp) << when << " at " << r << "," << c;
      ASSERT_EQ(got.mark, want.mark) << when << " at " << r << "," << c;
      // The background must have been set explicitly, even where it happens to equal what the
      // terminal would show by itself.
      ASSERT_TRUE(got.bg_set) << when << " at " << r << "," << c;
      ASSERT_EQ(got.bg, want.bg) << when << " at " << r << "," << c;
      ASSERT_EQ(got.underline, want.underline) << when << " at " << r << "," << c;
      // A blank without an underline shows no foreground, so the writer is free to leave any
      // colour there and save the bytes.
      if (want.cp != U' ' || want.underline) {
        ASSERT_TRUE(got.fg_set) << when << " at " << r << "," << c;
        ASSERT_EQ(got.fg, want.fg) << when << " at " << r << "," << c;
      }
    }
}

// Cells of every kind the builder makes for a terminal whose ambiguous characters take
// `ambiguous` columns: blanks, text, half blocks, wide characters, ambiguous ones, a kana
// with a combining mark, underlines.
constexpr TermColour RgbColours[] = {0x000077, 0xFFFFFF, 0xFF0000, 0x00FFFF};
// At this depth a TermColour is a palette index, not an RGB value. Both lists need four entries,
// because RandomCell picks with % 4.
constexpr TermColour PaletteColours[] = {18, 231, 196, 51};

// Writes one character at column c and moves c past it, by two for a wide character and by one
// otherwise. The caller's loop relies on this to end exactly at the row's end.
void RandomCell(std::mt19937& random, ColourDepth depth, int ambiguous, TermFrame& frame, int r,
                int& c) {
  const TermColour* colours = depth == ColourDepth::TrueColour ? RgbColours : PaletteColours;
  auto colour = [&] { return colours[random() % 4]; };
  TermCell cell;
  switch (random() % 7) {
  case 0:
    cell = {U' ', 1, false, 0, colour()};
    break;
  case 1:
    cell = {U'a' + static_cast<char32_t>(random() % 3), 1, false, colour(), colour()};
    break;
  case 2:
    // ▀ is of ambiguous width in Unicode and ▐ is not, so a terminal that gives ambiguous
    // characters two columns still shows ▐ in one.
    cell = {ambiguous == 2 ? U'▐' : U'▀', 1, false, colour(), colour()};
    break;
  case 3:
    // A wide character needs a second column in the row. At column 79 there is none (80 < 80
    // fails), and a plain x goes in instead.
    if (c + 1 < pc98::TextColumns) {
      const char32_t wide[] = {U'日', U'本', U'α', U'┌'};
      // 日 and 本 are wide everywhere. α and ┌ take two columns only where ambiguous characters do,
      // so the choice is among 4 there and among 2 elsewhere.
      cell = {wide[random() % (ambiguous == 2 ? 4 : 2)], 2, false, colour(), colour()};
      frame.cells[r][c] = cell;
      frame.cells[r][c + 1] = cell;
      // The right half keeps the colours of the left, but has no character and no width: this pair
      // of zeros is what ExpectShows and the changes below recognise it by.
      frame.cells[r][c + 1].cp = 0;
      frame.cells[r][c + 1].width = 0;
      c += 2;
      return;
    }
    cell = {U'x', 1, false, colour(), colour()};
    break;
  case 4:
    // The opposite of the wide case: α is a one-column character here only if ambiguous characters
    // take one column.
    cell = {ambiguous == 2 ? U'-' : U'α', 1, false, colour(), colour()};
    break;
  case 5:
    // The combining mark goes into the cell's mark field and takes no column, so the kana and its
    // mark together are still one cell wide.
    cell = {U'ｶ', 1, false, colour(), colour(), U'\u3099'};
    break;
  default:
    cell = {U' ', 1, true, colour(), colour()};
  }
  frame.cells[r][c] = cell;
  c += 1;
}

void RandomRow(std::mt19937& random, ColourDepth depth, int ambiguous, TermFrame& frame, int r) {
  for (int c = 0; c < pc98::TextColumns;) RandomCell(random, depth, ambiguous, frame, r, c);
}

class FrameWriterWidths : public testing::TestWithParam<std::tuple<ColourDepth, int>> {};

TEST_P(FrameWriterWidths, TheTerminalShowsEveryFrameAfterItsUpdate) {
  auto [depth, ambiguous] = GetParam();
  {
    // The fixed seed gives the same frames on every run, so a step number in a failure message can
    // be reproduced.
    std::mt19937 random(1234);
    ScreenModel model(TermColumns, TermRows, ambiguous);
    FrameWriter writer(depth);
    auto frame = std::make_unique<TermFrame>();
    for (int r = 0; r < pc98::TextRows; ++r) RandomRow(random, depth, ambiguous, *frame, r);
    std::string out;
    writer.Write(*frame, 2, 5, out);
    model.Feed(out);
    ExpectShows(model, *frame, 2, 5, "first frame");
    for (int step = 0; step < 200; ++step) {
      // A few rows change in part: some cells, or a run from a random column on.
      for (int k = 0; k < 3; ++k) {
        int r = static_cast<int>(random() % pc98::TextRows);
        int c = static_cast<int>(random() % pc98::TextColumns);
        // Column 0 never holds a right half, so c cannot become negative.
        if (frame->cells[r][c].width == 0) --c; // start on a whole character
        // Either the rest of the row or about three cells. With c = 10 the end is 13, but a wide
        // character starting at 12 fills 13 too and leaves c at 14.
        int end = random() % 2 ? pc98::TextColumns : std::min(pc98::TextColumns, c + 3);
        while (c < end) RandomCell(random, depth, ambiguous, *frame, r, c);
        // A wide character cut in half by the change leaves a blank where its right half was.
        if (c < pc98::TextColumns && frame->cells[r][c].width == 0)
          frame->cells[r][c] = {U' ', 1, false, 0, 0};
      }
      out.clear();
      // The same writer, model and place as before: an error in any update stays on the model's
      // screen and shows in this or a later comparison.
      writer.Write(*frame, 2, 5, out);
      model.Feed(out);
      ExpectShows(model, *frame, 2, 5, ("step " + std::to_string(step)).c_str());
    }
    EXPECT_EQ(model.Clears(), 1) << "only the first frame clears the screen";
  }
}

// Two colour depths by two ambiguous widths give four runs.
INSTANTIATE_TEST_SUITE_P(FrameWriter, FrameWriterWidths,
                         testing::Combine(testing::Values(ColourDepth::TrueColour,
                                                          ColourDepth::Palette256),
                                          testing::Values(1, 2)));

// The base character changes under an unchanged mark, while the A beside it stays as it was and so
// is not due to be sent. Comparing the whole frame shows whether rewriting the kana disturbed it.
TEST(FrameWriter, AnUpdateOfAOneCellKanaLeavesItsNeighbourAlone) {
  FrameWriter writer(ColourDepth::TrueColour);
  ScreenModel model(TermColumns, TermRows);
  auto frame = std::make_unique<TermFrame>();
  frame->cells[0][0] = {U'ｶ', 1, false, 0xFFFFFF, 0, U'\u3099'};
  frame->cells[0][1] = {U'A', 1, false, 0xFFFFFF, 0};
  std::string out;
  writer.Write(*frame, 0, 0, out);
  model.Feed(out);
  frame->cells[0][0] = {U'ｷ', 1, false, 0xFFFFFF, 0, U'\u3099'};
  out.clear();
  writer.Write(*frame, 0, 0, out);
  model.Feed(out);
  ExpectShows(model, *frame, 0, 0, "after the update");
}

TEST(FrameWriter, SendsOnlyWhatChanged) {
  FrameWriter writer(ColourDepth::TrueColour);
  auto frame = std::make_unique<TermFrame>();
  std::string out;
  writer.Write(*frame, 0, 0, out);
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos);

  out.clear();
  writer.Write(*frame, 0, 0, out);
  EXPECT_EQ(out, "") << "nothing changed, nothing sent";

  frame->cells[3][7] = {U'Q', 1, false, 0xFFFFFF, 0};
  out.clear();
  writer.Write(*frame, 0, 0, out);
  // Cell 3,7 counted from zero is row 4, column 8 in the terminal's count from one. No background
  // is named, so the writer has to carry its colours over from the previous Write. The 2026 pair
  // makes the terminal show the update in one go.
  EXPECT_EQ(out, "\x1b[?2026h\x1b[4;8H\x1b[38;2;255;255;255mQ\x1b[?2026l");
}

// A terminal known to show a frame already gets only what differs from it, from a cursor and
// colours it cannot know.
TEST(FrameWriter, AFrameAssumedShownIsNotSentAgain) {
  FrameWriter writer(ColourDepth::TrueColour);
  auto frame = std::make_unique<TermFrame>();
  frame->cells[0][0] = {U'A', 1, false, 0xFFFFFF, 0x000077};
  // The place counts as well as the frame: the Write below sends nothing because it names the same
  // row 2, column 3.
  writer.AssumeShown(*frame, 2, 3);
  std::string out;
  writer.Write(*frame, 2, 3, out);
  EXPECT_EQ(out, "");

  frame->cells[3][7] = {U'Q', 1, false, 0xFFFFFF, 0};
  writer.Write(*frame, 2, 3, out);
  EXPECT_EQ(out.find("\x1b[2J"), std::string::npos) << "not drawn whole";
  // The frame's origin is added to the cell: 2 + 3 + 1 = 6 and 3 + 7 + 1 = 11. Underline off and
  // both colours are spelled out, since no earlier output has established them.
  EXPECT_EQ(out, "\x1b[?2026h\x1b[6;11H\x1b[24;38;2;255;255;255;48;2;0;0;0mQ\x1b[?2026l");
}

// Cells the same in every field are the same cells, whatever their memory held before the
// fields were set; a row of such cells sends nothing, one that differs in a field sends that.
TEST(FrameWriter, CellsAreComparedByTheirFieldsAlone) {
  FrameWriter writer(ColourDepth::TrueColour);
  auto frame = std::make_unique<TermFrame>();
  std::string out;
  writer.Write(*frame, 0, 0, out);
  auto set_by_fields = [&](int r) {
    // Fills the padding between fields as well, so a comparison of raw memory would find
    // differences where the fields have none.
    std::memset(static_cast<void*>(frame->cells[r]), 0xA5, sizeof frame->cells[r]);
    // Every field has to be assigned here. One added to TermCell and forgotten would keep the fill
    // pattern and count as a change.
    for (TermCell& cell : frame->cells[r]) {
      const TermCell blank;
      cell.cp = blank.cp;
      cell.fg = blank.fg;
      cell.bg = blank.bg;
      cell.mark = blank.mark;
      cell.width = blank.width;
      cell.underline = blank.underline;
      cell.picture = blank.picture;
      cell.default_bg = blank.default_bg;
    }
  };
  set_by_fields(5);
  set_by_fields(6);
  out.clear();
  writer.Write(*frame, 0, 0, out);
  EXPECT_EQ(out, "") << "every field as shown";

  set_by_fields(6);
  frame->cells[6][2].cp = U'Q';
  frame->cells[6][2].fg = 0xFFFFFF;
  out.clear();
  writer.Write(*frame, 0, 0, out);
  // Row 6, column 2 becomes 7;3. The rest of the row was refilled as well, yet none of it is sent.
  EXPECT_EQ(out, "\x1b[?2026h\x1b[7;3H\x1b[38;2;255;255;255mQ\x1b[?2026l");
}

TEST(FrameWriter, ANewPlaceOrAnInvalidatedScreenIsDrawnWhole) {
  FrameWriter writer(ColourDepth::Palette256);
  auto frame = std::make_unique<TermFrame>();
  std::string out;
  writer.Write(*frame, 0, 0, out);
  // Step 0 moves the frame from row 0 to row 1. Step 1 stays at row 1, so there the redraw can
  // come only from Invalidate.
  for (auto step : {0, 1}) {
    out.clear();
    if (step == 0)
      writer.Write(*frame, 1, 0, out); // the terminal grew: the frame moves
    else {
      writer.Invalidate();
      writer.Write(*frame, 1, 0, out);
    }
    // A new model for each step counts that step's clear alone.
    ScreenModel model(TermColumns, TermRows);
    model.Feed(out);
    EXPECT_EQ(model.Clears(), 1) << step;
    ExpectShows(model, *frame, 1, 0, "redrawn");
  }
}

TEST(FrameWriter, AskingForALargerTerminalFitsTheMessageIn) {
  FrameWriter writer(ColourDepth::Palette256);
  // The message is 92 characters long, so it needs at least two lines at 60 columns and at least
  // five at 20.
  for (int columns : {60, 20}) {
    std::string out;
    writer.WriteTooSmall(columns, 10, out);
    ScreenModel model(columns, 10);
    model.Feed(out);
    std::string shown;
    for (int r = 0; r < 10; ++r) {
      std::string line;
      for (int c = 0; c < columns; ++c) line += static_cast<char>(model.At(r, c).cp);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      // Indentation is cut, empty lines are skipped and the rest is joined with single spaces, so
      // the check accepts any placing and any breaks between words, but no break inside a word.
      std::size_t first = line.find_first_not_of(' ');
      if (first != std::string::npos) shown += (shown.empty() ? "" : " ") + line.substr(first);
    }
    EXPECT_EQ(shown, "Palisander needs a terminal of at least 80 x 25; this one is " +
                         std::to_string(columns) + " x 10. Please make it larger.");
  }
  // Whatever the message covered, the next frame is drawn whole.
  auto frame = std::make_unique<TermFrame>();
  std::string out;
  writer.Write(*frame, 0, 0, out);
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
}

} // namespace
} // namespace host::terminal

namespace host::terminal {
namespace {

// Frames for a terminal that shows the graphics as an image: picture cells, text with the
// terminal's own background over it, reversed text with a colour of its own.
std::unique_ptr<TermFrame> ImageFrame(std::uint64_t graphics) {
  auto frame = std::make_unique<TermFrame>();
  for (auto& row : frame->cells)
    for (TermCell& cell : row) {
      cell = {};
      cell.picture = cell.default_bg = true;
    }
  // Assigning a whole cell also resets picture, which makes this a text cell; default_bg then has
  // to be set again for the image to show behind the letter.
  frame->cells[0][0] = {U'A', 1, false, 0xFFFFFF, 0};
  frame->cells[0][0].default_bg = true;
  frame->cells[0][1] = {U'B', 1, false, 0x000000, 0xFFFFFF}; // reversed
  frame->graphics_version = graphics;
  return frame;
}

TEST(FrameWriter, AKittyImageIsSentWhenTheGraphicsChangeAndStaysUnderTheText) {
  // Static because 640 * 400 * 3 is 768,000 bytes, much for a stack. The pixels stay the same
  // throughout, so it is the version number that announces new graphics.
  static std::uint8_t rgb[640 * 400 * 3];
  FrameWriter writer(ColourDepth::TrueColour);
  writer.SetImages(GraphicsMode::Kitty);
  ScreenModel model(TermColumns, TermRows);
  auto frame = ImageFrame(1);
  std::string out;
  writer.Write(*frame, 1, 2, out, {rgb, 640, 400});
  model.Feed(out);
  EXPECT_EQ(model.KittyImages(), 1);
  // With the frame at row 1, column 2, its cells 0,0 to 0,2 are the model's 1,2 to 1,4.
  EXPECT_FALSE(model.At(1, 2).bg_set) << "the image shows through the text's cell";
  EXPECT_TRUE(model.At(1, 3).bg_set) << "a reversed cell keeps its colour";
  EXPECT_FALSE(model.At(1, 4).bg_set);
  EXPECT_EQ(model.At(1, 4).cp, U' ');

  // Text changes alone: no new image; the cell it leaves shows the image again.
  frame->cells[0][0] = {};
  frame->cells[0][0].picture = frame->cells[0][0].default_bg = true;
  out.clear();
  writer.Write(*frame, 1, 2, out, {rgb, 640, 400});
  model.Feed(out);
  EXPECT_EQ(model.KittyImages(), 1);
  EXPECT_EQ(model.At(1, 2).cp, U' ');
  EXPECT_FALSE(model.At(1, 2).bg_set);

  frame->graphics_version = 2;
  out.clear();
  writer.Write(*frame, 1, 2, out, {rgb, 640, 400});
  model.Feed(out);
  EXPECT_EQ(model.KittyImages(), 2) << "new graphics, a new image";

  // Asking for a larger terminal takes the image away.
  out.clear();
  writer.WriteTooSmall(40, 10, out);
  EXPECT_NE(out.find("\x1b_Ga=d"), std::string::npos);
}

// Sixel pixels share the screen with the text instead of lying beneath it: text wipes out the
// image in its cells, and an image drawn later covers the text.
TEST(FrameWriter, TextOverASixelImageIsDrawnAgainAfterIt) {
  static std::uint8_t rgb[640 * 400 * 3];
  FrameWriter writer(ColourDepth::Palette256);
  // Cells of 8 x 16 pixels make the 640 x 400 image exactly 80 columns by 25 rows.
  writer.SetImages(GraphicsMode::Sixel, 8, 16, TermRows);
  ScreenModel model(TermColumns, TermRows);
  // The model is told which cells a sixel image covers; it has to match the place given to Write.
  model.SetSixelArea(1, 2, pc98::TextRows, pc98::TextColumns);
  auto frame = ImageFrame(1);
  frame->cells[0][0].default_bg = false; // over a sixel image a cell has its colour
  auto shown = [&](const char* when) {
    for (int r = 0; r < pc98::TextRows; ++r)
      for (int c = 0; c < pc98::TextColumns; ++c) {
        const TermCell& want = frame->cells[r][c];
        const ModelCell& got = model.At(1 + r, 2 + c);
        // Catches both mistakes: a picture cell left without its image, and text buried under an
        // image sent after it.
        ASSERT_EQ(got.image, want.picture) << when << " at " << r << "," << c;
        if (!want.picture) {
          ASSERT_EQ(got.cp, want.cp) << when << " at " << r << "," << c;
        }
      }
  };
  std::string out;
  writer.Write(*frame, 1, 2, out, {rgb, 640, 400});
  model.Feed(out);
  EXPECT_EQ(model.SixelImages(), 1);
  shown("first");

  // New text over the image: only the text goes out.
  frame->cells[5][5] = {U'C', 1, false, 0xFFFFFF, 0};
  out.clear();
  writer.Write(*frame, 1, 2, out, {rgb, 640, 400});
  model.Feed(out);
  EXPECT_EQ(model.SixelImages(), 1);
  shown("text added");

  // Text taken away: the image again, and the text left over it.
  frame->cells[5][5] = {};
  frame->cells[5][5].picture = frame->cells[5][5].default_bg = true;
  out.clear();
  writer.Write(*frame, 1, 2, out, {rgb, 640, 400});
  model.Feed(out);
  // The graphics version is still 1. The image goes out again because the removed letter had
  // destroyed the pixels in its cell.
  EXPECT_EQ(model.SixelImages(), 2);
  shown("text taken away");
}

TEST(FrameWriter, ASixelImageStopsARowShortOfTheTerminalsLastRow) {
  static std::uint8_t rgb[640 * 400 * 3];
  FrameWriter writer(ColourDepth::Palette256);
  writer.SetImages(GraphicsMode::Sixel, 8, 16, 26);
  ScreenModel model(TermColumns, 26);
  // The frame begins at row 1 of 26, so its last row falls on the terminal's last, row 25. The
  // image area is one row shorter and covers rows 1 to 24.
  model.SetSixelArea(1, 0, pc98::TextRows - 1, pc98::TextColumns);
  auto frame = ImageFrame(1);
  // These cells are still marked as picture, but carry a block character to show where the image
  // does not reach.
  for (TermCell& cell : frame->cells[pc98::TextRows - 1]) cell.cp = U'▀';
  std::string out;
  writer.Write(*frame, 1, 0, out, {rgb, 640, 400});
  model.Feed(out);
  EXPECT_NE(out.find("\"1;1;640;400"), std::string::npos) << "24 rows below one row of margin";
  EXPECT_TRUE(model.At(2, 5).image);
  EXPECT_FALSE(model.At(25, 5).image);
  EXPECT_EQ(model.At(25, 5).cp, U'▀') << "the last row in blocks";
}

} // namespace
} // namespace host::terminal
