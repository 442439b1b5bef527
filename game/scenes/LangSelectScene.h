#pragma once

#include <array>
#include <string>

#include "game/ui/BaseScene.h"

// The language screen: reset to the device language, close, and one button
// per offered language (English, Spanish). Pushed over the current screen by
// the slide menu; closing it pops back to that screen, or, after a change,
// opens a fresh home screen so that every text is built in the new language.
// Its own texts stay in the language they were built in.
class LangSelectScene : public BaseScene {
  public:
    static engine::RefPtr<LangSelectScene> createScene();
    ~LangSelectScene() override;
    void onEnter() override;
    void onExit() override;
    bool init() override;
    void onClick(engine::Node* sender) override;
    void onNewCustomEvent(const std::string& name) override;
    void onBackButtonPressed(float dt) override;
    const char* getTypeName() const override { return "LangSelectScene"; }

    void changeLanguage(const std::string& code);
    void onActionBack() const;

    const std::string& getCurrentCode() const { return currentCode; }
    bool isChanged() const { return changed; }

    static constexpr int kSceneTag = 9;
    // The codes offered, in display order, and their names as shown.
    static constexpr std::array<const char*, 2> kCodes{"en", "es"};
    static constexpr std::array<const char*, 2> kNames{"english", "español"};

  private:
    LangSelectScene();
    // Shows the language's button as chosen or not, when it has one.
    void markLanguage(const std::string& code, bool selected);

    float topOffset = 175;
    std::string currentCode;
    bool changed = false;
};
