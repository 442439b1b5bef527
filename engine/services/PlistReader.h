#pragma once

#include <string_view>

#include "engine/services/Value.h"

namespace engine {

// Reads an XML property list (UTF-8) into a Value: dict → MAP, array → VECTOR,
// string → STRING, integer → INTEGER, real → DOUBLE, true/false → BOOLEAN,
// date → STRING (its text as written), data → STRING (the decoded bytes).
// Anything that is not a well-formed property list gives a NONE value: one bad
// element spoils the whole file, so callers never see half a dictionary.
Value parsePlist(std::string_view xml);

}  // namespace engine
