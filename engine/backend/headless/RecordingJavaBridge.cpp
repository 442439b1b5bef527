/*
 * Records each call, then answers it through a handler looked up by method name alone, so equal
 * names in different classes or with different signatures share one answer. A fixed answer is
 * stored as a handler too, so the latest setAnswer() or setHandler() for a name wins.
 */
#include "engine/backend/headless/RecordingJavaBridge.h"

namespace engine {

JavaValue RecordingJavaBridge::callStaticMethod(const std::string& className,
                                                const std::string& methodName,
                                                const std::string& signature,
                                                const std::vector<JavaValue>& args) {
    // Recorded before the lookup, so unanswered calls are listed too, and a handler already finds
    // its own call in calls().
    calls_.push_back({className, methodName, signature, args});
    const auto handler = handlers_.find(methodName);
    if (handler == handlers_.end()) {
        return {};
    }
    // Copies: the handler may call again or set handlers while it runs.
    const Handler run = handler->second;
    const Call call = calls_.back();
    return run(call);
}

void RecordingJavaBridge::setAnswer(const std::string& methodName, JavaValue answer) {
    setHandler(methodName, [answer = std::move(answer)](const Call&) { return answer; });
}

void RecordingJavaBridge::setHandler(const std::string& methodName, Handler handler) {
    handlers_[methodName] = std::move(handler);
}

std::vector<RecordingJavaBridge::Call> RecordingJavaBridge::callsTo(
    const std::string& methodName) const {
    std::vector<Call> matching;
    for (const Call& call : calls_) {
        if (call.methodName == methodName) {
            matching.push_back(call);
        }
    }
    return matching;
}

}  // namespace engine
