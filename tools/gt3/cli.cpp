/*
 * Converts one picture a run between PNG and the game's form, the direction taken from the input's
 * extension. The arguments are gathered into one Options value, which goes to one of two
 * converters. Each converter reads, checks and converts before it writes, so the output file is
 * not touched until the input has been accepted. The helpers return an empty string for success or
 * the text of a message, and the converters put the tool's name in front and turn it into an exit
 * status.
 */
#include "tools/gt3/cli.h"

#include "common/exit_status.h"
#include "files/read_file.h"
#include "files/replace_file.h"
#include "tools/gt3/gt3_format.h"
#include "tools/gt3/line_art.h"
#include "tools/gt3/png_io.h"
#include "tools/gt3/quantize.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace gt3 {
namespace {

constexpr const char* Name = "gt3conv";

constexpr const char* UsageText =
    "usage: gt3conv [--dither none|ordered|diffusion] [--size WxH] [--ink LINES.png] INPUT "
    "OUTPUT\n"
    "\n"
    "Turns a PNG picture into a .gt3 picture for the quiz game, or a .gt3 picture into a PNG\n"
    "for viewing. The direction follows INPUT's extension, .png or .gt3.\n"
    "\n"
    "  --dither MODE  how colours outside the game's sixteen are drawn (PNG to .gt3):\n"
    "                 none (the nearest colour, the default), ordered (a fine regular\n"
    "                 pattern), diffusion (error diffusion, scattered dots)\n"
    "  --size WxH     the picture's size; 272x400 (the game's pictures) unless given\n"
    "  --ink FILE     line art of the same size on white (PNG to .gt3): its lines, thinned to\n"
    "                 one dot without doubled dots at their steps, are drawn over INPUT\n";

// The size is the one the input must already have, as nothing here scales a picture. An empty ink
// means no line art.
struct Options {
  Dither dither = Dither::None;
  int width = GameWidth, height = GameHeight;
  std::string input, output, ink;
};

// Ignores ASCII case in s only, so tail must be given in lower case: "A.PNG" matches ".png"
// because its last four characters are lowered one by one before they are compared.
bool EndsWith(std::string_view s, std::string_view tail) {
  if (s.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i) {
    char a = s[s.size() - tail.size() + i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != tail[i]) return false;
  }
  return true;
}

// Two of the modes also go by a second name that the usage text does not list. Case matters here.
std::optional<Dither> ParseDither(std::string_view s) {
  if (s == "none") return Dither::None;
  if (s == "ordered" || s == "bayer") return Dither::Ordered;
  if (s == "diffusion" || s == "floyd-steinberg") return Dither::Diffusion;
  return std::nullopt;
}

// Reads digits into *target, which starts at width and moves to height at the one "x" allowed.
// "272x400" gives 272 and 400; "x400", "272x" and "272x400x2" are refused. After a refusal width
// and height may hold partial values.
bool ParseSize(std::string_view s, int& width, int& height) {
  int* target = &width;
  width = height = 0;
  bool digits = false;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      // Tested before the multiplication, so the value never passes 100000 * 10 + 9, which fits an
      // int however many digits follow.
      if (*target > 100000) return false;
      *target = *target * 10 + (c - '0');
      digits = true;
    } else if ((c == 'x' || c == 'X') && target == &width && digits) {
      target = &height;
      // Cleared so that the height needs a digit of its own.
      digits = false;
    } else {
      return false;
    }
  }
  return target == &height && digits;
}

