#pragma once

#include "tools/soundgen/Signal.h"

namespace soundgen {

// A small bright room (Schroeder reverberator: four combs, two all-passes).
// Returns the dry signal plus `wet` of the reverberation, with room for the
// tail (about a second) appended.
Signal inRoom(const Signal& dry, float wet);

}  // namespace soundgen
