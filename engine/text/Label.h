#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderQueue.h"
#include "engine/scene/Node.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/TextAlignment.h"
#include "engine/text/TextLayout.h"

namespace engine {

class Sprite;

// Which TrueType font a label uses.
struct TTFConfig {
    std::string fontFilePath;  // a game file name, resolved through FileUtils
    float fontSize = 12;       // em size in design points
    int outlineSize = 0;       // set by enableOutline
};

// A text in a TrueType font, laid out and rasterised in the core (FreeType), so
// its size and glyph quads are the same headless and on the desktop.
//
// The content size is the laid-out text (see TextLayout for line breaking,
// alignment, spacing and the outline's padding); anchor (0.5, 0.5). Each glyph
// draws as up to three quads from the font's atlas: shadow under outline
// under fill, all shadows first, then all outlines, then all fills. The text
// colour colours the fill only; the node's colour and opacity tint every layer.
//
// Every code point is a letter (spaces and line breaks too). getLetter(i)
// hands out a Sprite standing for letter i, made on first request and owned by
// the label as a child: moving, rotating, scaling, tinting, fading or hiding
// it does the same to that letter's glyph. Changing the text or anything that
// moves letters (font, outline size, alignment, spacing, width) discards the
// letter sprites; later calls make fresh ones at the new places.
class Label : public Node {
  public:
    static RefPtr<Label> create();
    // Null when neither the font file nor any fallback font (FontAtlasCache)
    // can be found and opened.
    static RefPtr<Label> createWithTTF(const std::string& text, const std::string& fontFile,
                                       float fontSize, const Size& dimensions = Size(),
                                       TextHAlignment hAlignment = TextHAlignment::Left,
                                       TextVAlignment vAlignment = TextVAlignment::Top);
    static RefPtr<Label> createWithTTF(const TTFConfig& config, const std::string& text,
                                       TextHAlignment hAlignment = TextHAlignment::Left,
                                       float maxLineWidth = 0);
    bool initWithTTF(const TTFConfig& config, const std::string& text,
                     TextHAlignment hAlignment = TextHAlignment::Left, float maxLineWidth = 0);
    const char* getTypeName() const override { return "Label"; }

    // A font that cannot be loaded is replaced by a fallback font; false (and
    // no text drawn) when none can be.
    bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return config_; }
    bool hasFont() const { return atlas_ != nullptr; }

    // UTF-8.
    void setString(const std::string& text);
    const std::string& getString() const { return string_; }
    // Letters (code points), spaces and line breaks included.
    int getStringLength() const { return static_cast<int>(text_.size()); }
    int getStringNumLines() const { return static_cast<int>(layout_.getLineCount()); }

    // The glyphs' own colour (white by default), apart from the node's tint.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }

    // An outline `size` points wide around every glyph, drawn under it.
    void enableOutline(const Color4B& color, int size);
    const Color4B& getOutlineColor() const { return outlineColor_; }
    // A copy of the text (with its outline) at `offset`, under everything else;
    // `blur` softens it over that many points.
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 255),
                      const Size& offset = Size(2, -2), int blur = 0);
    bool isShadowEnabled() const { return shadowEnabled_; }
    const Color4B& getShadowColor() const { return shadowColor_; }
    const Size& getShadowOffset() const { return shadowOffset_; }
    int getShadowBlurRadius() const { return shadowBlur_; }

    void setLineSpacing(float spacing);
    float getLineSpacing() const { return options_.lineSpacing; }
    // 0 goes back to the font's line height.
    void setLineHeight(float height);
    float getLineHeight() const;
    void setAdditionalKerning(float kerning);
    float getAdditionalKerning() const { return options_.additionalKerning; }

    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment);
    void setVerticalAlignment(TextVAlignment vAlignment);
    TextHAlignment getHorizontalAlignment() const { return options_.hAlignment; }
    TextVAlignment getVerticalAlignment() const { return options_.vAlignment; }

    // 0: no limit.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return options_.maxLineWidth; }
    // Zero parts follow the text.
    void setDimensions(float width, float height);
    void setDimensions(const Size& dimensions) {
        setDimensions(dimensions.width, dimensions.height);
    }
    const Size& getDimensions() const { return options_.dimensions; }

    // Null outside 0 .. getStringLength() − 1 or without a font.
    Sprite* getLetter(int index);
    const TextLayout& getLayout() const { return layout_; }

    void draw(RenderQueue& queue, const AffineTransform& worldTransform) override;

  protected:
    Label();
    ~Label() override;

  private:
    // The atlas glyphs of one letter and the rectangle its letter sprite covers.
    struct LetterGlyphs {
        const AtlasGlyph* fill = nullptr;
        const AtlasGlyph* outline = nullptr;
        const AtlasGlyph* shadow = nullptr;
        Rect box;  // label space: the fill's quad, or the advance on the baseline
    };
    enum class Layer { Shadow, Outline, Fill };

    void relayout();
    void findGlyphs();
    void discardLetterSprites();
    void drawLayer(RenderQueue& queue, const AffineTransform& worldTransform, Layer layer);

    TTFConfig config_;
    RefPtr<FontAtlas> atlas_;
    std::string string_;
    std::u32string text_;
    TextLayoutOptions options_;
    TextLayout layout_;
    std::vector<LetterGlyphs> glyphs_;
    std::vector<RefPtr<Sprite>> letterSprites_;

    Color4B textColor_;
    Color4B outlineColor_;
    bool shadowEnabled_ = false;
    Color4B shadowColor_{0, 0, 0, 255};
    Size shadowOffset_;
    int shadowBlur_ = 0;
    // Reused every frame: the quads of one layer and the atlas page of each.
    std::vector<Quad> layerQuads_;
    std::vector<int> layerPages_;
};

}  // namespace engine
