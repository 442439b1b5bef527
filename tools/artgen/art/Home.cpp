#include <random>

#include "../FrameCatalog.h"
#include "BeeDrawing.h"
#include "Look.h"
#include "Motion.h"
#include "TitleWord.h"

namespace artgen {

namespace {

// The buzz runs over the right part of the home title, where the game hides the second
// title word under a honey-coloured patch for the length of the effect. So the frames
// redraw that word, in the title face at the title's size (113 points), right-aligned to
// the title's right edge and 5 points above its middle, as the game places the sprite.
constexpr double kTitleSize = 226;
constexpr int kBuzzWidth = 660;
constexpr int kBuzzHeight = 260;
constexpr int kBuzzFrames = 17;

void drawBuzz(cairo_t* cr, int i) {
    double t = i / static_cast<double>(kBuzzFrames - 1);
    // Frames 0 and 16 are the word at rest; between them it buzzes, hardest early.
    double energy = i == 0 || i == kBuzzFrames - 1 ? 0 : std::sin(t * kPi) * (1.2 - t);
    cairo_set_font_face(cr, fontFace(Face::Title));
    cairo_set_font_size(cr, kTitleSize);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_text_extents_t word;
    cairo_text_extents(cr, kTitleWord, &word);
    // The label's box is centred 10 pixels below the sprite's centre.
    double baseline = kBuzzHeight / 2.0 + 10 + (font.ascent - font.descent) / 2;
    double x = kBuzzWidth - word.x_advance;
    std::mt19937 rng(static_cast<unsigned>(1000 + i));
    std::uniform_real_distribution<double> jitter(-1, 1);
    for (char c : std::string(kTitleWord)) {
        std::string letter(1, c);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, letter.c_str(), &ext);
        double dx = jitter(rng) * 7 * energy;
        double dy = jitter(rng) * 9 * energy;
        double angle = radians(jitter(rng) * 7 * energy);
        cairo_save(cr);
        double cx = x + ext.x_advance / 2;
        double cy = baseline - font.ascent * 0.35;
        cairo_translate(cr, cx + dx, cy + dy);
        cairo_rotate(cr, angle);
        cairo_move_to(cr, -ext.x_advance / 2, baseline - cy);
        cairo_text_path(cr, letter.c_str());
        setSource(cr, palette::kDarkText);
        cairo_fill(cr);
        cairo_restore(cr);
        x += ext.x_advance;
    }
    if (energy > 0) {
        // Buzz lines shake off the word, and a bee zips through from the right.
        for (int k = 0; k < 3; ++k) {
            double y = 60 + k * 34;
            double len = 40 + 30 * energy;
            cairo_move_to(cr, 16 + k * 6, y);
            cairo_line_to(cr, 16 + k * 6 + len, y - 10);
            setSource(cr, palette::kDarkText, 0.6 * energy);
            cairo_set_line_width(cr, 6);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
        double bx = lerp(kBuzzWidth + 60, -60, t);
        double by = 52 + std::sin(t * 5 * kPi) * 16;
        BeePose pose;
        pose.wing = (i % 2) * 0.8;
        pose.wingGhosts = 1;
        pose.tilt = radians(-8);
        cairo_save(cr);
        cairo_translate(cr, bx, by);
        cairo_scale(cr, -1, 1);  // flying left
        drawBee(cr, 0, 0, 0.45, pose);
        cairo_restore(cr);
    }
}

void drawExclamation(cairo_t* cr) {
    auto disc = [](cairo_t* c) { circlePath(c, 52, 52, 44); };
    dropShadow(cr, disc, 3, 4, 0.4);
    fillShape(cr, disc, palette::kWhite);
    roundButton(cr, 52, 52, 39, palette::kBerryRed, 5);
    roundedRectPath(cr, 45, 20, 14, 40, 7);
    circlePath(cr, 52, 72, 8);
    setSource(cr, palette::kWhite);
    cairo_fill(cr);
}

}  // namespace

void addHomeFrames(FrameCatalog& catalog) {
    catalog.addSequence("buzz_effect", kBuzzFrames, kBuzzWidth, kBuzzHeight, drawBuzz);
    catalog.add("excla.png", 104, 104, drawExclamation);
}

}  // namespace artgen
