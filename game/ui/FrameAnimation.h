#pragma once

#include "engine/actions/Actions.h"

// An animation of the sprite frames named `format` with 0 … count − 1, in
// order, from the sprite-frame cache (missing frames are skipped).
engine::RefPtr<engine::Animation> frameAnimation(const char* format, int count, float delayPerFrame,
                                                 bool restoreOriginalFrame = false);
