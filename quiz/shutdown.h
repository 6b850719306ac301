// The game's single way out: farewell, keyboard and function-key line back, screens off.
#pragma once

[[noreturn]] void QuitGame(); // exit status 1, always
