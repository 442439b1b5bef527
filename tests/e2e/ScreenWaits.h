#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/backend/headless/TestDriver.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

// Waits of the end-to-end tests, counted in frames of the headless driver, so a
// run takes the same frames however busy the machine is.
namespace e2e {

// A screen change is a 0.25 s fade and the slowest hand-over waits for the
// reward flights (about 3 s); nothing the player waits for takes longer.
constexpr float kWaitSec = 8;

// Runs frames until `look` finds its node; null after kWaitSec.
[[nodiscard]] inline engine::Node* waitFor(engine::TestDriver& driver,
                                           const std::function<engine::Node*()>& look) {
    const int frames = int(kWaitSec / engine::TestDriver::kFrameSec);
    for (int frame = 0; frame <= frames; ++frame) {
        if (engine::Node* node = look()) {
            return node;
        }
        driver.advanceFrames(1);
    }
    return nullptr;
}

// Waits until the screen of that class runs (its fade finished) and shows a
// node with the name.
template <class Screen>
[[nodiscard]] Screen* waitForScreen(engine::TestDriver& driver, const std::string& name,
                                    std::optional<int> tag = {}) {
    return dynamic_cast<Screen*>(waitFor(driver, [&]() -> engine::Node* {
        auto* screen = dynamic_cast<Screen*>(driver.getRunningScene());
        return screen != nullptr && driver.find(name, tag) != nullptr ? screen : nullptr;
    }));
}

}  // namespace e2e
