/*
 * Lays out a text in one font and draws it as textured quads from the font's atlas. Setters that
 * affect positions go through relayout, which rebuilds the layout, the content size and the glyph
 * list; colours and the shadow offset are read at draw time and just mark the scene dirty. The
 * layout's letters, glyphs_ and letterSprites_ share one index per letter, so they have to be
 * rebuilt or dropped together. draw puts down up to three layers, and drawLayer turns each into
 * batches by atlas page.
 */
#include "engine/text/Label.h"

#include "engine/app/Director.h"
#include "engine/render/QuadGeometry.h"
#include "engine/scene/Sprite.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// Stands for one letter of its label. It draws nothing itself: the label draws
// every glyph in layer order and reads the letter's transform, tint, opacity
// and visibility.
class LabelLetter : public Sprite {
  public:
    static RefPtr<LabelLetter> create() {
        auto letter = RefPtr<LabelLetter>::adopt(new LabelLetter());
        letter->init();
        return letter;
    }
    void draw(RenderQueue& /*queue*/, const AffineTransform& /*worldTransform*/) override {}
};

// Adding 127 rounds to the nearest value and keeps 255 neutral: 200 × 100 gives 20127 / 255 = 78,
// and 255 × x gives x. The product is computed as int, so it cannot overflow a byte.
uint8_t multiply(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

// Opacity scales alpha alone, so the colour channels stay unpremultiplied.
Color4B tinted(const Color4B& color, const Color3B& tint, uint8_t opacity) {
    return {multiply(color.r, tint.r), multiply(color.g, tint.g), multiply(color.b, tint.b),
            multiply(color.a, opacity)};
}

}  // namespace

Label::Label() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Label::~Label() = default;

// The label has no font yet: it keeps text and options it is given but draws nothing until
// setTTFConfig finds an atlas.
RefPtr<Label> Label::create() {
    auto label = RefPtr<Label>::adopt(new Label());
    label->init();
    return label;
}

RefPtr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile,
                                   float fontSize, const Size& dimensions,
                                   TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto label = RefPtr<Label>::adopt(new Label());
    if (!label->init()) {
        return nullptr;
    }
    TTFConfig config;
    config.fontFilePath = fontFile;
    config.fontSize = fontSize;
    // Set before initWithTTF, which does the layout, so that one pass already uses them.
    label->options_.dimensions = dimensions;
    label->options_.vAlignment = vAlignment;
    if (!label->initWithTTF(config, text, hAlignment)) {
        return nullptr;
    }
    return label;
}

RefPtr<Label> Label::createWithTTF(const TTFConfig& config, const std::string& text,
                                   TextHAlignment hAlignment, float maxLineWidth) {
    auto label = RefPtr<Label>::adopt(new Label());
    if (!label->init() || !label->initWithTTF(config, text, hAlignment, maxLineWidth)) {
        return nullptr;
    }
    return label;
}

// Text and options are stored first because setTTFConfig lays the label out at once.
bool Label::initWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                        float maxLineWidth) {
    options_.hAlignment = hAlignment;
    options_.maxLineWidth = maxLineWidth;
    string_ = text;
    text_ = utf8ToUtf32(text);
    return setTTFConfig(config);
}

// Returns false when neither the font nor a fallback loads. The configuration is kept even then,
// and the label is left empty.
bool Label::setTTFConfig(const TTFConfig& config) {
    config_ = config;
    // Glyphs are rasterised at the art's density so they stay sharp on screen.
    const float pixelsPerPoint = Director::getInstance()->getContentScaleFactor();
    atlas_ = FontAtlasCache::getInstance()->findFontAtlas(config.fontFilePath, config.fontSize,
                                                          pixelsPerPoint);
    // Needed on failure as well: glyphs_ still points into the atlas that was just replaced.
    relayout();
    return atlas_ != nullptr;
}

void Label::setString(const std::string& text) {
    // An unchanged text keeps its layout, and with it any letter sprites the game has altered.
    if (text == string_) {
        return;
    }
    string_ = text;
    text_ = utf8ToUtf32(text);
    relayout();
}

void Label::setTextColor(const Color4B& color) {
    textColor_ = color;
    markSceneDirty();
}

// The outline size is an input of the layout, so changing it lays the text out again and discards
// the letter sprites; a new colour alone does not.
void Label::enableOutline(const Color4B& color, int size) {
    outlineColor_ = color;
    if (size != config_.outlineSize) {
        config_.outlineSize = size;
        relayout();
    }
    markSceneDirty();
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blur) {
    shadowEnabled_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    // Blur does not move letters, so new shadow glyphs are enough and letter sprites survive. With
    // the same blur nothing is looked up, since findGlyphs fills in the shadow glyph even while
    // the shadow is off.
    if (blur != shadowBlur_) {
        shadowBlur_ = blur;
        findGlyphs();
    }
    markSceneDirty();
}

