#pragma once

#include <string>
#include <vector>

#include "engine/scene/LayerColor.h"
#include "engine/ui/Widget.h"
#include "game/ui/BaseScene.h"

// The side menu the top bar's menu button slides in from the right edge: more
// apps, the sound switch, my data (once the consent dialog has been shown),
// rate, help, share, save progress or log out, and the language choice. It
// lives on its screen's popup overlay like a popup (the overlay owns it) and is
// built anew on each tap of the menu button, so its rows show the state of that
// moment. The header and the area left of it close it; a popup or the more-apps
// page opened from it replaces it at once. Nothing reacts while the game's
// interaction gate is closed.
class SlideMenu : public engine::LayerColor, public BackKeyDismissable {
  public:
    static engine::RefPtr<SlideMenu> create(BaseScene* scene);
    ~SlideMenu() override;
    const char* getTypeName() const override { return "SlideMenu"; }

    void show();
    void hide(bool animated);
    void onClick(engine::Node* sender);
    // The press pulse of the header and the rows.
    static void handleTouch(engine::Widget* sender, engine::Widget::TouchEventType type);

    void dismissByBackKey() override { hide(true); }

    // The rows' names, top to bottom, as built.
    std::vector<std::string> getEntryNames() const;
    float getHiddenOffset() const { return hiddenOffset; }

    static constexpr float kWidth = 425;
    static constexpr float kRowHeight = 90;
    static constexpr float kShowSec = 0.25f;
    static constexpr float kHideSec = 0.2f;
    static constexpr uint8_t kOverlayOpacity = 150;

  protected:
    SlideMenu() = default;
    using engine::LayerColor::init;
    bool init(BaseScene* screen);

  private:
    // The entries to show now, top to bottom.
    static std::vector<std::string> currentEntries();
    void addHeader();
    void addEntry(const std::string& name, float y);
    void addTiles(const std::string& file, engine::Rect rect, engine::Vec2 anchor,
                  engine::Vec2 position, int z, uint8_t opacity);
    static void toggleSound(engine::Node* row);

    BaseScene* scene = nullptr;
    engine::Size visibleSize;
    int screenHeightType = 1;
    float hiddenOffset = 0;
    float headerHeight = 120;
};
