#pragma once

#include <string>
#include <vector>

#include "engine/scene/Scale9Sprite.h"
#include "game/ui/BaseScene.h"

namespace engine {
class ClippingNode;
class Label;
}  // namespace engine
class CButton;
class CLabel;

// The base of the game's modal dialogs: a nine-slice panel on its screen's
// popup overlay, with a close button in its top-right corner. Building one
// clears the overlay (an earlier popup, the menu or the more-apps page is
// destroyed without its onHide); show() springs the panel in while the overlay
// darkens and takes every touch, then brings in the texts, images and buttons;
// hide() flies it up off the screen, calls onHide() and destroys it with the
// overlay's children. The overlay owns the popup; the lists hold references to
// the nodes that come in one after another. A popup never acts on a tap while
// the game's interaction gate is closed.
class CPopup : public engine::Scale9Sprite, public BackKeyDismissable {
  public:
    ~CPopup() override;
    void onEnter() override;
    void onExit() override;
    const char* getTypeName() const override { return "CPopup"; }

    virtual void onClick(engine::Node* sender);
    virtual void onNewCustomEvent(const std::string& name);
    // After the fly-out, before the popup is destroyed: the action of clickedName runs here.
    virtual void onHide();
    // When the panel has finished springing in.
    virtual void onShow();
    virtual void show();
    virtual void hide();

    void dismissByBackKey() override { hide(); }

    bool isPopupShown() const { return isShown; }
    const std::string& getClickedName() const { return clickedName; }
    float getPopupScale() const { return popupScale; }
    const engine::Size& getPopupSize() const { return popupSize; }

    static constexpr float kShowSec = 0.7f;
    static constexpr float kHideSec = 0.5f;
    static constexpr uint8_t kOverlayOpacity = 153;

  protected:
    CPopup();
    using engine::Scale9Sprite::init;
    // Builds the panel around an inner size of w × h; false when the panel's
    // frame is missing.
    bool init(BaseScene* screen, float w, float h);

    // The gate every concrete onClick passes first: false while interaction is
    // off; otherwise the sender's name becomes clickedName.
    bool takeClick(engine::Node* sender);

    // Pieces the concrete popups share. Each adds the node to the panel and to
    // its list, and returns it (null when its frame or font is missing).
    enum class TextStyle { Title, Body };
    enum class ButtonStyle { Green, Red, Plain };
    CLabel* addText(const std::string& text, TextStyle style, float size, engine::Vec2 at);
    engine::Node* addImage(const std::string& frame, engine::Vec2 at);
    CButton* addButton(const std::string& name, const std::string& frame, engine::Size size,
                       engine::Vec2 at);
    // The button's text, centred on it; maxWidth > 0 shrinks a wider text.
    static engine::Label* addButtonText(CButton* button, const std::string& text, ButtonStyle style,
                                        float size, float maxWidth = 0,
                                        engine::Size shadowOffset = {0, -4});

    BaseScene* scene = nullptr;
    engine::ClippingNode* contentClip = nullptr;
    engine::Size visibleSize;
    int screenHeightType = 1;
    float popupScale = 1;
    bool isShown = false;
    std::string clickedName;
    engine::Size popupSize;
    std::vector<engine::RefPtr<CButton>> buttons;
    std::vector<engine::RefPtr<engine::Label>> labels;
    std::vector<engine::RefPtr<engine::Node>> sprites;

  private:
    void bringInContent();
    void finishHiding();
};
