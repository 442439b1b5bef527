#pragma once

#include <string>

// The platform log of the JNI library: Android's log under the tag "JNIHelper",
// standard error elsewhere. Only failures of the Java layer are written here.
void logJniFailure(const std::string& message);
