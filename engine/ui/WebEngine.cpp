/*
 * Holds the process's single web engine, owned by a function-local static and null until one is
 * set.
 */
#include "engine/ui/WebEngine.h"

namespace engine {
namespace {

std::unique_ptr<WebEngine>& slot() {
    static std::unique_ptr<WebEngine> engine;
    return engine;
}

}  // namespace

WebEngine* webEngine() {
    return slot().get();
}

void setWebEngine(std::unique_ptr<WebEngine> engine) {
    slot() = std::move(engine);
}

}  // namespace engine
