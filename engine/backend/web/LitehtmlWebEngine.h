#pragma once

#include <memory>
#include <string>

#include "engine/ui/WebEngine.h"

namespace litehtml {
class context;
}

namespace engine {

// The desktop's web engine: pages laid out by litehtml with our default style
// sheet, text in the system's fonts through fontconfig, painted with Cairo
// (LitehtmlPage). Needs no window, so headless tests can use it too.
class LitehtmlWebEngine : public WebEngine {
  public:
    LitehtmlWebEngine();
    ~LitehtmlWebEngine() override;

    std::unique_ptr<WebPage> createPage(const std::string& html, const std::string& url) override;

  private:
    std::shared_ptr<litehtml::context> context_;
};

}  // namespace engine
