#pragma once

#include <functional>
#include <string>

#include "engine/scene/Scale9Sprite.h"
#include "engine/text/Label.h"
#include "engine/text/TextAlignment.h"
#include "engine/ui/ImageView.h"

// Every tappable control of the game: an image that gives a short scale pulse
// when pressed and reports clicks with its name. Nothing reacts while the
// game's interaction gate is closed.
class CButton : public engine::ImageView {
  public:
    // type: 0 = an image file, 1 = a sprite frame of the loaded sheets.
    static engine::RefPtr<CButton> create(const std::string& image, int color = -1, int type = 1);
    using engine::ImageView::init;
    bool init(const std::string& image, int color, int type);
    ~CButton() override;
    const char* getTypeName() const override { return "CButton"; }

    void handleTouch(engine::Widget* sender, engine::Widget::TouchEventType type);
    // The callback gets the button; `name` becomes the node name onClick compares.
    void addClickListener(std::function<void(engine::Node*)> callback, const std::string& name);
    CButton* setOverStateColor(uint32_t color);
    // Call once the button has its final scale: the pulse goes to scale × factor.
    void setOverStateScale(float factor);
    // A label on the button; position is a fraction of the button's size; size 0
    // means 0.35 × the button's height; maxWidth > 0 shrinks a wider label.
    // Never null: a font that cannot be loaded falls back to another one.
    engine::Label* addText(const std::string& text, uint32_t color, float fontSize,
                           const std::string& fontFile, engine::TextHAlignment hAlign,
                           engine::Vec2 position, engine::Vec2 anchor, float maxWidth);
    engine::Sprite* addIcon(const std::string& frame, uint32_t color, engine::Vec2 position);

    static constexpr float kPulseSec = 0.06f;

  private:
    CButton() = default;

    int normalColor_ = -1;
    uint32_t overStateColor_ = 0;
    bool hasOverStateColor_ = false;
    bool hasOverStateScale_ = false;
    float overStateScale_ = 1.0f;
    float normalScale_ = 1.0f;
};