void Label::setLineSpacing(float spacing) {
    options_.lineSpacing = spacing;
    relayout();
}

void Label::setLineHeight(float height) {
    options_.lineHeight = height;
    relayout();
}

// A height set by the caller wins; otherwise the font's own is used, such as 20 for ascender 16
// and descender -4. Without a font the stored option is returned as it is.
float Label::getLineHeight() const {
    if (options_.lineHeight > 0 || !atlas_) {
        return options_.lineHeight;
    }
    return atlas_->getFontFace().getLineHeight();
}

void Label::setAdditionalKerning(float kerning) {
    options_.additionalKerning = kerning;
    relayout();
}

void Label::setAlignment(TextHAlignment hAlignment) {
    setHorizontalAlignment(hAlignment);
}

// Sets both before a single relayout.
void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    options_.hAlignment = hAlignment;
    options_.vAlignment = vAlignment;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment hAlignment) {
    options_.hAlignment = hAlignment;
    relayout();
}

void Label::setVerticalAlignment(TextVAlignment vAlignment) {
    options_.vAlignment = vAlignment;
    relayout();
}

void Label::setMaxLineWidth(float width) {
    options_.maxLineWidth = width;
    relayout();
}

void Label::setDimensions(float width, float height) {
    options_.dimensions = Size(width, height);
    relayout();
}

// The order matters: letter sprites belong to the old layout and go first, and findGlyphs reads
// the new layout. Changes the game made to letter sprites are lost here.
void Label::relayout() {
    discardLetterSprites();
    // A negative outline size counts as none.
    options_.outlineSize = static_cast<float>(std::max(0, config_.outlineSize));
    if (atlas_) {
        layout_ = TextLayout::compute(text_, atlas_->getFontFace(), options_);
    } else {
        layout_ = TextLayout();
    }
    // Without a font nothing is laid out, but fixed dimensions still hold.
    Size size = layout_.getContentSize();
    if (!atlas_) {
        size = options_.dimensions;
    }
    // The qualified call runs Node's own version, not an override of it.
    Node::setContentSize(size);
    findGlyphs();
    markSceneDirty();
}

void Label::findGlyphs() {
    // One entry per laid-out letter, including those without a glyph, which keeps the indexes
    // aligned.
    glyphs_.assign(layout_.getLetters().size(), LetterGlyphs());
    if (!atlas_) {
        return;
    }
    const auto outline = static_cast<float>(config_.outlineSize);
    const auto blur = static_cast<float>(shadowBlur_);
    for (size_t i = 0; i < glyphs_.size(); ++i) {
        const PlacedLetter& placed = layout_.getLetters()[i];
        LetterGlyphs& glyphs = glyphs_[i];
        // For letters without ink the box is as wide as the advance and has no height; others get
        // the fill's rectangle below.
        glyphs.box = Rect(placed.pen, Size(placed.advance, 0));
        if (!placed.hasGlyph) {
            continue;
        }
        // These pointers stay valid while atlas_ is held, as the atlas does not move or erase its
        // glyphs.
        glyphs.fill = &atlas_->getGlyph(placed.character);
        if (outline > 0) {
            glyphs.outline = &atlas_->getGlyph(placed.character, outline);
        }
        // The shadow follows the outlined shape when there is an outline: blurred if asked, else
        // the outline glyph itself, else the plain fill.
        glyphs.shadow = blur > 0 ? &atlas_->getGlyph(placed.character, outline, blur)
                                 : (glyphs.outline ? glyphs.outline : glyphs.fill);
        if (glyphs.fill->page >= 0) {
            // With the pen at (10, 5), a quad origin of (1, -2) and size 6 × 8, the box starts at
            // (11, 3).
            glyphs.box = Rect(placed.pen + glyphs.fill->quad.origin, glyphs.fill->quad.size);
        }
    }
}

void Label::discardLetterSprites() {
    for (const RefPtr<Sprite>& letter : letterSprites_) {
        // Entries are null for letters that getLetter was never asked for.
        if (letter) {
            removeChild(letter.get(), true);
        }
    }
    letterSprites_.clear();
}

// Makes the letter's sprite on first request and returns the same one until the next relayout,
// which removes it from the label. Gives null without a font or for an index out of range.
Sprite* Label::getLetter(int index) {
    if (!atlas_ || index < 0 || index >= getStringLength()) {
        return nullptr;
    }
    letterSprites_.resize(glyphs_.size());
    RefPtr<Sprite>& letter = letterSprites_[size_t(index)];
    if (!letter) {
        const Rect& box = glyphs_[size_t(index)].box;
        letter = LabelLetter::create();
        letter->setContentSize(box.size);
        // A box at (11, 3) of 6 × 8 puts the sprite at (14, 7), its middle, so scaling or turning
        // it works about the letter's centre.
        letter->setPosition(Vec2(box.getMidX(), box.getMidY()));
        addChild(letter.get());
    }
    return letter.get();
}

