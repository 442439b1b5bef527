/*
 * Sets up a centred TrueType label, sends its colour to the glyphs at full opacity, and shrinks
 * text that is too wide.
 */
#include "game/ui/CLabel.h"

engine::RefPtr<CLabel> CLabel::create(const std::string& text, float fontSize,
                                      const std::string& fontFile) {
    auto label = engine::RefPtr<CLabel>::adopt(new CLabel());
    label->init(text, fontSize, fontFile);
    return label;
}

bool CLabel::init(const std::string& text, float fontSize, const std::string& fontFile) {
    engine::TTFConfig config;
    config.fontFilePath = fontFile;
    config.fontSize = fontSize;
    setTTFConfig(config);
    setString(text);
    setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    return true;
}

void CLabel::setColor(const engine::Color3B& color) {
    setTextColor(engine::Color4B(color, 255));
}

// The content width ignores the scale, so repeated calls agree: 800 wide with maxWidth 600 gives
// 0.75. A text that fits leaves the present scale as it is.
void CLabel::setAutoScale(float maxWidth) {
    const float width = getContentSize().width;
    if (width > maxWidth) {
        setScale(maxWidth / width);
    }
}
