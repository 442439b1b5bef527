#include "engine/services/JavaBridge.h"

namespace engine {

namespace {

// Where there is no Java layer every method is missing.
class AbsentJavaBridge : public JavaBridge {
  public:
    JavaValue callStaticMethod(const std::string& /*className*/, const std::string& /*methodName*/,
                               const std::string& /*signature*/,
                               const std::vector<JavaValue>& /*args*/) override {
        return {};
    }
};

std::unique_ptr<JavaBridge>& currentBridge() {
    static std::unique_ptr<JavaBridge> bridge;
    return bridge;
}

}  // namespace

JavaBridge& javaBridge() {
    auto& current = currentBridge();
    if (!current) {
        current = std::make_unique<AbsentJavaBridge>();
    }
    return *current;
}

void setJavaBridge(std::unique_ptr<JavaBridge> bridge) {
    currentBridge() = std::move(bridge);
}

}  // namespace engine
