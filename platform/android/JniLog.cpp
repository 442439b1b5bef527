/*
 * Writes each message as a warning; __ANDROID__ decides at compile time where it goes.
 */
#include "platform/android/JniLog.h"

#ifdef __ANDROID__
#include <android/log.h>
#else
#include <cstdio>
#endif

void logJniFailure(const std::string& message) {
#ifdef __ANDROID__
    __android_log_write(ANDROID_LOG_WARN, "JNIHelper", message.c_str());
#else
    std::fprintf(stderr, "W/JNIHelper: %s\n", message.c_str());
#endif
}
