// The text-to-question converter: every line of FILE-NAME.txt becomes one scrambled record of
// FILE-NAME.q, which is then read back and listed.
#pragma once

int SetforgeMain(int argc, char** argv);
[[noreturn]] void Usage();
