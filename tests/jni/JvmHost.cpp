#include "tests/jni/JvmHost.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The JVM and AddressSanitizer share the process without special options:
// HotSpot installs its signal handlers over the sanitizer's and, for a fault
// outside Java code, passes the signal on to the handler it found, so the
// sanitizer still reports our own crashes. The JVM is never destroyed, so what
// libjvm allocated for itself is still held at exit; that, and only that, is
// kept out of the leak report.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer's own hook
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjava.so\nleak:libjli.so\n";
}

namespace jvm {

namespace {

struct Host {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jclass gameEngine = nullptr;
    jclass helper = nullptr;
    jclass callbacks = nullptr;
};

jclass globalClass(JNIEnv* env, const char* name) {
    jclass local = env->FindClass(name);
    if (local == nullptr) {
        env->ExceptionDescribe();
        std::abort();
    }
    auto* global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

Host& host() {
    static Host made = [] {
        Host h;
        std::string classPath = "-Djava.class.path=" COMBWORK_JAVA_CLASSES;
        std::string libraryPath = "-Djava.library.path=" COMBWORK_JNI_LIBRARY_DIR;
        std::string checks = "-Xcheck:jni";
        JavaVMOption options[] = {
            {classPath.data(), nullptr}, {libraryPath.data(), nullptr}, {checks.data(), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_10;
        args.nOptions = sizeof options / sizeof options[0];
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        if (JNI_CreateJavaVM(&h.vm, reinterpret_cast<void**>(&h.env), &args) != JNI_OK) {
            std::abort();
        }
        h.gameEngine = globalClass(h.env, "com/quillfengames/favohummle/GameEngine");
        h.helper = globalClass(h.env, "com/quillfengames/favohummle/JNIHelper");
        h.callbacks = globalClass(h.env, "com/quillfengames/favohummle/JavaLayerCallbacks");
        return h;
    }();
    return made;
}

}  // namespace

JNIEnv* env() {
    return host().env;
}
jclass gameEngine() {
    return host().gameEngine;
}
jclass helper() {
    return host().helper;
}
jclass callbacks() {
    return host().callbacks;
}

jstring text(const std::u16string& units) {
    return env()->NewString(reinterpret_cast<const jchar*>(units.data()), jsize(units.size()));
}

std::u16string units(jstring text) {
    if (text == nullptr) {
        return u"<null>";
    }
    std::u16string out(size_t(env()->GetStringLength(text)), u'\0');
    env()->GetStringRegion(text, 0, jsize(out.size()), reinterpret_cast<jchar*>(out.data()));
    return out;
}

void expectNoException(const char* where) {
    if (env()->ExceptionCheck() == JNI_TRUE) {
        env()->ExceptionDescribe();
        env()->ExceptionClear();
        ADD_FAILURE() << "a Java exception is pending after " << where;
    }
}

}  // namespace jvm
