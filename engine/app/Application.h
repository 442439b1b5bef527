#pragma once

namespace engine {

// The game's application object: the engine asks it for the graphics-context
// attributes before the view exists, tells it when launching has finished, and
// when the system sends the game to the background or brings it back. One per
// process, registered by its constructor and reached through getInstance();
// the game owns it. Main thread only.
class Application {
  public:
    // Null when no application object exists.
    static Application* getInstance();

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Sets View::setGLContextAttrs; the default keeps the view's defaults.
    virtual void initGLContextAttrs() {}
    // Sets up the view and runs the first scene; false stops the start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // What a backend does at start: context attributes first, then the launch.
    bool launch();
};

}  // namespace engine
