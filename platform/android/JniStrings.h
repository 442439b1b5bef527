#pragma once

#include <jni.h>

#include <string>

// Texts between the game (UTF-8) and Java (UTF-16). JNI's own "UTF" calls speak
// a modified UTF-8 (characters beyond the first 65,536 as two three-byte
// halves, and no plain zero byte), so the conversion is done here: invalid
// UTF-8 and unpaired UTF-16 halves become U+FFFD instead of reaching the other
// side broken.

std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const std::u16string& text);

// A new local reference to a Java string; null (with OutOfMemoryError pending)
// when the JVM cannot make one.
jstring newJavaString(JNIEnv* env, const std::string& text);
// The text of a Java string; "" for null.
std::string toUtf8(JNIEnv* env, jstring text);
