#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/text/FontFace.h"

// The built string tables and fonts, reached the way the game reaches them:
// through the asset directory and the filename lookup table.

inline constexpr const char* kLanguages[] = {"en", "es"};

inline constexpr const char* kGameFonts[] = {
    "fonts/MuseoSansRounded-700.ttf", "fonts/MuseoSansRounded-900.ttf",
    "fonts/MuseoSansRounded-1000.ttf", "fonts/HWTArtzRegular.ttf", "fonts/Roboto-Bold.ttf"};

// Key → text exactly as stored, ordered by key; empty when the table is
// missing or malformed.
std::map<std::string, std::string> loadStringTable(const std::string& languageCode);

// A stored text as the game shows it: "\n" (backslash, n) becomes a line break.
std::string shownText(const std::string& stored);

// The file a game font name resolves to ("" when it does not resolve).
std::string resolveGameFont(const std::string& gameFontName);

// The game font at `size` points, one pixel per point; null when it cannot be opened.
engine::RefPtr<engine::FontFace> openGameFont(const std::string& gameFontName, float size);
