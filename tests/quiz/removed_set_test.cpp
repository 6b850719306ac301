// A set's question file that goes away after start-up: the real game in this process, on a
// machine of the test's own, stepped the way the headless host steps it.
#include "common/question_file.h"
#include "dos/stdio.h"
#include "machine_fixture.h"
#include "quiz/quiz_main.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Each byte of a record goes through ScrambleByte, but the Terminator behind it is written as it
// is. Binary mode keeps the stream from translating the bytes.
void WriteSet(const char* name, const std::string& title, const std::string& note) {
  std::ofstream out(name, std::ios::binary);
  for (const std::string& record : {title, note}) {
    for (char c : record) out.put(static_cast<char>(ScrambleByte(static_cast<std::uint8_t>(c))));
    out.put(static_cast<char>(Terminator));
  }
}

TEST(RemovedSet, ChosenAfterStartUpEndsTheGame) {
  ScratchDir dir;
  ASSERT_FALSE(dir.Path().empty());
  std::ofstream("quiz.cfg") << "a.q\r\n";
  WriteSet("a.q", "Set A", "First");

  // The game runs inside the test process, so these globals would otherwise carry values over from
  // an earlier game.
  Key = 0;
  Hooked = false;
  pc98::Machine m(pc98::ClockKind::Virtual);
  pc98::SetCurrentMachine(&m);
  dos::MachineConsole console(m);
  console.Start();
  dos::SetConsole(&console);
  m.Start(QuizMain);
  // Waiting for idle puts the removal after start-up, with the menu up and the keyboard hooked.
  ASSERT_EQ(m.RunUntilIdle(60000, 10000), pc98::Machine::StepEnd::Idle);
  pc98::ScreenSnapshot menu;
  m.Snapshot(menu);
  EXPECT_TRUE(menu.keyboard_hooked);

  std::remove("a.q");
  m.PostKey(KeyPad1, pc98::KeyEdge::Make);
  m.PostKey(KeyPad1, pc98::KeyEdge::Break, m.NowMs() + 50);
  EXPECT_EQ(m.RunUntilIdle(60000, 10000), pc98::Machine::StepEnd::Exited);
  EXPECT_EQ(m.ExitStatus(), 1);
  pc98::ScreenSnapshot end;
  m.Snapshot(end);
  EXPECT_FALSE(end.keyboard_hooked);
  EXPECT_FALSE(end.graphics_on);
  EXPECT_TRUE(end.fkey_line);
  int written = 0;
  // Row 25 is left out of the count, because the function key line is back on by now.
  for (int i = 0; i < pc98::TextColumns * 24; ++i) written += end.chars[i] != 0x20;
  EXPECT_EQ(written, 0) << "the message and the farewell are cleared at once";
  EXPECT_TRUE(dos::LastOpenFailure().failed);
  EXPECT_STREQ(dos::LastOpenFailure().name, "a.q");

  // Both pointers refer to locals of this test, so they are cleared before those go out of scope.
  dos::SetConsole(nullptr);
  pc98::SetCurrentMachine(nullptr);
}

} // namespace
