// The console of a command-line tool (setforge) on the real terminal: standard output and
// standard input of the process.
#pragma once

#include "dos/console.h"

#include <cstddef>

namespace host {

class RealTerminal : public dos::Console {
public:
  // Decodes Shift-JIS only when standard output is a terminal whose locale is UTF-8; redirected
  // output is byte for byte what the program wrote.
  RealTerminal();
  // For tests: the descriptors and whether to decode.
  RealTerminal(int out_fd, int in_fd, bool decode);
  ~RealTerminal() override;

  void Write(const char* bytes, int count) override;
  void Clear() override; // only on a terminal
  int GetKey() override; // one key without echo on a terminal; -1 at once otherwise

  bool Decoding() const { return decode_; }

private:
  void Send(const char* bytes, std::size_t count);

  int out_fd_;
  int in_fd_;
  bool decode_;
  int held_lead_ = -1; // a Shift-JIS lead byte whose trail byte comes with the next write
};

} // namespace host
