/*
 * Reads a value only as the exact type it holds and converts nothing, so asInt() on a true gives
 * 0.
 */
#include "engine/services/JavaValue.h"

namespace engine {

bool JavaValue::asBool() const {
    const bool* v = std::get_if<bool>(&value_);
    return v && *v;
}

int JavaValue::asInt() const {
    const int* v = std::get_if<int>(&value_);
    return v ? *v : 0;
}

std::string JavaValue::asString() const {
    const std::string* v = std::get_if<std::string>(&value_);
    return v ? *v : std::string();
}

}  // namespace engine
