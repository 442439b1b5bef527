#include "../FrameCatalog.h"
#include "BeeDrawing.h"
#include "Look.h"
#include "Motion.h"

namespace artgen {

namespace {

// The counter's bee: it sits in the upper part of the coin, above the balance.
constexpr int kBeeFrameWidth = 240;
constexpr int kBeeFrameHeight = 270;
constexpr double kBeeX = 120;
constexpr double kBeeY = 132;
constexpr double kBeeScale = 0.95;

constexpr int kFlutterFrames = 40;
constexpr int kWiggleFrames = 28;

// Flutter: the wings start beating, the bee lifts off, hovers with a bob and lands
// again; the last frame is the rest pose.
void drawFlutter(cairo_t* cr, int i) {
    double t = i / static_cast<double>(kFlutterFrames - 1);
    double lift = easeOutCubic(phase(t, 0, 0.2)) * (1 - easeInOut(phase(t, 0.75, 1)));
    double bob = std::sin(t * 4 * kPi) * 3 * lift;
    BeePose pose;
    // A full beat every four frames: down, up, down, up.
    double beat = 0.5 - 0.5 * std::cos(i * kPi / 2);
    pose.wing = i == kFlutterFrames - 1 ? 0 : beat * (0.4 + 0.6 * lift);
    pose.wingGhosts = lift;
    pose.tilt = radians(-6) * lift;
    pose.antennaBend = -0.6 * lift + 0.3 * std::sin(i * 0.9) * lift;
    pose.happyEyes = lift > 0.5;
    drawBee(cr, kBeeX, kBeeY - 14 * lift + bob, kBeeScale, pose);
}

// Wiggle: a damped rock from side to side with a little squash, antennae swinging behind.
void drawWiggle(cairo_t* cr, int i) {
    double t = i / static_cast<double>(kWiggleFrames - 1);
    double decay = 1 - t;
    double swing = std::sin(t * 6 * kPi) * decay;
    BeePose pose;
    pose.tilt = radians(12) * swing;
    pose.squash = 0.5 * std::sin(t * 12 * kPi) * decay;
    pose.antennaBend = -std::sin(t * 6 * kPi - 0.8) * decay;
    pose.wing = 0.3 * std::max(0.0, std::sin(t * 8 * kPi)) * decay;
    drawBee(cr, kBeeX, kBeeY, kBeeScale, pose);
}

void drawRewardBee(cairo_t* cr) {
    drawBee(cr, 60, 80, 0.62, BeePose{});
}

// The big home-screen bee flies in from the top left with a looping trail behind it.
void drawHomeBee(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, -20, 200);
    cairo_curve_to(cr, 260, 120, 420, 380, 260, 470);
    cairo_curve_to(cr, 120, 550, 140, 300, 360, 380);
    cairo_curve_to(cr, 480, 420, 520, 560, 560, 640);
    double dashes[] = {26, 22};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_set_line_width(cr, 12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setSource(cr, palette::kWhite, 0.75);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    paintSoft(
        cr, [](cairo_t* c) { ellipsePath(c, 640, 1090, 260, 40); }, 18, rgb(90, 50, 0), 0.25);
    BeePose pose;
    pose.wing = 0.35;
    pose.wingGhosts = 0.4;
    pose.tilt = radians(12);
    pose.antennaBend = -0.4;
    drawBee(cr, 640, 760, 4.6, pose);
    sparkle(cr, 300, 300, 60, 0.9);
    sparkle(cr, 930, 420, 44, 0.8);
    sparkle(cr, 220, 620, 34, 0.7);
}

}  // namespace

void addBeeFrames(FrameCatalog& catalog) {
    catalog.addSequence("bee_flutter", kFlutterFrames, kBeeFrameWidth, kBeeFrameHeight,
                        drawFlutter);
    catalog.addSequence("bee_wiggle", kWiggleFrames, kBeeFrameWidth, kBeeFrameHeight, drawWiggle);
    catalog.add("reward_bee.png", 124, 150, drawRewardBee);
    catalog.add("bee_home.png", 1040, 1200, drawHomeBee, Storage::Stretched);
}

}  // namespace artgen