// Empty on success, else the message to show.
std::string ParseArgs(std::span<const std::string_view> args, Options& o) {
  std::vector<std::string_view> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view a = args[i];
    std::string_view value;
    // Matches the current argument against one option, with its value either in the next argument,
    // which is then consumed, or after "=". It returns false both for another argument and for an
    // option whose value is missing; the branch for bare option names below tells the two apart.
    auto take = [&](std::string_view option) {
      if (a == option) {
        if (i + 1 >= args.size()) return false;
        value = args[++i];
        return true;
      }
      // The "=" must follow the name directly, so a longer word that merely begins like an option
      // is not taken for it.
      if (a.size() > option.size() && a.substr(0, option.size()) == option &&
          a[option.size()] == '=') {
        value = a.substr(option.size() + 1);
        return true;
      }
      return false;
    };
    if (take("--dither")) {
      std::optional<Dither> d = ParseDither(value);
      if (!d)
        return "unknown dither \"" + std::string(value) + "\": use none, ordered or diffusion";
      o.dither = *d;
    } else if (take("--size")) {
      if (!ParseSize(value, o.width, o.height))
        return "bad size \"" + std::string(value) + "\": give it as WIDTHxHEIGHT, as in 272x400";
      // ParseSize checks only the form; this checks the range, so that 270x400 is refused here
      // because 270 is not a multiple of 8.
      std::string why = CheckPictureSize(o.width, o.height);
      if (!why.empty()) return "bad size " + std::string(value) + ": " + why;
    } else if (take("--ink")) {
      o.ink = std::string(value);
    } else if (a == "--dither" || a == "--size" || a == "--ink") {
      // Reached only when the option was the last argument, since otherwise take would have found
      // a value.
      return std::string(a) + " needs a value";
    } else if (a.size() > 1 && a[0] == '-') {
      return "unknown option " + std::string(a);
    } else {
      // A lone "-" also lands here and counts as a file name.
      files.push_back(a);
    }
  }
  if (files.size() != 2) return "give one input file and one output file";
  o.input = files[0];
  o.output = files[1];
  return {};
}

std::string SizeText(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// Empty on success, else why not.
std::string ReadWhole(const std::string& path, std::vector<std::uint8_t>& bytes) {
  // A header and four planes of 640 x 400 come to 125 KiB; the game reads nothing after them.
  constexpr files::ReadLimit PictureLimit = {256u << 10, "a .gt3 picture"};
  std::string data, why;
  // A reason that begins with "too large" is shown as it stands; any other gets the prefix.
  if (!files::ReadWholeFile(path, PictureLimit, data, why))
    return (why.starts_with("too large") ? "" : "cannot open the file: ") + why;
  bytes.assign(data.begin(), data.end());
  return {};
}

// Empty on success, else why not; the old file stays as it was on a failure.
std::string WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::string why;
  // Serves only to choose the wording of the message.
  bool created = false;
  if (files::ReplaceFile(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, why,
                         &created))
    return {};
  return (created ? "cannot write the file: " : "cannot create the file: ") + why;
}

bool IsGameSize(const Options& o) {
  return o.width == GameWidth && o.height == GameHeight;
}

// The line art goes in while the picture is still true colour; only then is it reduced to palette
// indexes, encoded and written.
int PngToGt3(const Options& o, std::ostream& err) {
  // The size first: a picture of the wrong size is refused before any of it is decoded.
  int width = 0, height = 0;
  std::string why = PngSize(o.input, width, height);
  if (why.empty() && (width != o.width || height != o.height)) {
    err << Name << ": " << o.input << ": the picture is " << SizeText(width, height)
        << " pixels; it must be " << SizeText(o.width, o.height)
        << (IsGameSize(o) ? ", the size the game shows: scale or crop it first\n" : "\n");
    return exit_status::Failure;
  }
  RgbImage rgb;
  // A failure from PngSize is still in why at this point, so it skips the load and is reported by
  // the same branch as a failed load.
  if (why.empty()) why = LoadPng(o.input, rgb);
  if (!why.empty()) {
    err << Name << ": " << why << "\n";
    return exit_status::Failure;
  }
  if (!o.ink.empty()) {
    // width and height are used again, now for the line art, which is measured against the loaded
    // picture before it is decoded.
    why = PngSize(o.ink, width, height);
    if (why.empty() && (width != rgb.width || height != rgb.height)) {
      err << Name << ": " << o.ink << ": the line art is " << SizeText(width, height)
          << " pixels; it must be the picture's " << SizeText(rgb.width, rgb.height) << "\n";
      return exit_status::Failure;
    }
    RgbImage lines;
    if (why.empty()) why = LoadPng(o.ink, lines);
    if (!why.empty()) {
      err << Name << ": " << why << "\n";
      return exit_status::Failure;
    }
    // Must come before Quantize, so that the colours of the lines are reduced to the sixteen along
    // with the rest.
    DrawLineArt(lines, rgb);
  }
  Encoded file = EncodeGt3(Quantize(rgb, o.dither));
  // A changed pixel is only worth a note: the file is still written and the run succeeds.
  if (file.change) {
    err << Name << ": note: pixel (" << file.change->x << ", " << file.change->y
        << ") drawn in colour " << file.change->to << " instead of " << file.change->from
        << ", so that the picture data does not begin with a digit, which the game would read "
           "as part of the header\n";
  }
  why = WriteWhole(o.output, file.bytes);
  if (!why.empty()) {
    err << Name << ": " << o.output << ": " << why << "\n";
    return exit_status::Failure;
  }
  return exit_status::Success;
}

