// Arbitrary bytes as screens for the terminal host: each is built into terminal cells for a
// terminal that gives ambiguous characters one column or two and sent by the frame writer into
// a model of such a terminal, which must then show every cell of the frame,
// whether the frame was drawn whole (for some inputs the first, after the "too small" notice,
// after a move) or only where it changed (from the blank screen the terminal shows already,
// another phase of the same screen, some of its text changed with or after that).
#include "fuzz_support.h"
#include "host/terminal/cell_frame.h"
#include "host/terminal/frame_writer.h"
#include "screen_bytes.h"
#include "tests/terminal/screen_model.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

namespace {

using host::terminal::ColourDepth;
using host::terminal::GraphicsMode;
using host::terminal::TermCell;
using host::terminal::TermFrame;
using testing_terminal::ModelCell;
using testing_terminal::ScreenModel;

constexpr int Columns = pc98::TextColumns, Rows = pc98::TextRows;

// The harness's own loops over every cell of every frame it checks, which read only the frame
// and the model, neither of them the code under test, are not instrumented by the sanitizers.
#define HARNESS_LOOP __attribute__((no_sanitize("address", "undefined")))

// A frame the writer can be given: the right half of a wide character stands right after its
// left half, and nowhere else.
HARNESS_LOOP void CheckShape(const TermFrame& f) {
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Columns; ++c) {
      const TermCell& cell = f.cells[r][c];
      FUZZ_CHECK(cell.width <= 2);
      if (cell.width == 2) FUZZ_CHECK(c + 1 < Columns && f.cells[r][c + 1].width == 0);
      if (cell.width == 0) FUZZ_CHECK(c > 0 && f.cells[r][c - 1].width == 2);
    }
}

// The terminal shows the frame's cells where the frame stands; a blank cell without underline
// shows no foreground, so whatever foreground it has is not compared. Where it shows the
// graphics as an image, a picture cell is the image's: a kitty image shows through a space
// without a background of its own, a sixel image is in the cell (its first `image_rows` rows).
HARNESS_LOOP void CheckShows(const ScreenModel& model, const TermFrame& f, int top, int left,
                             GraphicsMode mode, int image_rows) {
  for (int r = 0; r < Rows; ++r) {
    const ModelCell* shown = model.Row(top + r) + left;
    for (int c = 0; c < Columns; ++c) {
      const TermCell& want = f.cells[r][c];
      const ModelCell& got = shown[c];
      if (want.picture && mode == GraphicsMode::Kitty) {
        FUZZ_CHECK(got.width == 1 && got.cp == U' ' && !got.mark && !got.underline);
        FUZZ_CHECK(!got.bg_set);
        continue;
      }
      if (want.picture && mode == GraphicsMode::Sixel && r < image_rows) {
        FUZZ_CHECK(got.image);
        continue;
      }
      if (got.width != want.width || (want.width && got.cp != want.cp))
        std::fprintf(stderr, "cell %d,%d: frame U+%04X width %d, terminal U+%04X width %d\n", r, c,
                     static_cast<unsigned>(want.cp), want.width, static_cast<unsigned>(got.cp),
                     got.width);
      FUZZ_CHECK(got.width == want.width);
      if (want.width == 0) continue;
      FUZZ_CHECK(got.cp == want.cp);
      FUZZ_CHECK(got.mark == want.mark);
      if (want.default_bg)
        FUZZ_CHECK(!got.bg_set);
      else
        FUZZ_CHECK(got.bg_set && got.bg == want.bg);
      FUZZ_CHECK(got.underline == want.underline);
      if (want.cp != U' ' || want.underline) FUZZ_CHECK(got.fg_set && got.fg == want.fg);
    }
  }
}

// The blank screen a game leaves, as built for a terminal, and as the terminal shows it once
// drawn: its cells in their colours (a blank cell keeps whatever foreground it had).
struct Blank {
  bool made = false;
  TermFrame frame;
  ModelCell shown[Rows][Columns];
};