// Whole layers are drawn in turn rather than letter by letter, so one letter's shadow or outline
// does not cover its neighbour's fill.
void Label::draw(RenderQueue& queue, const AffineTransform& worldTransform) {
    if (!atlas_ || glyphs_.empty()) {
        return;
    }
    if (shadowEnabled_) {
        drawLayer(queue, worldTransform, Layer::Shadow);
    }
    if (config_.outlineSize > 0) {
        drawLayer(queue, worldTransform, Layer::Outline);
    }
    drawLayer(queue, worldTransform, Layer::Fill);
}

void Label::drawLayer(RenderQueue& queue, const AffineTransform& worldTransform, Layer layer) {
    const Color4B& layerColor = layer == Layer::Shadow    ? shadowColor_
                                : layer == Layer::Outline ? outlineColor_
                                                          : textColor_;
    // The shift is applied in the letter's own space, so a letter that is turned or scaled turns
    // or scales its shadow offset too.
    const Vec2 shift =
        layer == Layer::Shadow ? Vec2(shadowOffset_.width, shadowOffset_.height) : Vec2();
    layerQuads_.clear();
    layerPages_.clear();
    for (size_t i = 0; i < glyphs_.size(); ++i) {
        const LetterGlyphs& glyphs = glyphs_[i];
        const AtlasGlyph* glyph = layer == Layer::Shadow    ? glyphs.shadow
                                  : layer == Layer::Outline ? glyphs.outline
                                                            : glyphs.fill;
        if (!glyph || glyph->page < 0) {
            continue;
        }
        // The list is empty until getLetter is first called, and may hold nulls after that.
        const Sprite* letter = i < letterSprites_.size() ? letterSprites_[i].get() : nullptr;
        if (letter && !letter->isVisible()) {
            continue;
        }
        // The glyph's rectangle relative to its letter box, which a letter sprite
        // covers exactly while it is where the label put it.
        const Vec2 pen = layout_.getLetters()[i].pen;
        // With the pen at (10, 5) and the box at (11, 3), the fill's origin (1, -2) gives (0, 0),
        // and an outline at (-1, -4) of 10 × 12 gives (-2, -2), 2 points out on each side of a 6 ×
        // 8 box.
        const Rect local(pen + glyph->quad.origin + shift - glyphs.box.origin, glyph->quad.size);
        // Without a sprite, a plain shift to the box origin stands in for the sprite's transform,
        // so creating an untouched letter does not move its glyph.
        const AffineTransform letterToWorld =
            letter ? letter->getNodeToParentTransform().then(worldTransform)
                   : AffineTransform{1, 0, 0, 1, glyphs.box.origin.x, glyphs.box.origin.y}.then(
                         worldTransform);

        Quad quad = rectQuad(letterToWorld, local);
        const Image& page = atlas_->getPageImage(size_t(glyph->page));
        // Read from the page itself, as one made for an oversized glyph is larger than kPageSize.
        // On a 1024 page, pixels 256 to 320 become 0.25 to 0.3125.
        const auto width = static_cast<float>(page.getWidth());
        const auto height = static_cast<float>(page.getHeight());
        const TexRegion region{glyph->pixels.getMinX() / width, glyph->pixels.getMinY() / height,
                               glyph->pixels.getMaxX() / width, glyph->pixels.getMaxY() / height};
        setQuadTexCoords(quad, region, false, false, false);
        Color4B color = tinted(layerColor, displayedColor_, displayedOpacity_);
        if (letter) {
            // The label's displayed tint is already in, so the letter's own colour and opacity
            // multiply on top of it.
            color = tinted(color, letter->getColor(), letter->getOpacity());
        }
        setQuadColor(quad, color);
        layerQuads_.push_back(quad);
        layerPages_.push_back(glyph->page);
    }
    // One command per run of quads on the same page.
    size_t runStart = 0;
    // Only neighbours are joined, which preserves letter order: pages 0, 0, 1, 0 make runs of 2, 1
    // and 1.
    while (runStart < layerQuads_.size()) {
        size_t runEnd = runStart + 1;
        while (runEnd < layerQuads_.size() && layerPages_[runEnd] == layerPages_[runStart]) {
            ++runEnd;
        }
        // Asking for the texture here also uploads glyphs packed since the page was last used.
        const Material material{atlas_->getPageTexture(size_t(layerPages_[runStart])),
                                BlendMode::Normal};
        // Returns room for the run's quads, which the copy below fills in.
        Quad* quads = queue.addQuads(material, uint32_t(runEnd - runStart), this);
        std::copy(layerQuads_.begin() + static_cast<ptrdiff_t>(runStart),
                  layerQuads_.begin() + static_cast<ptrdiff_t>(runEnd), quads);
        runStart = runEnd;
    }
}

}  // namespace engine
