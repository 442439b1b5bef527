// The library's entry points for the Java layer's class JNIHelper: JNI_OnLoad
// keeps the JVM and installs the engine's Java bridge on it, and the five native
// methods JNIHelper declares hand their callbacks to the game's thread.
#include <jni.h>

#include <memory>
#include <string>

#include "engine/services/JavaBridge.h"
#include "game/app/PlatformBridge.h"
#include "game/app/PlatformCallbacks.h"
#include "platform/android/GameThread.h"
#include "platform/android/JniGuard.h"
#include "platform/android/JniJavaBridge.h"
#include "platform/android/JniStrings.h"

namespace {

// The loader that found the Java layer's class, as a global reference; null
// when the class is not there.
jobject javaLayerClassLoader(JNIEnv* env) {
    jclass helper = env->FindClass(kJniHelperClass);
    if (helper == nullptr) {
        env->ExceptionClear();
        return nullptr;
    }
    jclass classClass = env->GetObjectClass(helper);
    jmethodID getClassLoader =
        env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader =
        getClassLoader != nullptr ? env->CallObjectMethod(helper, getClassLoader) : nullptr;
    env->ExceptionClear();
    jobject global = loader != nullptr ? env->NewGlobalRef(loader) : nullptr;
    env->DeleteLocalRef(loader);
    env->DeleteLocalRef(classClass);
    env->DeleteLocalRef(helper);
    return global;
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        return JNI_ERR;
    }
    engine::setJavaBridge(std::make_unique<JniJavaBridge>(vm, javaLayerClassLoader(env)));
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL
Java_com_quillfengames_favohummle_JNIHelper_handleRewardVideoSuccess(JNIEnv* /*env*/,
                                                                     jclass /*cls*/) {
    guardJniExport("handleRewardVideoSuccess",
                   [] { runOnGameThread([] { handleRewardVideoSuccess(); }); });
}

extern "C" JNIEXPORT void JNICALL Java_com_quillfengames_favohummle_JNIHelper_handleRewardCoins(
    JNIEnv* /*env*/, jclass /*cls*/, jint coins) {
    guardJniExport("handleRewardCoins",
                   [coins] { runOnGameThread([coins] { handleRewardCoins(coins); }); });
}

extern "C" JNIEXPORT void JNICALL Java_com_quillfengames_favohummle_JNIHelper_handleBannerAdLoaded(
    JNIEnv* /*env*/, jclass /*cls*/, jint width, jint height) {
    guardJniExport("handleBannerAdLoaded", [width, height] {
        runOnGameThread([width, height] { handleBannerAdLoaded(width, height); });
    });
}

extern "C" JNIEXPORT void JNICALL Java_com_quillfengames_favohummle_JNIHelper_handleFBLoginSuccess(
    JNIEnv* env, jclass /*cls*/, jstring fbId) {
    guardJniExport("handleFBLoginSuccess", [env, fbId] {
        // The text is read here: a JNI environment belongs to the thread that called.
        runOnGameThread([id = toUtf8(env, fbId)] { handleFBLoginSuccess(id); });
    });
}

extern "C" JNIEXPORT void JNICALL
Java_com_quillfengames_favohummle_JNIHelper_handlePromptConsent(JNIEnv* /*env*/, jclass /*cls*/) {
    guardJniExport("handlePromptConsent", [] { runOnGameThread([] { handlePromptConsent(); }); });
}
