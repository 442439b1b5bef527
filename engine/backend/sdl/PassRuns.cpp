/*
 * Walks a step's quads once, extending the latest run or opening another.
 */
#include "engine/backend/sdl/PassRuns.h"

namespace engine {

void findPassRuns(const PixelRect* quadPixels, const uint8_t* slots, uint32_t count,
                  const PixelRect& pass, std::vector<PassRun>& runs) {
    runs.clear();
    for (uint32_t quad = 0; quad < count; ++quad) {
        if (!quadPixels[quad].overlaps(pass)) {
            continue;
        }
        const uint8_t slot = slots != nullptr ? slots[quad] : 0;
        if (!runs.empty() && runs.back().slot == slot) {
            // Quads skipped in between are counted too: 2 and 5 give 5 + 1 - 2 = 4.
            runs.back().count = quad + 1 - runs.back().first;
        } else {
            runs.push_back({quad, 1, slot});
        }
    }
}

}  // namespace engine
