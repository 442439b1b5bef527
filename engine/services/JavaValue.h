#pragma once

#include <string>
#include <variant>

namespace engine {

// An argument or result of a static Java method: nothing (void, or a call that
// did not happen), a Java boolean, a 32-bit Java int, or a Java string (UTF-8 here).
class JavaValue {
  public:
    enum class Type { NONE, BOOLEAN, INTEGER, STRING };

    JavaValue() = default;
    explicit JavaValue(bool v) : value_(v) {}
    explicit JavaValue(int v) : value_(v) {}
    explicit JavaValue(std::string v) : value_(std::move(v)) {}
    explicit JavaValue(const char* v) : value_(std::string(v ? v : "")) {}

    Type getType() const { return static_cast<Type>(value_.index()); }
    // Another kind, or nothing, reads as false / 0 / "" (what a failed call gives).
    bool asBool() const;
    int asInt() const;
    std::string asString() const;

    bool operator==(const JavaValue&) const = default;

  private:
    std::variant<std::monostate, bool, int, std::string> value_;
};

}  // namespace engine
