/*
 * Carries calls from the program to the page's script: the wrappers in host::page turn bools into
 * ints, and the script bodies turn them back and read strings and pixels out of the module's
 * memory.
 */
#include "host/web/page_bridge.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, page_add_key, (const char* code, int make), {
  Module.page.addKey(UTF8ToString(code), make);
});

// The 1,024,000 bytes are passed as a view, not a copy, so later writes to rgba show through it.
EM_JS(void, page_present, (const std::uint8_t* rgba, int blink_shown, int cursor_shown), {
  Module.page.present(HEAPU8.subarray(rgba, rgba + 640 * 400 * 4), blink_shown != 0,
                      cursor_shown != 0);
});

// The program is suspended here until the page's promise settles.
EM_ASYNC_JS(void, page_wait, (double max_ms, int idle), {
  await Module.page.wait(max_ms, idle != 0);
});

EM_JS(int, page_take_key, (), {
  return Module.page.takeKey();
});

EM_JS(void, page_ended, (int status, const char* messages), {
  Module.page.ended(status, UTF8ToString(messages));
});
// clang-format on

namespace host::page {

void AddKey(const char* code, std::uint8_t make) {
  page_add_key(code, make);
}
void Present(const std::uint8_t* rgba, bool blink_shown, bool cursor_shown) {
  page_present(rgba, blink_shown ? 1 : 0, cursor_shown ? 1 : 0);
}
void Wait(double max_ms, bool idle) {
  page_wait(max_ms, idle ? 1 : 0);
}
int TakeKey() {
  return page_take_key();
}
void Ended(int status, const char* messages) {
  page_ended(status, messages);
}

} // namespace host::page
