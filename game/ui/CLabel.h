#pragma once

#include <string>

#include "engine/text/Label.h"

// The game's text line: a TrueType label centred on its position whose
// setColor colours the glyphs (outline and shadow keep their own colours).
class CLabel : public engine::Label {
  public:
    static engine::RefPtr<CLabel> create(const std::string& text, float fontSize,
                                         const std::string& fontFile);
    using engine::Label::init;
    bool init(const std::string& text, float fontSize, const std::string& fontFile);
    const char* getTypeName() const override { return "CLabel"; }

    void setColor(const engine::Color3B& color) override;
    void setColor(uint32_t rgb) { setColor(engine::Color3B::fromRGB(rgb)); }
    // Shrinks the label to `maxWidth` when its content is wider; never enlarges.
    void setAutoScale(float maxWidth);

  private:
    CLabel() = default;
};
