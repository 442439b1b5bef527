/*
 * Places each code point of a text from a font's metrics alone and sizes the whole block.
 * TextLayout::compute settles the wrap width, has breakIntoLines cut the text into ranges, then
 * measures each range again for pens relative to its line start. Once the widest line and total
 * height are known, a last pass shifts the pens into content space. Breaking and placing share
 * LineMeasure and the same kerning, so both agree on where letters fall.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>

#include "engine/text/FontFace.h"

namespace engine {
namespace {

bool isControl(char32_t c) {
    return c < 0x20 || c == 0x7F;
}
// Spaces a line may break after. A no-break space is deliberately not one.
bool isBreakingSpace(char32_t c) {
    return c == U' ' || c == 0x3000;
}

float alignmentFraction(TextHAlignment alignment) {
    switch (alignment) {
        case TextHAlignment::Left:
            return 0.0f;
        case TextHAlignment::Center:
            return 0.5f;
        case TextHAlignment::Right:
            return 1.0f;
    }
    return 0.0f;
}

float alignmentFraction(TextVAlignment alignment) {
    switch (alignment) {
        case TextVAlignment::Top:
            return 0.0f;
        case TextVAlignment::Center:
            return 0.5f;
        case TextVAlignment::Bottom:
            return 1.0f;
    }
    return 0.0f;
}

// Pen positions along one line, measured from the line's start.
class LineMeasure {
  public:
    LineMeasure(const FontFace& face, float additionalKerning)
        : face_(face), additionalKerning_(additionalKerning) {}

    bool hasLetters() const { return count_ > 0; }
    float advanceOf(char32_t c) const { return isControl(c) ? 0.0f : face_.getAdvance(c); }
    // Width so far, not counting trailing spaces.
    float width() const { return width_; }

    // A control character sits at the current right edge and the line's first letter at 0; kerning
    // is added only between two letters. With advances of 10, no pair kerning and 2 extra, the
    // second pen is 12 and its right edge 22.
    float penFor(char32_t c) const {
        if (isControl(c)) {
            return right_;
        }
        if (count_ == 0) {
            return 0.0f;
        }
        return right_ + face_.getKerning(previous_, c) + additionalKerning_;
    }
    float rightEdgeFor(char32_t c) const { return penFor(c) + advanceOf(c); }

    // Appends c and returns its pen x.
    float append(char32_t c) {
        const float pen = penFor(c);
        if (isControl(c)) {
            return pen;
        }
        right_ = pen + advanceOf(c);
        // Only a non-space moves width_, so trailing spaces drop out while inner ones count as
        // soon as a letter follows.
        if (!isBreakingSpace(c)) {
            width_ = right_;
        }
        previous_ = c;
        ++count_;
        return pen;
    }

  private:
    const FontFace& face_;
    float additionalKerning_;
    char32_t previous_ = 0;
    int count_ = 0;
    float right_ = 0;
    float width_ = 0;
};

// [begin, end) of the text; a line keeps its trailing spaces and its '\n'.
struct LineRange {
    size_t begin;
    size_t end;
};

// The ranges are contiguous and cover the whole text. Empty text gives no lines, but a final '\n'
// opens an empty one: "a\n" gives [0, 2) and [2, 2).
std::vector<LineRange> breakIntoLines(std::u32string_view text, const FontFace& face,
                                      float additionalKerning, float wrapWidth) {
    std::vector<LineRange> lines;
    if (text.empty()) {
        return lines;
    }
    size_t lineStart = 0;
    for (;;) {
        LineMeasure measure(face, additionalKerning);
        size_t lastBreak = 0;  // 0: no break opportunity on this line yet
        size_t next = text.size();
        bool lineEnded = false;
        for (size_t i = lineStart; i < text.size() && !lineEnded; ++i) {
            const char32_t c = text[i];
            if (c == U'\n') {
                next = i + 1;
                lineEnded = true;
                continue;
            }
            const bool spacing = isBreakingSpace(c) || isControl(c);
            // Noted before the overflow test so that a word whose first letter overflows moves
            // down whole.
            if (!spacing && i > lineStart && isBreakingSpace(text[i - 1])) {
                lastBreak = i;
            }
            // Spaces never trigger a break, so they may hang past the edge. Requiring a letter
            // already on the line makes each range take in at least one character, even when a
            // glyph is wider than the limit, so the outer loop ends.
            if (wrapWidth > 0 && !spacing && measure.hasLetters() &&
                measure.rightEdgeFor(c) > wrapWidth) {
                // With advances of 10, no kerning and a limit of 45, the d of "ab cd" would end at
                // 50, so the next line starts at index 3, the c.
                next = lastBreak > lineStart ? lastBreak : i;
                lineEnded = true;
                continue;
            }
            measure.append(c);
        }
        lines.push_back({lineStart, next});
        if (!lineEnded) {
            return lines;
        }
        lineStart = next;
    }
}

}  // namespace

TextLayout TextLayout::compute(std::u32string_view text, const FontFace& face,
                               const TextLayoutOptions& options) {
    TextLayout layout;
    const float outline = std::max(0.0f, options.outlineSize);
    const Size& fixed = options.dimensions;

    float wrapWidth = options.maxLineWidth;
    if (fixed.width > 0) {
        const float area = std::max(0.0f, fixed.width - 2 * outline);
        wrapWidth = wrapWidth > 0 ? std::min(wrapWidth, area) : area;
    }
    const std::vector<LineRange> lines =
        breakIntoLines(text, face, options.additionalKerning, wrapWidth);

    layout.letters_.resize(text.size());
    for (size_t lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
        LineMeasure measure(face, options.additionalKerning);
        for (size_t i = lines[lineIndex].begin; i < lines[lineIndex].end; ++i) {
            PlacedLetter& letter = layout.letters_[i];
            letter.character = text[i];
            letter.line = static_cast<int>(lineIndex);
            letter.hasGlyph = !isControl(text[i]);
            letter.advance = measure.advanceOf(text[i]);
            letter.pen.x = measure.append(text[i]);
        }
        layout.lineWidths_.push_back(measure.width());
    }

    const size_t lineCount = lines.size();
    const float fontLineHeight = face.getLineHeight();
    const float boxHeight = options.lineHeight > 0 ? options.lineHeight : fontLineHeight;
    const float pitch = boxHeight + options.lineSpacing;
    // The last line adds its box but no spacing below it: three lines of 20 with spacing 5 take 20
    // + 2 × 25 = 70. Strongly negative spacing stops at 0.
    const float textHeight =
        lineCount == 0 ? 0.0f
                       : std::max(0.0f, boxHeight + static_cast<float>(lineCount - 1) * pitch);
    const float widest = layout.lineWidths_.empty() ? 0.0f
                                                    : *std::max_element(layout.lineWidths_.begin(),
                                                                        layout.lineWidths_.end());
    const float padding = lineCount == 0 ? 0.0f : 2 * outline;
    layout.contentSize_.width = fixed.width > 0 ? fixed.width : widest + padding;
    layout.contentSize_.height = fixed.height > 0 ? fixed.height : textHeight + padding;

    const float areaWidth = layout.contentSize_.width - 2 * outline;
    const float areaHeight = layout.contentSize_.height - 2 * outline;
    // y points up, so the free height comes off the top: height 100, outline 2 and text 40 leave
    // 56, and Center puts the text top at 70. Text taller than the area makes the free height
    // negative.
    const float textTop = layout.contentSize_.height - outline -
                          (areaHeight - textHeight) * alignmentFraction(options.vAlignment);
    // A taller (or shorter) line box keeps the glyphs centred in it.
    const float baselineBelowLineTop = (boxHeight - fontLineHeight) / 2 + face.getAscender();
    const float hFraction = alignmentFraction(options.hAlignment);
    for (PlacedLetter& letter : layout.letters_) {
        const auto line = static_cast<size_t>(letter.line);
        // The line width leaves out trailing spaces, so they do not push a centred or
        // right-aligned line to the left.
        letter.pen.x += outline + (areaWidth - layout.lineWidths_[line]) * hFraction;
        letter.pen.y = textTop - baselineBelowLineTop - static_cast<float>(line) * pitch;
    }
    return layout;
}

}  // namespace engine
