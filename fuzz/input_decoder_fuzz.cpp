// Arbitrary bytes as what a terminal sends: read at once, byte by byte at the same instant
// (the same keys, however the reads split them), and spread over time with the waits expired
// when due. Every report is well-formed, and bytes without an ESC give only characters.
#include "fuzz_support.h"
#include "host/terminal/input_decoder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using host::terminal::InputDecoder;
using host::terminal::KeyAction;
using host::terminal::TermInput;

bool IsScalar(char32_t c) {
  return c < 0x110000 && !(c >= 0xD800 && c <= 0xDFFF);
}

void CheckReports(const std::vector<TermInput>& got, bool escapes) {
  for (const TermInput& in : got) {
    if (in.kind != TermInput::Kind::Key) {
      FUZZ_CHECK(escapes);
      continue;
    }
    FUZZ_CHECK(in.key != 0 || in.modifiers != 0);
    FUZZ_CHECK(IsScalar(in.key) ||
               (in.key >= host::terminal::KeyUp && in.key <= host::terminal::KeyF(12)));
    FUZZ_CHECK(in.modifiers >= 0);
    // Only the escape sequences name keys beyond Unicode, modifiers other than Ctrl on a
    // control code, or releases and repeats.
    if (!escapes) {
      FUZZ_CHECK(IsScalar(in.key));
      FUZZ_CHECK((in.modifiers & ~host::terminal::ModCtrl) == 0);
      FUZZ_CHECK(in.action == KeyAction::Press);
    }
  }
}

// Nothing is left waiting once the deadline has been met.
void Finish(InputDecoder& d, std::vector<TermInput>& out) {
  std::int64_t deadline = d.Deadline();
  if (deadline < 0) return;
  d.Expire(deadline - 1, out);
  FUZZ_CHECK(d.Deadline() == deadline);
  d.Expire(deadline, out);
  FUZZ_CHECK(d.Deadline() == -1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  bool escapes = false;
  for (std::size_t i = 0; i < size; ++i) escapes |= data[i] == 0x1B;

  std::vector<TermInput> whole, single, spread;
  InputDecoder a;
  a.Feed(bytes, size, 0, whole);
  Finish(a, whole);
  CheckReports(whole, escapes);

  InputDecoder b;
  for (std::size_t i = 0; i < size; ++i) b.Feed(bytes + i, 1, 0, single);
  Finish(b, single);
  FUZZ_CHECK(single == whole);

  // 20 ms a byte: a sequence still unfinished after a second (50 bytes) is dropped midway.
  InputDecoder c;
  std::int64_t now = 0;
  for (std::size_t i = 0; i < size; ++i, now += 20) {
    std::int64_t deadline = c.Deadline();
    if (deadline >= 0 && deadline <= now) c.Expire(now, spread);
    c.Feed(bytes + i, 1, now, spread);
  }
  Finish(c, spread);
  CheckReports(spread, escapes);
  return 0;
}
