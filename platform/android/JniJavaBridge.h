#pragma once

#include <jni.h>

#include <map>
#include <string>
#include <vector>

#include "engine/services/JavaBridge.h"

// The engine's static-Java-method calls made through the JVM. Classes are
// looked up by name (once, then kept as global references); methods by name and
// JNI signature. Arguments and results are the signature's booleans, ints and
// strings. Whatever goes wrong on the way — an unknown class or method, a
// signature the arguments do not match, a Java exception — is written to the
// log, the pending exception is cleared, and the call returns nothing (false,
// 0 or "" to the caller), so the game never sees a Java failure. Every local
// reference a call makes is released before it returns.
//
// Made by JNI_OnLoad with the JVM and the class loader of the Java layer;
// installed as the engine's Java bridge for the life of the process. Calls come
// from the game's thread; a thread the JVM does not know is attached for the
// call and detached after it.
class JniJavaBridge : public engine::JavaBridge {
  public:
    // `classLoader` (a global reference, or null) finds the Java layer's classes
    // from threads where FindClass only sees the system's.
    JniJavaBridge(JavaVM* vm, jobject classLoader);

    engine::JavaValue callStaticMethod(const std::string& className, const std::string& methodName,
                                       const std::string& signature,
                                       const std::vector<engine::JavaValue>& args) override;

  private:
    jclass findClass(JNIEnv* env, const std::string& className);

    JavaVM* vm_;
    jobject classLoader_;
    std::map<std::string, jclass> classes_;
};
