/*
 * Pins down the shared random generator: its algorithm, its replay from a seed, and how raw
 * outputs become integers and fractions. Tests set the global seed first, as the generator's state
 * carries over between calls. Several compare it with a separate std::mt19937 given the same seed,
 * so an extra or missing draw would show up.
 */
#include "engine/services/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace engine {
namespace {

// Reseeds before drawing, so the result depends on the seed alone and not on earlier tests.
std::vector<int> draws(uint32_t seed) {
    setRandomSeed(seed);
    std::vector<int> values;
    for (int i = 0; i < 50; ++i) {
        values.push_back(randomInt(1, 10));
    }
    return values;
}

TEST(Random, ASeedReplaysTheSameSequence) {
    EXPECT_EQ(draws(42), draws(42));
    EXPECT_NE(draws(42), draws(43));
}

TEST(Random, IsTheStandard32BitMersenneTwister) {
    setRandomSeed(
        5489);  // the generator's default seed; its 10000th output is fixed by the standard
    random().discard(9999);
    EXPECT_EQ(random()(), 4123659995u);
}

TEST(Random, ZeroToOneIsTheOutputOverTwoToThe32) {
    setRandomSeed(7);
    std::mt19937 reference(7);
    for (int i = 0; i < 100; ++i) {
        // Dividing by 2^32 keeps the result below 1: the largest output, 4294967295, still falls
        // just short.
        EXPECT_EQ(random0To1(), reference() / 4294967296.0);
    }
}

TEST(Random, IntegersCoverTheWholeInclusiveRangeEvenly) {
    setRandomSeed(1);
    std::array<int, 10> counts{};
    for (int i = 0; i < 100000; ++i) {
        const int value = randomInt(1, 10);
        // These must stop the test on failure, because value - 1 is used as an array index next.
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 10);
        ++counts[static_cast<size_t>(value - 1)];
    }
    for (int count : counts) {
        // 100000 draws over ten values average 10000 each; the fixed seed makes the counts
        // repeatable.
        EXPECT_NEAR(count, 10000, 500);
    }
}

TEST(Random, DegenerateAndExtremeRanges) {
    setRandomSeed(3);
    EXPECT_EQ(randomInt(4, 4), 4);
    const int swapped = randomInt(1, 0);
    EXPECT_TRUE(swapped == 0 || swapped == 1);
    setRandomSeed(3);
    std::mt19937 reference(3);
    // The full range has 2^32 values, so one raw output is the offset: 0 gives INT32_MIN and
    // 4294967295 gives INT32_MAX.
    EXPECT_EQ(randomInt(INT32_MIN, INT32_MAX), static_cast<int>(int64_t{INT32_MIN} + reference()));
}

TEST(Random, MinusOneToOneStaysInItsHalfOpenRange) {
    setRandomSeed(9);
    // Each extreme starts at the opposite end, so the draws themselves must move it.
    double low = 1.0;
    double high = -1.0;
    for (int i = 0; i < 10000; ++i) {
        const double value = randomMinus1To1();
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_GE(low, -1.0);
    EXPECT_LT(low, -0.99);
    EXPECT_LT(high, 1.0);
    EXPECT_GT(high, 0.99);
}

}  // namespace
}  // namespace engine
