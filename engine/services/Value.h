#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueVector = std::vector<Value>;

// A loosely typed value as property lists and the settings store hold them:
// nothing, a boolean, a number, a text, or a nested array or dictionary.
// Values copy deeply. The as...() conversions never fail: a value that does
// not convert gives the type's zero ("", 0, false, an empty container).
class Value {
  public:
    enum class Type { NONE, BOOLEAN, INTEGER, FLOAT, DOUBLE, STRING, VECTOR, MAP };

    Value() = default;
    explicit Value(bool v);
    Value(int v);
    Value(int64_t v);
    Value(float v);
    Value(double v);
    Value(const char* v);
    Value(std::string v);
    Value(ValueVector v);
    Value(ValueMap v);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::NONE; }

    // Numbers as their shortest decimal text that reads back to the same number
    // ("3", "-2.5", "0.1"), booleans as "true"/"false", containers as "".
    std::string asString() const;
    // Texts are read as a leading decimal number; reals are truncated toward zero.
    int asInt() const;
    int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    // Numbers are true when non-zero; texts when not "", "0" or "false".
    bool asBool() const;
    // The contents when this is that kind of container, otherwise an empty one.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;

    bool operator==(const Value& other) const;

  private:
    void copyFrom(const Value& other);
    void clear();

    Type type_ = Type::NONE;
    union {
        bool bool_;
        int64_t int_;
        float float_;
        double double_;
    } number_{};
    std::string string_;
    std::unique_ptr<ValueVector> vector_;
    std::unique_ptr<ValueMap> map_;
};

}  // namespace engine
