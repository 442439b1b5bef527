#pragma once

#include <exception>
#include <string>

#include "platform/android/JniLog.h"

// Runs the body of a JNI export so that no C++ exception unwinds into the JVM:
// one that escapes is written to the log and the export returns.
template <class Body>
void guardJniExport(const char* exportName, Body&& body) noexcept {
    try {
        body();
    } catch (const std::exception& error) {
        logJniFailure(std::string(exportName) + " failed: " + error.what());
    } catch (...) {
        logJniFailure(std::string(exportName) + " failed");
    }
}