const Blank& BlankFor(ColourDepth depth, int ambiguous) {
  static Blank blanks[2][2];
  Blank& b = blanks[depth == ColourDepth::Palette256 ? 0 : 1][ambiguous - 1];
  if (b.made) return b;
  static pc98::ScreenSnapshot empty;
  fuzz::FillScreenInRuns(nullptr, 0, empty);
  host::terminal::FrameBuilder builder(depth);
  builder.SetAmbiguousWidth(ambiguous);
  builder.Build(empty, host::DisplayPhase{true, true}, b.frame);
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Columns; ++c) {
      const TermCell& t = b.frame.cells[r][c];
      ModelCell& m = b.shown[r][c];
      m.cp = t.cp;
      m.width = t.width;
      m.mark = t.mark;
      m.underline = t.underline;
      m.fg_set = t.cp != U' ' || t.underline;
      m.fg = m.fg_set ? t.fg : 0;
      m.bg_set = !t.default_bg;
      m.bg = t.default_bg ? 0 : t.bg;
    }
  b.made = true;
  return b;
}

void Feed(ScreenModel& model, const std::string& bytes) {
  try {
    model.Feed(bytes);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "the terminal model cannot read what the writer sent: %s\n", e.what());
    FUZZ_CHECK(!"well-formed terminal output");
  }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EnterScratchDir(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return -1;
  // The first bytes: colour depth, terminal size and where the frame stands in it.
  ColourDepth depth = data[0] & 1 ? ColourDepth::Palette256 : ColourDepth::TrueColour;
  bool notice = data[0] & 2;           // the "too small" notice after the screens
  int ambiguous = data[0] & 4 ? 2 : 1; // the columns the terminal gives ambiguous characters
  int columns = Columns + (data[1] & 0x0F), rows = Rows + (data[1] >> 4 & 0x07);
  int left = (data[2] & 0x0F) % (columns - Columns + 1);
  int top = (data[2] >> 4) % (rows - Rows + 1);
  data += 3;
  size -= 3;

  // Work that costs a whole frame is chosen by the input's bytes for some inputs only, so that
  // an input run alone does what it did in a long run.
  const std::uint32_t hash = fuzz::Hash(data, size);
  // The graphics as an image for one input in 256, as one costs what ten inputs of cells do:
  // kitty's, or sixel's in cells of a few dots (each of its dots costs, and the cell's size is
  // the terminal's to say).
  GraphicsMode mode = (hash >> 5) % 256 != 0 ? GraphicsMode::Blocks
                      : hash >> 24 & 1       ? GraphicsMode::Sixel
                                             : GraphicsMode::Kitty;
  int cell_width = 1 + (hash >> 25) % 2, cell_height = 2 + (hash >> 26) % 2;

  static pc98::ScreenSnapshot screen;
  static TermFrame frame;
  // A builder gives the frame a fresh one gives, whatever it built before, and costs more to
  // make than to fill: one for each depth and width of ambiguous characters serves every input,
  // each building again only the rows that differ from the last input's (a new width would
  // build them all).
  static host::terminal::FrameBuilder builders[2][2] = {
      {host::terminal::FrameBuilder(ColourDepth::Palette256),
       host::terminal::FrameBuilder(ColourDepth::Palette256)},
      {host::terminal::FrameBuilder(ColourDepth::TrueColour),
       host::terminal::FrameBuilder(ColourDepth::TrueColour)}};
  host::terminal::FrameBuilder& builder =
      builders[depth == ColourDepth::Palette256 ? 0 : 1][ambiguous - 1];
  builder.SetAmbiguousWidth(ambiguous);
  builder.SetGraphicsMode(mode);
  // A writer told what the terminal shows images with draws the next frame whole, and the model
  // once reset is as new: one writer for each depth and one model serve every input.
  static host::terminal::FrameWriter writers[2] = {
      host::terminal::FrameWriter(ColourDepth::Palette256),
      host::terminal::FrameWriter(ColourDepth::TrueColour)};
  host::terminal::FrameWriter& writer = writers[depth == ColourDepth::Palette256 ? 0 : 1];
  writer.SetImages(mode, cell_width, cell_height, rows);
  static ScreenModel model(Columns, Rows);
  model.Reset(columns, rows, ambiguous);
  static std::string out;

  // Each frame as the writer sends it; one drawn whole carries the image where there is one.
  auto show = [&](int at_top, int at_left, bool whole) {
    CheckShape(frame);
    // The writer leaves a sixel image off the terminal's last row, which shows blocks.
    int image_rows = at_top + Rows >= rows ? Rows - 1 : Rows;
    model.SetSixelArea(at_top, at_left, image_rows, Columns);
    int kitty = model.KittyImages(), sixel = model.SixelImages();
    out.clear();
    writer.Write(frame, at_top, at_left, out, builder.Graphics());
    Feed(model, out);
    if (whole && mode == GraphicsMode::Kitty) FUZZ_CHECK(model.KittyImages() == kitty + 1);
    if (whole && mode == GraphicsMode::Sixel) FUZZ_CHECK(model.SixelImages() == sixel + 1);
    CheckShows(model, frame, at_top, at_left, mode, image_rows);
  };

  fuzz::FillScreenInRuns(data, size, screen);
  builder.Build(screen, host::DisplayPhase{true, true}, frame);
  // Drawn whole for one input in 16 and wherever the graphics are an image; for the rest the
  // terminal shows the blank screen already, as after a game's clear, and only what differs
  // from it is sent.
  if (mode != GraphicsMode::Blocks || (hash >> 16) % 16 == 0) {
    show(top, left, true);
  } else {
    const Blank& blank = BlankFor(depth, ambiguous);
    writer.AssumeShown(blank.frame, top, left);
    for (int r = 0; r < Rows; ++r) model.Set(top + r, left, blank.shown[r], Columns);
    show(top, left, false);
  }
  // For one input in 4, another phase of the same screen first, alone, and back with the next
  // step; for another the next step turns the phase as it changes the text; for the rest the
  // text changes alone.
  int turns = (hash >> 3) % 4;
  bool phase_alone = turns == 0, phase_kept = turns >= 2;
  if (phase_alone) {
    builder.Rephase(screen, host::DisplayPhase{false, false}, frame);
    show(top, left, false);
  }

  // The same screen with some of its text changed, as from one frame to the next: a cell, a
  // run of them, its attribute, the cursor, each taken from the input's last bytes. The
  // graphics stay, so the builder need not read them again.
  std::size_t at = size;
  auto next = [&]() -> std::uint8_t { return at > 0 ? data[--at] : 0; };
  for (int change = next() % 8; change > 0; --change) {
    int cell = (next() | next() << 8) % pc98::TextCells;
    int run = 1 + next() % 4;
    std::uint16_t word = static_cast<std::uint16_t>(next() | next() << 8);
    std::uint8_t attr = next();
    for (int k = 0; k < run && cell + k < pc98::TextCells; ++k) {
      screen.chars[cell + k] = word;
      screen.attrs[cell + k] = attr;
    }
  }
  screen.cursor.x = next() % Columns;
  screen.cursor.y = next() % Rows;
  builder.Rephase(screen, host::DisplayPhase{phase_alone || phase_kept, phase_kept}, frame);
  show(top, left, false);

  if (notice) {
    out.clear();
    writer.WriteTooSmall(columns, rows, out);
    Feed(model, out);
  }
  // Drawn whole again: after the notice, for one input in 4 that shows it; moved in the
  // terminal to where it now stands, for one input in 16.
  bool moved = (hash >> 20) % 16 == 0;
  if (moved || (notice && (hash >> 14) % 4 == 0)) {
    int to_top = moved ? rows - Rows - top : top, to_left = moved ? columns - Columns - left : left;
    show(to_top, to_left, notice || to_top != top || to_left != left);
  }
  return 0;
}
