// The library's entry points for the engine's Java side (class GameEngine): the
// native start of the game on the renderer's thread, its frames, and the trips
// to the background and back. The Java side owns the surface; here the engine
// takes its size. Drawing to it is the Android renderer's part and not in this
// library yet: frames update the game without drawing.
#include <jni.h>

#include <string>

#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "game/app/AppDelegate.h"
#include "platform/android/GameThread.h"
#include "platform/android/JniGuard.h"
#include "platform/android/JniStrings.h"

// assetDir: where the game's assets were unpacked; dataDir: the app's private
// files. A second call (Android recreated the activity) restarts the game on
// the engine that is still alive; the files stay those of the first.
extern "C" JNIEXPORT void JNICALL Java_com_quillfengames_favohummle_GameEngine_nativeStart(
    JNIEnv* env, jclass /*cls*/, jstring assetDir, jstring dataDir, jint widthPx, jint heightPx) {
    guardJniExport("nativeStart", [&] {
        if (currentAppDelegate() == nullptr) {
            const std::string data = toUtf8(env, dataDir);
            engine::FileUtils* files = engine::FileUtils::getInstance();
            files->setSearchPaths({toUtf8(env, assetDir)});
            files->setWritablePath(data);
            engine::SettingsStore::getInstance()->setStorageDirectory(data);
        }
        engine::Director* director = engine::Director::getInstance();
        if (widthPx > 0 && heightPx > 0) {
            director->getOpenGLView()->setFrameSize({float(widthPx), float(heightPx)});
        } else {
            logJniFailure("nativeStart: a surface of " + std::to_string(widthPx) + " x " +
                          std::to_string(heightPx) + " pixels; the view keeps its size");
        }
        combworkMain(env);
        AppDelegate* app = currentAppDelegate();
        app->initGLContextAttrs();
        app->applicationDidFinishLaunching();
        becomeGameThread();
    });
}

extern "C" JNIEXPORT void JNICALL Java_com_quillfengames_favohummle_GameEngine_nativeStep(
    JNIEnv* /*env*/, jclass /*cls*/, jfloat seconds) {
    guardJniExport("nativeStep", [seconds] {
        if (currentAppDelegate() != nullptr) {
            engine::Director::getInstance()->mainLoop(seconds);
        }
    });
}

extern "C" JNIEXPORT void JNICALL
Java_com_quillfengames_favohummle_GameEngine_nativeEnterBackground(JNIEnv* /*env*/,
                                                                   jclass /*cls*/) {
    guardJniExport("nativeEnterBackground", [] {
        if (AppDelegate* app = currentAppDelegate()) {
            app->applicationDidEnterBackground();
        }
    });
}

extern "C" JNIEXPORT void JNICALL
Java_com_quillfengames_favohummle_GameEngine_nativeEnterForeground(JNIEnv* /*env*/,
                                                                   jclass /*cls*/) {
    guardJniExport("nativeEnterForeground", [] {
        if (AppDelegate* app = currentAppDelegate()) {
            app->applicationWillEnterForeground();
        }
    });
}
