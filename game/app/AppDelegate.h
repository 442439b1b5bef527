#pragma once

#include "engine/app/Application.h"

// The game's application object: configures the view, shows the splash screen
// and follows the operating system to the background and back. It holds no
// state of its own; there is one per process (see combworkMain). Making it
// connects the game's services to the bridge to the Java layer.
class AppDelegate : public engine::Application {
  public:
    AppDelegate();
    ~AppDelegate() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    static constexpr float kDesignWidth = 800;
    static constexpr float kDesignHeight = 1280;
    static constexpr float kContentScaleFactor = 2.0f;
    static constexpr double kFrameIntervalSec = 1.0 / 60.0;
    static constexpr const char* kFilenameLookupFile = "filenameLookup.plist";
};

// The native start-up entry. `platformEnv` is the platform's environment handle
// (the JNI environment on Android, null on the desktop). A second call replaces
// the application object; the old one is destroyed.
void combworkMain(void* platformEnv);

// The current application object, or null before combworkMain.
AppDelegate* currentAppDelegate();
// Destroys the application object (process exit; tests).
void destroyAppDelegate();
