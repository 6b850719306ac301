// The game's globals back at their load values before each input, as a fresh process has
// them: the catalog, the bank, the picture buffer, the key byte and the plane pointers.
#pragma once

namespace fuzz {

void ResetGame();

// Small, valid picture files quiz1.gt3 to quiz4.gt3 in the current directory, so that a set
// can be played to its end.
void WriteGamePictures();

} // namespace fuzz
