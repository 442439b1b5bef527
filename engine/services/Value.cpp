/*
 * Implements a value that carries its own type and converts itself when read as another. type_
 * says which member counts: number_ for the scalar types, string_ for text, and vector_ or map_,
 * owned on the heap, for containers. Readers switch on type_ and fall back to zero, false or empty
 * when there is no sensible conversion, so reading the wrong type does not fail. Constructors,
 * copies, moves and clear() keep type_ and the pointers in step, which the container accessors and
 * comparison rely on when they dereference.
 */
#include "engine/services/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {

// Returned by reference when a value is not a container, so they need to outlive the calls.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

template <class Number>
std::string shortestDecimal(Number n) {
    char buffer[64];
    // Without a precision, to_chars gives the fewest digits that read back to the same number.
    // Each type needs its own instance: 0.1f gives "0.1", but widened to double it would give
    // "0.10000000149011612". No NUL is written, so the end comes from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
    return std::string(buffer, result.ptr);
}

// Takes the digits at the front and ignores the rest: "12abc" gives 12, "3.9" gives 3 and "abc"
// gives 0.
int64_t leadingInteger(const std::string& text) {
    return std::strtoll(text.c_str(), nullptr, 10);
}

// Saturates instead of overflowing for reals out of the 64-bit range.
int64_t truncateToInt64(double v) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(v)) {
        return 0;
    }
    // The literal is 2^63, one more than the largest int64_t, which a double cannot hold exactly.
    // Hence >=: 2^63 itself must not reach the cast.
    if (v >= 9.2233720368547758e18) {
        return std::numeric_limits<int64_t>::max();
    }
    if (v <= -9.2233720368547758e18) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(v);
}

}  // namespace

Value::Value(bool v) : type_(Type::BOOLEAN) {
    number_.bool_ = v;
}
Value::Value(int v) : type_(Type::INTEGER) {
    number_.int_ = v;
}
Value::Value(int64_t v) : type_(Type::INTEGER) {
    number_.int_ = v;
}
Value::Value(float v) : type_(Type::FLOAT) {
    number_.float_ = v;
}
Value::Value(double v) : type_(Type::DOUBLE) {
    number_.double_ = v;
}
// A null pointer becomes an empty string, as std::string cannot be built from one.
Value::Value(const char* v) : type_(Type::STRING), string_(v ? v : "") {}
Value::Value(std::string v) : type_(Type::STRING), string_(std::move(v)) {}
Value::Value(ValueVector v)
    : type_(Type::VECTOR), vector_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::MAP), map_(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& other) {
    copyFrom(other);
}

Value::Value(Value&& other) noexcept
    : type_(other.type_),
      number_(other.number_),
      string_(std::move(other.string_)),
      vector_(std::move(other.vector_)),
      map_(std::move(other.map_)) {
    // The moved-from value must become NONE. Its pointers are already null, and with type_ still
    // VECTOR or MAP the next asValueVector() or asValueMap() on it would dereference null.
    other.clear();
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copying first leaves this value untouched if an allocation throws. It also allows
        // assigning an element of this value's own vector, which is copied before the vector is
        // freed.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        type_ = other.type_;
        number_ = other.number_;
        string_ = std::move(other.string_);
        vector_ = std::move(other.vector_);
        map_ = std::move(other.map_);
        other.clear();
    }
    return *this;
}

Value::~Value() = default;

void Value::copyFrom(const Value& other) {
    type_ = other.type_;
    number_ = other.number_;
    string_ = other.string_;
    // Containers are copied in depth: each element's copy constructor comes back here, so the two
    // values share nothing.
    vector_ = other.vector_ ? std::make_unique<ValueVector>(*other.vector_) : nullptr;
    map_ = other.map_ ? std::make_unique<ValueMap>(*other.map_) : nullptr;
}

void Value::clear() {
    type_ = Type::NONE;
    number_ = {};
    string_.clear();
    vector_.reset();
    map_.reset();
}

