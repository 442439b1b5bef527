#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/services/JavaValue.h"

namespace engine {

// Calls a static method of a Java class by class name ("com/example/Helper"),
// method name and JNI signature ("(Ljava/lang/String;I)V"). The JNI backend
// calls into the JVM, the desktop one stands in for the Java class, and tests
// record. A method that cannot be found makes the call do nothing and return
// nothing (so a bool reads false and a string ""). Main thread only.
class JavaBridge {
  public:
    virtual ~JavaBridge() = default;

    virtual JavaValue callStaticMethod(const std::string& className, const std::string& methodName,
                                       const std::string& signature,
                                       const std::vector<JavaValue>& args) = 0;
};

// The bridge in use. With none set, every call does nothing and returns nothing.
JavaBridge& javaBridge();
// Takes ownership; nullptr goes back to the bridge that does nothing.
void setJavaBridge(std::unique_ptr<JavaBridge> bridge);

}  // namespace engine
