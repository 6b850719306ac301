#include "quiz/catalog.h"

#include "common/question_file.h"
#include "dos/console.h"
#include "dos/stdio.h"
#include "quiz/shutdown.h"

#include <cstring>

char SetFiles[MaxSets][SetFileSize];
char SetTitles[MaxSets][SetTitleSize];
char SetNotes[MaxSets][SetNoteSize];
std::int16_t SetCount;

namespace {

// One line of "quiz.cfg" into line (65 bytes) without its line feed; false at the end of the
// file. A line too long for the buffer loses its tail rather than becoming the next entry.
bool ReadCatalogLine(dos::FILE* in, char* line) {
  std::memset(line, 0, SetFileSize);
  if (dos::fgets(line, SetFileSize, in) == nullptr) return false;
  // Looked for over the whole buffer: a name may hold a zero byte before its line feed.
  char* end = static_cast<char*>(std::memchr(line, '\n', SetFileSize - 1));
  if (end != nullptr) {
    *end = '\0';
  } else {
    int c;
    do c = dos::fgetc(in);
    while (c != dos::Eof && c != '\n');
  }
  return true;
}

} // namespace

void LoadCatalog() {
  dos::FILE* cfg = dos::fopen("quiz.cfg", "rt");
  if (cfg == nullptr) dos::exit(1);
  SetCount = 0;
  // Every list is read and closed before the first question file is opened.
  while (SetCount < MaxSets && ReadCatalogLine(cfg, SetFiles[SetCount])) ++SetCount;
  dos::fclose(cfg);
  for (int i = 0; i < SetCount; ++i) {
    dos::FILE* in = dos::fopen(SetFiles[i], "rt");
    if (in == nullptr) QuitGame();
    ReadField(in, SetTitles[i], SetTitleSize);
    ReadField(in, SetNotes[i], SetNoteSize);
    dos::fclose(in);
  }
}
