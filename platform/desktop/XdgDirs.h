#pragma once

#include <string>

// The per-user folders of the XDG base directory rules, each with the
// game's own folder inside: $XDG_DATA_HOME/combwork (default
// ~/.local/share/combwork) and $XDG_CONFIG_HOME/combwork (default
// ~/.config/combwork). Relative XDG values are ignored, as the rules say.
// "" when neither the variable nor HOME is set.
std::string combworkDataDir();
std::string combworkConfigDir();
