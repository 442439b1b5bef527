#pragma once

#include <span>
#include <string_view>

#include "tools/soundgen/Signal.h"

namespace soundgen {

// One sound effect of the game: its file name (without ".mp3") and the recipe
// that renders it, before mastering.
struct Effect {
    std::string_view name;
    Signal (*render)();
};

// Every effect the game plays, in the order the game preloads them.
std::span<const Effect> allEffects();

// The effect called `name`, or nullptr.
const Effect* findEffect(std::string_view name);

}  // namespace soundgen
