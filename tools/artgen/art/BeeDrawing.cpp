/*
 * Draws the bee from cairo paths, gradients and strokes, back to front. drawBee sets up one
 * transform from position, scale and pose, and the helpers then work in the bee's own units, with
 * y pointing down. Painting order does the layering: back wings, stinger and legs, abdomen, head,
 * front wings. Each pose value reaches its part as a plain factor or offset, so a zero pose leaves
 * the parts at their base coordinates.
 */
#include "BeeDrawing.h"

#include <algorithm>

#include "Look.h"

namespace artgen {

namespace {

constexpr Rgb kInk = rgb(68, 22, 0);
constexpr Rgb kStripe = rgb(74, 28, 4);
constexpr Rgb kFur = rgb(255, 206, 20);
constexpr double kInkWidth = 4.0;

void inked(cairo_t* cr, const PathFn& shape, cairo_pattern_t* fill) {
    fillShape(cr, shape, fill);
    strokeShape(cr, shape, kInkWidth, kInk);
}

// One wing: a rounded leaf hinged at (hx, hy), `angle` radians from pointing straight up.
void wingPath(cairo_t* cr, double hx, double hy, double angle, double length, double width) {
    // Cairo transforms points as they are added, so the finished path keeps its rotation after the
    // restore, while the caller strokes it with the original transform.
    cairo_save(cr);
    cairo_translate(cr, hx, hy);
    cairo_rotate(cr, angle);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, 0);
    // Two mirrored curves run from the hinge to the tip at (0, -length) and back.
    cairo_curve_to(cr, -width, -length * 0.25, -width * 0.9, -length * 0.95, 0, -length);
    cairo_curve_to(cr, width * 0.9, -length * 0.95, width, -length * 0.25, 0, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void drawWing(cairo_t* cr, double hx, double hy, double angle, double length, double width,
              double alpha) {
    auto wing = [=](cairo_t* c) { wingPath(c, hx, hy, angle, length, width); };
    // Every layer's opacity is multiplied by `alpha`, so a ghost copy fades as a whole, outline
    // and glint included.
    fillShape(cr, wing, rgb(235, 250, 255), 0.62 * alpha);
    strokeShape(cr, wing, 3, rgb(120, 160, 190), 0.9 * alpha);
    // A vein and a glint make it read as glassy.
    cairo_save(cr);
    cairo_translate(cr, hx, hy);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, -length * 0.1);
    cairo_curve_to(cr, -width * 0.2, -length * 0.4, -width * 0.1, -length * 0.7, 0, -length * 0.85);
    setSource(cr, rgb(150, 190, 215), 0.7 * alpha);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    ellipsePath(cr, width * 0.3, -length * 0.7, width * 0.18, length * 0.12);
    setSource(cr, palette::kWhite, 0.8 * alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The wing angle for a beat value: raised up and back at 0, swept back level at 1.
double wingAngle(double beat, bool back) {
    double rest = back ? radians(-38) : radians(-10);
    double down = back ? radians(-100) : radians(-84);
    // Linear and not clamped. For the front wing, beat 0.5 gives -47 degrees, and a ghost at beat
    // -0.35 swings past the rest angle to about +16.
    return rest + (down - rest) * beat;
}

void drawWings(cairo_t* cr, const BeePose& pose, bool back) {
    double hx = back ? -14 : -2;
    double hy = -34;
    double length = back ? 62 : 74;
    double width = back ? 24 : 28;
    // Fast beats leave faint copies either side of the wing.
    for (double ghost : {-0.35, 0.35}) {
        if (pose.wingGhosts > 0) {
            // Ghosts go down before the solid wing, which covers them where they overlap. Wing
            // 0.35 with wingGhosts 0.4 puts them at beats 0 and 0.7 with an alpha of 0.12.
            drawWing(cr, hx, hy, wingAngle(pose.wing + ghost, back), length, width,
                     0.3 * pose.wingGhosts);
        }
    }
    drawWing(cr, hx, hy, wingAngle(pose.wing, back), length, width, 1.0);
}

void drawAntenna(cairo_t* cr, double bx, double by, double tx, double ty, double bend) {
    cairo_move_to(cr, bx, by);
    // The base stays fixed while `bend` pushes both control points sideways; the caller moves the
    // tip to match.
    cairo_curve_to(cr, bx + 2 + bend * 8, by - 18, tx - 10 + bend * 10, ty + 6, tx, ty);
    setSource(cr, kInk);
    cairo_set_line_width(cr, 4.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    circlePath(cr, tx, ty, 7);
    setSource(cr, kInk);
    cairo_fill(cr);
    circlePath(cr, tx - 2, ty - 2.5, 2.4);
    setSource(cr, palette::kWhite, 0.8);
    cairo_fill(cr);
}

void drawEye(cairo_t* cr, double cx, double cy, double rx, double ry, bool happy) {
    if (happy) {
        cairo_new_path(cr);
        // With y down, going from -20 to -160 degrees in the negative direction passes over the
        // top, so the closed eye is an upward arch. The early return skips the white, pupil and
        // glint.
        cairo_arc_negative(cr, cx, cy + ry * 0.3, rx * 0.85, radians(-20), radians(-160));
        setSource(cr, kInk);
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        return;
    }
    auto eye = [=](cairo_t* c) { ellipsePath(c, cx, cy, rx, ry); };
    fillShape(cr, eye, palette::kWhite);
    strokeShape(cr, eye, 2.5, kInk);
    // The pupil sits right of and below the eye's centre, towards the side the bee faces.
    ellipsePath(cr, cx + rx * 0.25, cy + ry * 0.12, rx * 0.62, ry * 0.66);
    setSource(cr, rgb(40, 14, 0));
    cairo_fill(cr);
    circlePath(cr, cx + rx * 0.05, cy - ry * 0.22, rx * 0.28);
    setSource(cr, palette::kWhite);
    cairo_fill(cr);
}

}  // namespace

void drawBee(cairo_t* cr, double x, double y, double scale, const BeePose& pose) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_rotate(cr, pose.tilt);
    // The squash comes after the rotation, so it follows the tilted body's axes and not the
    // screen's. Squash 1 makes the bee 1.08 times as wide and 0.92 times as high.
    cairo_scale(cr, 1 + pose.squash * 0.08, 1 - pose.squash * 0.08);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

    drawWings(cr, pose, true);

    // Stinger and legs behind the body.
    auto stinger = [](cairo_t* c) { roundedPolygonPath(c, {{-56, -4}, {-76, 10}, {-54, 18}}, 3); };
    inked(cr, stinger, cairo_pattern_create_rgb(kInk.r, kInk.g, kInk.b));
    for (double lx : {-26.0, -6.0, 14.0}) {
        // The legs start at y 36, inside the abdomen, which is painted later and hides their upper
        // ends.
        cairo_move_to(cr, lx, 36);
        cairo_line_to(cr, lx - 4, 50);
        setSource(cr, kInk);
        cairo_set_line_width(cr, 6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }

    // Abdomen with its stripes.
    auto body = [](cairo_t* c) { ellipsePath(c, -14, 6, 50, 40); };
    fillShape(cr, body,
              radialGradient(-26, -12, 4, -14, 6, 58,
                             {{0, lighter(kFur, 0.45)}, {0.6, kFur}, {1, rgb(232, 150, 0)}}));
    // The stripes run from y -40 to 50, past the abdomen's -34 to 46, and the clip trims them to
    // its curve. The outline is stroked after the clip so that they cannot cover it.
    withClip(cr, body, [&] {
        for (double sx : {-38.0, -10.0}) {
            cairo_new_path(cr);
            cairo_move_to(cr, sx - 6, -40);
            cairo_curve_to(cr, sx + 6, -10, sx + 6, 20, sx - 4, 50);
            cairo_line_to(cr, sx + 12, 50);
            cairo_curve_to(cr, sx + 22, 20, sx + 22, -10, sx + 10, -40);
            cairo_close_path(cr);
            setSource(cr, kStripe);
            cairo_fill(cr);
        }
        ellipsePath(cr, -24, -16, 26, 12);
        setSource(cr, palette::kWhite, 0.35);
        cairo_fill(cr);
    });
    strokeShape(cr, body, kInkWidth, kInk);

    // Head.
    double hx = 38;
    double hy = -8;
    // The tip shifts by 6 units for a full bend: from x 42 at rest to 48 at 1 and 36 at -1.
    drawAntenna(cr, hx - 6, hy - 26, hx + 4 + pose.antennaBend * 6, hy - 60, pose.antennaBend);
    drawAntenna(cr, hx + 10, hy - 24, hx + 30 + pose.antennaBend * 6, hy - 52, pose.antennaBend);
    auto head = [=](cairo_t* c) { circlePath(c, hx, hy, 32); };
    fillShape(cr, head,
              radialGradient(hx - 10, hy - 14, 3, hx, hy, 36,
                             {{0, lighter(kFur, 0.5)}, {0.65, kFur}, {1, rgb(236, 160, 0)}}));
    strokeShape(cr, head, kInkWidth, kInk);
    drawEye(cr, hx + 2, hy - 6, 9, 12, pose.happyEyes);
    drawEye(cr, hx + 22, hy - 5, 7.5, 11, pose.happyEyes);
    // Cheek and smile.
    ellipsePath(cr, hx - 8, hy + 12, 7, 4.5);
    setSource(cr, rgb(255, 120, 90), 0.55);
    cairo_fill(cr);
    cairo_new_path(cr);
    // Angles grow clockwise with y down, so 20 to 150 degrees passes below the centre and gives a
    // smile.
    cairo_arc(cr, hx + 14, hy + 8, 9, radians(20), radians(150));
    setSource(cr, kInk);
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);

    // Last, so that the near wings lie over the body and head.
    drawWings(cr, pose, false);
    cairo_restore(cr);
}

}  // namespace artgen
