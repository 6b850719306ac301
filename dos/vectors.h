// Interrupt vectors as DOS gives them to a program (INT 21h AH 35h get, AH 25h set). A vector's
// far pointer is a handler function of the program's, or one of the machine's own.
#pragma once

#include "pc98/guest.h"

namespace dos {

pc98::InterruptHandler getvect(int number);
void setvect(int number, pc98::InterruptHandler handler);

} // namespace dos
