/*
 * Loads the master style sheet once into a litehtml context that all pages of this engine share,
 * and turns HTML into pages, giving null when a page cannot load its HTML.
 */
#include "engine/backend/web/LitehtmlWebEngine.h"

#include <litehtml/litehtml.h>

#include "engine/backend/web/LitehtmlPage.h"
#include "engine/backend/web/MasterStyleSheet.h"

namespace engine {

LitehtmlWebEngine::LitehtmlWebEngine() : context_(std::make_shared<litehtml::context>()) {
    context_->load_master_stylesheet(kMasterStyleSheet);
}

LitehtmlWebEngine::~LitehtmlWebEngine() = default;

std::unique_ptr<WebPage> LitehtmlWebEngine::createPage(const std::string& html,
                                                       const std::string& url) {
    auto page = std::make_unique<LitehtmlPage>(context_, url);
    if (!page->load(html)) {
        return nullptr;
    }
    return page;
}

}  // namespace engine
