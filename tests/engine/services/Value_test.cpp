/*
 * Checks how the variant type Value converts between kinds, prints floats, copies, moves and
 * answers when asked for a container it does not hold. The conversions run from a table of cases;
 * the other behaviours have a test each.
 */
#include "engine/services/Value.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// One input and what its accessors should return; asFloat() is checked against asDouble narrowed
// to float.
struct ConversionCase {
    Value value;
    int asInt;
    double asDouble;
    bool asBool;
};

class ValueConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(ValueConversion, ConvertsBetweenKinds) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(c.value.asInt(), c.asInt);
    EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
    EXPECT_EQ(c.value.asBool(), c.asBool);
    EXPECT_FLOAT_EQ(c.value.asFloat(), static_cast<float>(c.asDouble));
}

// Fractions are cut toward zero, so -2.75 gives -2 as an integer. Text is read up to the first
// character that is no digit, so "12abc" gives 12. A vector converts to zero and false even with
// an element in it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ValueConversion,
    testing::Values(
        ConversionCase{Value(), 0, 0.0, false}, ConversionCase{Value(true), 1, 1.0, true},
        ConversionCase{Value(-3), -3, -3.0, true}, ConversionCase{Value(2.75), 2, 2.75, true},
        ConversionCase{Value(-2.75f), -2, -2.75, true},
        ConversionCase{Value("12abc"), 12, 12.0, true}, ConversionCase{Value("0"), 0, 0.0, false},
        ConversionCase{Value("false"), 0, 0.0, false}, ConversionCase{Value(""), 0, 0.0, false},
        ConversionCase{Value(ValueVector{Value(1)}), 0, 0.0, false}));

TEST(Value, FloatTextIsTheShortestThatReadsBack) {
    // Widening 0.1f to double before printing would give 0.10000000149011612, so the text has to
    // be made at float precision.
    EXPECT_EQ(Value(0.1f).asString(), "0.1");
    EXPECT_EQ(Value(1.0f / 3.0f).asString(), "0.33333334");
    EXPECT_EQ(Value(1e21).asString(), "1e+21");
}

TEST(Value, CopiesAreDeepAndMovesLeaveNothing) {
    ValueMap inner{{"n", Value(1)}};
    Value original(ValueMap{{"inner", Value(inner)}});
    Value copy = original;
    Value moved = std::move(original);

    EXPECT_EQ(copy, moved);
    EXPECT_EQ(original.getType(), Value::Type::NONE);  // NOLINT(bugprone-use-after-move)
    // Overwriting the copy must not reach the nested map now held by moved.
    copy = Value("replaced");
    EXPECT_EQ(moved.asValueMap().at("inner").asValueMap().at("n").asInt(), 1);
}

TEST(Value, NonContainersGiveEmptyContainers) {
    EXPECT_TRUE(Value(5).asValueMap().empty());
    EXPECT_TRUE(Value("x").asValueVector().empty());
}

}  // namespace
}  // namespace engine
