#pragma once

// What a label draws in when its own font cannot be loaded (a missing or
// damaged file, or no filename lookup table to find it through): the game's
// own fonts first, then any font file shipped in "fonts/", whatever its name.
// Called at launch, after the filename lookup table is loaded.
void installFontFallbacks();
