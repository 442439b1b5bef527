#include "../FrameCatalog.h"
#include "CoinDrawing.h"
#include "Look.h"
#include "Motion.h"

namespace artgen {

namespace {

// The hint button: a golden hex with a light bulb. The game puts the cost badge at
// (60, 150) points on it, the middle of its top edge, and clips the shine to a
// 1.3x hex, so the button is 120 x 150 points with the hex just inside.
constexpr int kHintWidth = 240;
constexpr int kHintHeight = 300;
constexpr double kHintCx = 120;
constexpr double kHintCy = 156;
constexpr int kHintFrames = 18;

struct ButtonPose {
    double dy = 0;  // vertical shift
    double scaleX = 1;
    double scaleY = 1;
    double angle = 0;  // radians
    double glow = 0;   // 0..1 extra light around the bulb
};

void drawBulb(cairo_t* cr, double cx, double cy, double glow) {
    if (glow > 0) {
        paintSoft(
            cr, [=](cairo_t* c) { circlePath(c, cx, cy - 8, 46); }, 14, rgb(255, 255, 210), glow);
        for (int i = 0; i < 8; ++i) {
            double a = radians(-90 + 45 * i);
            if (i == 4) {
                continue;
            }
            cairo_move_to(cr, cx + std::cos(a) * 50, cy - 8 + std::sin(a) * 50);
            cairo_line_to(cr, cx + std::cos(a) * (58 + 8 * glow),
                          cy - 8 + std::sin(a) * (58 + 8 * glow));
        }
        setSource(cr, palette::kWhite, glow);
        cairo_set_line_width(cr, 7);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    auto glass = [=](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, cx, cy - 12, 34, radians(140), radians(40));
        cairo_curve_to(c, cx + 22, cy + 14, cx + 14, cy + 18, cx + 14, cy + 28);
        cairo_line_to(c, cx - 14, cy + 28);
        cairo_curve_to(c, cx - 14, cy + 18, cx - 22, cy + 14, cx - 26, cy + 10);
        cairo_close_path(c);
    };
    fillShape(cr, glass,
              radialGradient(cx - 10, cy - 24, 4, cx, cy - 8, 44,
                             {{0, palette::kWhite}, {1, rgb(255, 240, 170)}}));
    strokeShape(cr, glass, 5, palette::kDarkText);
    // Filament.
    cairo_move_to(cr, cx - 9, cy + 22);
    cairo_line_to(cr, cx - 9, cy + 2);
    cairo_curve_to(cr, cx - 9, cy - 14, cx + 9, cy - 14, cx + 9, cy + 2);
    cairo_line_to(cr, cx + 9, cy + 22);
    setSource(cr, rgb(235, 148, 0));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    auto base = [=](cairo_t* c) { roundedRectPath(c, cx - 16, cy + 28, 32, 22, 6); };
    fillShape(cr, base, rgb(120, 96, 80));
    strokeShape(cr, base, 5, palette::kDarkText);
    cairo_move_to(cr, cx - 14, cy + 39);
    cairo_line_to(cr, cx + 14, cy + 39);
    setSource(cr, palette::kDarkText);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    ellipsePath(cr, cx - 14, cy - 26, 7, 10);
    setSource(cr, palette::kWhite, 0.9);
    cairo_fill(cr);
}

void drawHintButton(cairo_t* cr, const ButtonPose& pose) {
    cairo_save(cr);
    // Squash and stretch about the bottom vertex, so the button stands on its base.
    double baseY = kHintCy + 120;
    cairo_translate(cr, kHintCx, baseY + pose.dy);
    cairo_rotate(cr, pose.angle);
    cairo_scale(cr, pose.scaleX, pose.scaleY);
    cairo_translate(cr, -kHintCx, -baseY);
    auto outer = [](cairo_t* c) { hexPath(c, kHintCx, kHintCy, 120, 22); };
    dropShadow(cr, outer, 5, 6, 0.4);
    fillShape(cr, outer, palette::kDarkText);
    glossyHex(cr, kHintCx, kHintCy - 2, 110, 20, rgb(255, 196, 20));
    auto rim = [](cairo_t* c) { hexPath(c, kHintCx, kHintCy - 2, 110, 20); };
    strokeShape(cr, rim, 5, rgb(255, 236, 150), 0.8);
    drawBulb(cr, kHintCx, kHintCy + 2, pose.glow);
    cairo_restore(cr);
}

// The use bounce: crouch, jump with a stretch, land with a squash and settle; the bulb
// lights up at the top of the jump.
ButtonPose bouncePose(int i) {
    double t = i / static_cast<double>(kHintFrames - 1);
    ButtonPose p;
    if (t < 0.15) {
        double k = easeInOut(phase(t, 0, 0.15));
        p.scaleX = 1 + 0.08 * k;
        p.scaleY = 1 - 0.1 * k;
    } else if (t < 0.55) {
        double k = phase(t, 0.15, 0.55);
        double arc = std::sin(k * kPi);
        p.dy = -16 * arc;
        p.scaleX = 0.95 + 0.05 * (1 - arc);
        p.scaleY = 1.06 - 0.06 * (1 - arc);
        p.glow = std::sin(k * kPi);
    } else if (t < 0.72) {
        double k = std::sin(phase(t, 0.55, 0.72) * kPi);
        p.scaleX = 1 + 0.07 * k;
        p.scaleY = 1 - 0.08 * k;
        p.glow = 0.4 * (1 - phase(t, 0.55, 0.72));
    } else {
        double k = std::sin(phase(t, 0.72, 1) * 2 * kPi) * (1 - phase(t, 0.72, 1));
        p.scaleY = 1 + 0.03 * k;
        p.scaleX = 1 - 0.02 * k;
    }
    return p;
}

// The idle shake: a quick damped wobble that calls for attention.
ButtonPose shakePose(int i) {
    double t = i / static_cast<double>(kHintFrames - 1);
    ButtonPose p;
    double decay = 1 - easeInOut(t);
    p.angle = radians(7) * std::sin(t * 5 * kPi) * decay;
    p.scaleX = p.scaleY = 1 + 0.03 * std::sin(t * kPi);
    p.glow = 0.5 * std::sin(t * kPi);
    return p;
}

void drawBadge(cairo_t* cr) {
    auto disc = [](cairo_t* c) { circlePath(c, 52, 52, 44); };
    dropShadow(cr, disc, 3, 3, 0.4);
    fillShape(cr, disc, palette::kWhite);
    auto face = [](cairo_t* c) { circlePath(c, 52, 52, 38); };
    glossyBody(cr, face, 14, 90, rgb(240, 110, 20), 4);
}

}  // namespace

void addHintFrames(FrameCatalog& catalog) {
    catalog.addSequence(
        "hint_bounce", kHintFrames, kHintWidth, kHintHeight,
        [](cairo_t* cr, int i) { drawHintButton(cr, i == 0 ? ButtonPose{} : bouncePose(i)); });
    catalog.addSequence("hint_shake", kHintFrames, kHintWidth, kHintHeight,
                        [](cairo_t* cr, int i) { drawHintButton(cr, shakePose(i)); });
    catalog.add("hint_shine.png", 300, 300,
                [](cairo_t* cr) { drawShineStreak(cr, 150, 150, 330, 46); });
    catalog.add("hint_badge.png", 104, 104, drawBadge);
}

}  // namespace artgen
