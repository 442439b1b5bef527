#pragma once

#include <string>
#include <vector>

#include "engine/text/Label.h"
#include "engine/ui/ImageView.h"
#include "game/app/GameManager.h"
#include "game/ui/BaseScene.h"
#include "game/ui/CButton.h"
#include "tests/game/HeadlessGameTest.h"

// A bare screen to open popups, the menu and the more-apps page on. Its one
// button, "below", counts the taps that get through the popup overlay.
class PlainScreen : public BaseScene {
  public:
    static engine::RefPtr<PlainScreen> create() {
        auto screen = engine::RefPtr<PlainScreen>::adopt(new PlainScreen());
        if (!screen->init()) {
            return nullptr;
        }
        auto below = CButton::create("btn_1.png");
        below->setPosition(400, 640);
        below->addClickListener([screen = screen.get()](engine::Node*) { ++screen->tapsBelow; },
                                "below");
        screen->addChild(below);
        return screen;
    }
    int tapsBelow = 0;

  private:
    PlainScreen() = default;
};

// Popups on a plain running screen, the first-puzzle tutorial finished (so the
// back key works).
class PopupTest : public HeadlessGameTest {
  protected:
    void SetUp() override {
        HeadlessGameTest::SetUp();
        openScreen();
    }
    void openScreen() {
        GameManager::getInstance()->setTutorialCompleted();
        screen = show(PlainScreen::create(), 0.1f);
        forgetSounds();
    }

    [[nodiscard]] engine::ImageView* overlay() const { return screen->getPopupOverlay(); }
    // What the overlay holds now, as its children's type names.
    [[nodiscard]] std::vector<std::string> onOverlay() const {
        std::vector<std::string> types;
        for (const auto& child : overlay()->getChildren()) {
            types.emplace_back(child->getTypeName());
        }
        return types;
    }
    [[nodiscard]] int tapsBelow() const { return screen->tapsBelow; }
    void tapBelow() const { driver->tap(engine::Vec2(400, 640)); }

    // Every text shown under `node`, in tree order.
    static std::vector<std::string> textsUnder(const engine::Node* node) {
        std::vector<std::string> texts;
        for (const auto& child : node->getChildren()) {
            if (const auto* label = dynamic_cast<const engine::Label*>(child.get())) {
                texts.push_back(label->getString());
            }
            for (const std::string& text : textsUnder(child.get())) {
                texts.push_back(text);
            }
        }
        return texts;
    }

    PlainScreen* screen = nullptr;
};
