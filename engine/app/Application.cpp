#include "engine/app/Application.h"

namespace engine {

namespace {
Application* current = nullptr;
}

Application* Application::getInstance() {
    return current;
}

// A newer application object replaces the older one as the current one.
Application::Application() {
    current = this;
}

Application::~Application() {
    if (current == this) {
        current = nullptr;
    }
}

bool Application::launch() {
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}

}  // namespace engine
