#pragma once

#include <jni.h>

#include <string>
#include <vector>

// One JVM for the test process, made on first use with the library's Java
// classes (the engine's GameEngine and the test double of JNIHelper) on its
// class path and the library's directory on its library path. GameEngine is
// loaded first, so the library is loaded and its JNI_OnLoad has run before a
// test looks at anything. The JVM lives until the process ends (a JVM cannot
// be made twice in one process). Main thread only.
namespace jvm {

JNIEnv* env();
jclass gameEngine();
jclass helper();
jclass callbacks();

// A Java string made by the JVM from UTF-16, without the library's conversion.
jstring text(const std::u16string& units);
// The UTF-16 units of a Java string, read without the library's conversion.
std::u16string units(jstring text);

// Fails the running test when a Java exception is pending (and clears it).
void expectNoException(const char* where);

}  // namespace jvm
