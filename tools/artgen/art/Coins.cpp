/*
 * Draws the coin pictures and registers them with the catalogue under a name, a canvas size and a
 * drawing function. The drawing functions use fixed pixel positions that assume those canvas
 * sizes, so the two must change together. The coins and the streak come from the shared coin
 * drawing code; the counter medallion is built here.
 */
#include "../FrameCatalog.h"
#include "CoinDrawing.h"
#include "Look.h"
#include "Motion.h"

namespace artgen {

namespace {

// The coin counter of the top bar: a round honey medallion. Its face is the circle the
// game clips the shine to (the 116-pixel circle at scale 1.46).
constexpr double kMedallionR = 176;

void drawCounter(cairo_t* cr) {
    // Half the 368-pixel width: radius 176 leaves 8 pixels at the sides and top, and 16 at the
    // bottom of the 376-pixel canvas for the shadow.
    double c = 184;
    auto outer = [=](cairo_t* k) { circlePath(k, c, c, kMedallionR); };
    dropShadow(cr, outer, 6, 6, 0.4);
    fillShape(cr, outer, palette::kDarkText);
    auto ring = [=](cairo_t* k) { circlePath(k, c, c, kMedallionR - 8); };
    fillShape(cr, ring,
              linearGradient(0, c - kMedallionR, 0, c + kMedallionR,
                             {{0, rgb(255, 226, 90)}, {1, rgb(214, 128, 0)}}));
    auto face = [=](cairo_t* k) { circlePath(k, c, c, kMedallionR - 24); };
    fillShape(
        cr, face,
        radialGradient(c - 40, c - 60, 10, c, c, kMedallionR,
                       {{0, rgb(255, 222, 80)}, {0.7, palette::kHoney}, {1, rgb(230, 150, 0)}}));
    // A faint honeycomb pressed into the face.
    withClip(cr, face, [&] {
        for (int row = -4; row <= 4; ++row) {
            for (int col = -4; col <= 4; ++col) {
                // Odd rows shift by half a column. The test is != 0 because -3 % 2 is -1 in C++.
                double x = c + col * 60 + (row % 2 != 0 ? 30 : 0);
                double y = c + row * 52;
                hexPath(cr, x, y, 31, 6);
            }
        }
        setSource(cr, rgb(255, 240, 170), 0.22);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    });
    paintInnerShadow(cr, face, 8, rgb(120, 60, 0), 0.55, 0, 8);
}

void drawRewardDisc(cairo_t* cr) {
    drawCoin(cr, 64, 64, 58, false);
}

void drawBigCoin(cairo_t* cr) {
    paintSoft(
        cr, [](cairo_t* c) { ellipsePath(c, 130, 252, 92, 16); }, 8, rgb(40, 20, 0), 0.45);
    drawCoin(cr, 130, 126, 112, true);
}

// The earned coin pops out of a burst, spins once and settles.
void drawEarnCoin(cairo_t* cr, int i) {
    double t = i / 11.0;
    // The last frame is pinned to exactly 1, whatever the spring gives there; the floor keeps the
    // radius at 9.6 or more.
    double scale = i == 11 ? 1.0 : std::max(0.15, springIn(t, 8.0, 5.0));
    // A full cosine cycle runs 1, -1, 1, so the coin passes edge-on twice and ends face-on.
    double turn = std::cos(easeInOut(phase(t, 0.15, 0.8)) * 2 * kPi);
    double burst = phase(t, 0.0, 0.6);
    if (burst > 0 && burst < 1) {
        for (int k = 0; k < 8; ++k) {
            double a = 2 * kPi * k / 8 + 0.3;
            double d = 40 + burst * 60;
            sparkle(cr, 100 + std::cos(a) * d, 100 + std::sin(a) * d, 26 * (1 - burst) + 6,
                    1 - burst, k % 2 != 0 ? palette::kWhite : rgb(255, 230, 120));
        }
    }
    drawCoin(cr, 100, 100, 64 * scale, true, turn);
}

}  // namespace

void addCoinFrames(FrameCatalog& catalog) {
    catalog.add("coin_bg.png", 368, 376, drawCounter);
    catalog.add("hex_reward.png", 128, 128, drawRewardDisc);
    catalog.add("bee_coin_with_shadow.png", 260, 276, drawBigCoin);
    catalog.add("bee_coin_shine.png", 420, 420,
                [](cairo_t* cr) { drawShineStreak(cr, 210, 210, 440, 60); });
    // The count must stay in step with drawEarnCoin, which divides by 11 and treats frame 11 as
    // the last.
    catalog.addSequence("earn_coins", 12, 200, 200, drawEarnCoin);
}

}  // namespace artgen
