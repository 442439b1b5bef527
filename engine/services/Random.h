#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one random generator of the game: a 32-bit Mersenne Twister shared by
// everything that draws, so a fixed seed replays a whole session. Main thread only.
std::mt19937& random();
void setRandomSeed(uint32_t seed);

// Uniform over [min, max], both included (the bounds may come in either order).
// Draws by rejection so that every value is equally likely and the sequence
// depends only on the generator, not on the standard library.
int randomInt(int min, int max);

// The next output divided by 2^32: uniform in [0, 1).
double random0To1();

// Uniform in [-1, 1).
double randomMinus1To1();

}  // namespace engine
