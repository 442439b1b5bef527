#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/services/JavaBridge.h"

namespace engine {

// The Java bridge of tests: records every static-method call and answers from
// what the test set per method name. A handler can also act, for example call
// a native callback the way the Java layer would. Methods the test set nothing
// for return nothing, as a missing Java method does.
class RecordingJavaBridge : public JavaBridge {
  public:
    struct Call {
        std::string className;
        std::string methodName;
        std::string signature;
        std::vector<JavaValue> args;
        bool operator==(const Call&) const = default;
    };
    using Handler = std::function<JavaValue(const Call&)>;

    JavaValue callStaticMethod(const std::string& className, const std::string& methodName,
                               const std::string& signature,
                               const std::vector<JavaValue>& args) override;

    void setAnswer(const std::string& methodName, JavaValue answer);
    void setHandler(const std::string& methodName, Handler handler);

    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> callsTo(const std::string& methodName) const;
    void clearCalls() { calls_.clear(); }

  private:
    std::vector<Call> calls_;
    std::map<std::string, Handler> handlers_;
};

}  // namespace engine
