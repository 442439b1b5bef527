#pragma once

#include <string>

namespace engine {

// DejaVu Sans from the fonts-dejavu-core package, located by the build.
inline std::string testFontPath() {
    return COMBWORK_TEST_FONT;
}

}  // namespace engine
