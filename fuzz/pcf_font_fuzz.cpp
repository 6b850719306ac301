// Arbitrary bytes as a PCF font file (the reader also takes it gzip-compressed): it loads or is
// refused with a message naming the file; a loaded font answers for any code.
#include "fuzz_support.h"
#include "host/pcf_font.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EnterScratchDir(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteFile("font.pcf", data, size);
  static host::PcfFont font; // loaded over the last input's: nothing of it may remain
  std::string error;
  if (!font.Load("font.pcf", error)) {
    FUZZ_CHECK(error.rfind("font.pcf: ", 0) == 0);
    FUZZ_CHECK(font.GlyphCount() == 0);
    return 0;
  }
  host::GlyphRows rows;
  int found = 0;
  // Every single-byte code, and codes spread over both bytes' whole ranges.
  for (int code = 0; code < 0x10000; code += code < 0x100 ? 1 : 0x101)
    found += font.Glyph(static_cast<std::uint16_t>(code), rows);
  FUZZ_CHECK(found == 0 || font.GlyphCount() > 0);
  return 0;
}
