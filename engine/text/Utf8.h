#pragma once

#include <string>
#include <string_view>

namespace engine {

// UTF-8 text to code points. A malformed sequence (bad lead byte, missing or
// stray continuation byte, overlong form, surrogate, beyond U+10FFFF) becomes
// one U+FFFD per offending byte, so broken text still shows where it broke.
std::u32string utf8ToUtf32(std::string_view text);

}  // namespace engine
