#pragma once

#include <string_view>
#include <vector>

#include "engine/base/Types.h"
#include "engine/text/TextAlignment.h"

namespace engine {

class FontFace;

// How a text is laid out. Lengths in design points.
struct TextLayoutOptions {
    TextHAlignment hAlignment = TextHAlignment::Left;
    TextVAlignment vAlignment = TextVAlignment::Top;
    // A zero width (height) makes the label as wide (tall) as its text; a
    // non-zero width also breaks lines that would not fit in it.
    Size dimensions;
    // Lines longer than this break at the last space before the overflow (or,
    // in a word too long for a line of its own, before the letter that
    // overflows). 0: lines break only at '\n'.
    float maxLineWidth = 0;
    // Height of each line box; 0 takes the font's line height.
    float lineHeight = 0;
    // Added to the line height between consecutive lines (may be negative).
    float lineSpacing = 0;
    // Added between consecutive letters of a line, so a line of n letters is
    // (n − 1) × additionalKerning wider and stays centred on its ink.
    float additionalKerning = 0;
    // The outline's width: the text area is inset by it on every side, so an
    // outline widens (and heightens) a fitted label by 2 × outlineSize.
    // A shadow is drawn outside the content size and does not change it.
    float outlineSize = 0;
};

// Where one letter of the text landed. Every code point is a letter,
// spaces and line breaks included.
struct PlacedLetter {
    char32_t character = 0;
    int line = 0;
    // Baseline origin of the glyph in the label's content space (origin at the
    // lower-left corner, y up).
    Vec2 pen;
    float advance = 0;
    // Control characters ('\n', '\r', '\t' ...) have no glyph and no width.
    bool hasGlyph = false;
};

// The placement of a text: pure computation from the font's metrics, no
// rasterising, so headless tests measure what the desktop shows.
class TextLayout {
  public:
    static TextLayout compute(std::u32string_view text, const FontFace& face,
                              const TextLayoutOptions& options);

    const std::vector<PlacedLetter>& getLetters() const { return letters_; }
    // Advance width of each line (trailing spaces excluded).
    const std::vector<float>& getLineWidths() const { return lineWidths_; }
    size_t getLineCount() const { return lineWidths_.size(); }
    const Size& getContentSize() const { return contentSize_; }

  private:
    std::vector<PlacedLetter> letters_;
    std::vector<float> lineWidths_;
    Size contentSize_;
};

}  // namespace engine