std::string Value::asString() const {
    switch (type_) {
        case Type::BOOLEAN:
            return number_.bool_ ? "true" : "false";
        case Type::INTEGER:
            return shortestDecimal(number_.int_);
        case Type::FLOAT:
            return shortestDecimal(number_.float_);
        case Type::DOUBLE:
            return shortestDecimal(number_.double_);
        case Type::STRING:
            return string_;
        // These have no text form and give an empty string, the same as an empty STRING does.
        case Type::NONE:
        case Type::VECTOR:
        case Type::MAP:
            break;
    }
    return {};
}

int64_t Value::asInt64() const {
    switch (type_) {
        case Type::BOOLEAN:
            return number_.bool_ ? 1 : 0;
        case Type::INTEGER:
            return number_.int_;
        case Type::FLOAT:
            // Drops the fraction toward zero: -2.7 gives -2.
            return truncateToInt64(number_.float_);
        case Type::DOUBLE:
            return truncateToInt64(number_.double_);
        case Type::STRING:
            return leadingInteger(string_);
        case Type::NONE:
        case Type::VECTOR:
        case Type::MAP:
            break;
    }
    return 0;
}

int Value::asInt() const {
    return static_cast<int>(asInt64());
}

double Value::asDouble() const {
    switch (type_) {
        case Type::BOOLEAN:
            return number_.bool_ ? 1.0 : 0.0;
        case Type::INTEGER:
            return static_cast<double>(number_.int_);
        case Type::FLOAT:
            return number_.float_;
        case Type::DOUBLE:
            return number_.double_;
        case Type::STRING:
            return std::strtod(string_.c_str(), nullptr);
        case Type::NONE:
        case Type::VECTOR:
        case Type::MAP:
            break;
    }
    return 0.0;
}

float Value::asFloat() const {
    return type_ == Type::FLOAT ? number_.float_ : static_cast<float>(asDouble());
}

bool Value::asBool() const {
    switch (type_) {
        case Type::BOOLEAN:
            return number_.bool_;
        case Type::INTEGER:
            return number_.int_ != 0;
        case Type::FLOAT:
            return number_.float_ != 0.0f;
        case Type::DOUBLE:
            return number_.double_ != 0.0;
        case Type::STRING:
            // Any text but these counts as true, so "no" and "0.0" do too, while asInt64() reads
            // both as 0.
            return !string_.empty() && string_ != "0" && string_ != "false";
        case Type::NONE:
        case Type::VECTOR:
        case Type::MAP:
            break;
    }
    return false;
}

const ValueVector& Value::asValueVector() const {
    // A value of another type yields the shared empty vector, so callers can loop without checking
    // the type. Otherwise the reference lasts only until this value is changed or destroyed.
    return type_ == Type::VECTOR ? *vector_ : kEmptyVector;
}

const ValueMap& Value::asValueMap() const {
    return type_ == Type::MAP ? *map_ : kEmptyMap;
}

bool Value::operator==(const Value& other) const {
    // No conversion takes place: INTEGER 1 and DOUBLE 1.0 differ. Equal types also mean that both
    // sides have their container, so the dereferences below hold.
    if (type_ != other.type_) {
        return false;
    }
    switch (type_) {
        case Type::NONE:
            return true;
        case Type::BOOLEAN:
            return number_.bool_ == other.number_.bool_;
        case Type::INTEGER:
            return number_.int_ == other.number_.int_;
        case Type::FLOAT:
            return number_.float_ == other.number_.float_;
        case Type::DOUBLE:
            return number_.double_ == other.number_.double_;
        case Type::STRING:
            return string_ == other.string_;
        case Type::VECTOR:
            // Compares contents, not pointers, and recurses through nested containers.
            return *vector_ == *other.vector_;
        case Type::MAP:
            return *map_ == *other.map_;
    }
    return false;
}

}  // namespace engine