int Gt3ToPng(const Options& o, std::ostream& err) {
  std::vector<std::uint8_t> bytes;
  std::string why = ReadWhole(o.input, bytes);
  if (!why.empty()) {
    err << Name << ": " << o.input << ": " << why << "\n";
    return exit_status::Failure;
  }
  Decoded picture = DecodeGt3(bytes, o.width, o.height);
  if (!picture.error.empty()) {
    err << Name << ": " << o.input << ": not a picture of " << SizeText(o.width, o.height) << ": "
        << picture.error;
    // The header is read again to suggest a size that would work: a 640 x 400 file opened with the
    // default size gets the hint "--size 640x400". An unreadable header or a size the tool refuses
    // gets no hint.
    const std::optional<Gt3Header> header = ReadGt3Header(bytes);
    if (header && CheckPictureSize(header->width, header->height).empty())
      err << " (to view it, give --size " << header->width << "x" << header->height << ")";
    err << "\n";
    return exit_status::Failure;
  }
  // A short file is still converted, and the exit status stays Success.
  if (picture.missing) {
    err << Name << ": warning: " << o.input << ": the file ends " << picture.missing
        << " bytes early; they are shown as the game reads them, as 0xFF\n";
  }
  why = SavePng(o.output, Expand(picture.image));
  if (!why.empty()) {
    err << Name << ": " << why << "\n";
    return exit_status::Failure;
  }
  return exit_status::Success;
}

} // namespace

int RunPictureTool(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  // Help is looked for before any parsing, so it is shown even among arguments that would be
  // refused, as in "--size --help".
  for (std::string_view a : args) {
    if (a == "-h" || a == "--help") {
      out << UsageText;
      return exit_status::Success;
    }
  }
  Options o;
  std::string why = ParseArgs(args, o);
  if (!why.empty()) {
    err << Name << ": " << why << "\n\n" << UsageText;
    return exit_status::Failure;
  }
  const bool from_png = EndsWith(o.input, ".png");
  if (from_png || EndsWith(o.input, ".gt3")) {
    // Most likely a slip of the hand, and it would overwrite a picture with the other form.
    const char* wrong = from_png ? ".png" : ".gt3";
    // Only the input's own extension is refused for the output; any other name is accepted as
    // given.
    if (EndsWith(o.output, wrong)) {
      err << Name << ": " << o.output << ": converting a " << wrong << " file gives a "
          << (from_png ? ".gt3" : ".png") << " file; name the output so\n";
      return exit_status::Failure;
    }
    return from_png ? PngToGt3(o, err) : Gt3ToPng(o, err);
  }
  err << Name << ": cannot tell which way to convert " << o.input
      << ": its name must end in .png or .gt3\n";
  return exit_status::Failure;
}

} // namespace gt3
