/*
 * Registers the button pictures with the catalog, each as a name, a size and a drawing callback.
 * Most are built from nested shapes: a dark outline first, then a slightly smaller coloured face,
 * so that the outline shows as a rim. Plain stretchable buttons share stretchedButton, while the
 * others have drawing code of their own with coordinates fixed to their frame size. A changed size
 * therefore needs the numbers in the matching callback changed too.
 */
#include "../FrameCatalog.h"
#include "Look.h"

namespace artgen {

namespace {

// Buttons stretched as nine-slice by the game's default, the middle third: their rounded
// corners stay within the outer thirds.
void stretchedButton(FrameCatalog& catalog, const std::string& name, int w, int h, double r,
                     Rgb face, double lip) {
    catalog.add(
        name, w, h,
        [=](cairo_t* cr) {
            // The callbacks capture by value, so they do not depend on this function's arguments
            // staying alive.
            auto outline = [=](cairo_t* c) { roundedRectPath(c, 2, 2, w - 4, h - 4, r); };
            fillShape(cr, outline, darker(face, 0.55));
            // The face leaves a rim of 4 pixels at the sides and 3 at top and bottom; its radius
            // is 4 less than the outline's so the corners stay nearly parallel.
            candyButton(cr, 6, 5, w - 12, h - 10, r - 4, face, lip);
        },
        Storage::Stretched);
}

void drawWatchAd(cairo_t* cr) {
    auto outline = [](cairo_t* c) { roundedRectPath(c, 2, 2, 636, 148, 70); };
    dropShadow(cr, outline, 4, 5, 0.4);
    fillShape(cr, outline, rgb(120, 50, 0));
    candyButton(cr, 7, 6, 626, 138, 64, rgb(255, 150, 20), 12);
}

void drawCloud(cairo_t* cr, double cx, double cy, double s) {
    // Every offset and radius is multiplied by `s`, so the cloud scales about (cx, cy).
    auto cloud = [=](cairo_t* c) {
        circlePath(c, cx - 22 * s, cy + 4 * s, 20 * s);
        circlePath(c, cx + 2 * s, cy - 10 * s, 27 * s);
        circlePath(c, cx + 26 * s, cy + 6 * s, 18 * s);
        roundedRectPath(c, cx - 42 * s, cy + 4 * s, 86 * s, 22 * s, 11 * s);
    };
    fillShape(cr, cloud, palette::kWhite);
    // Upload arrow.
    cairo_new_path(cr);
    cairo_move_to(cr, cx + 2 * s, cy + 20 * s);
    // The shaft ends 2 * s below the arrow's tip, where the head's stroke, 7 * s wide, covers its
    // end.
    cairo_line_to(cr, cx + 2 * s, cy - 8 * s);
    cairo_move_to(cr, cx - 10 * s, cy + 2 * s);
    cairo_line_to(cr, cx + 2 * s, cy - 10 * s);
    cairo_line_to(cr, cx + 14 * s, cy + 2 * s);
    setSource(cr, palette::kAmber);
    cairo_set_line_width(cr, 7 * s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A tab fixed to the right edge of the home screen; its two lines of text are the game's.
void drawSaveProgress(cairo_t* cr) {
    auto tab = [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, 620, 10);
        cairo_line_to(c, 70, 10);
        // The negative arc goes from the top of the circle to its left side, (70, 10) to (10, 70).
        // The right side stays square at x 620, the frame's full width, so the tab meets the edge
        // without a gap.
        cairo_arc_negative(c, 70, 70, 60, -kPi / 2, -kPi);
        cairo_line_to(c, 10, 160);
        cairo_arc_negative(c, 70, 160, 60, kPi, kPi / 2);
        cairo_line_to(c, 620, 220);
        cairo_close_path(c);
    };
    dropShadow(cr, tab, 6, 6, 0.4);
    fillShape(cr, tab, rgb(255, 226, 120));
    auto face = [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, 620, 18);
        cairo_line_to(c, 72, 18);
        // Inset by 8 at the left, top and bottom but not at the right, so no rim shows on the side
        // fixed to the edge. The face spans y 18 to 212, the same values glossyBody gets below.
        cairo_arc_negative(c, 72, 72, 54, -kPi / 2, -kPi);
        cairo_line_to(c, 18, 158);
        cairo_arc_negative(c, 72, 158, 54, kPi, kPi / 2);
        cairo_line_to(c, 620, 212);
        cairo_close_path(c);
    };
    glossyBody(cr, face, 18, 212, rgb(110, 40, 6), 6);
    drawCloud(cr, 100, 110, 1.0);
}

void drawConsentButton(cairo_t* cr, bool accept) {
    const double w = 560;
    const double h = 170;
    auto shape = [=](cairo_t* c) { roundedRectPath(c, 4, 4, w - 8, h - 12, 70); };
    if (accept) {
        dropShadow(cr, shape, 4, 5, 0.3);
        candyButton(cr, 4, 4, w - 8, h - 8, 70, palette::kLeafGreen, 12);
    } else {
        fillShape(cr, shape, rgb(236, 236, 236));
        strokeShape(cr, shape, 6, rgb(170, 170, 170));
    }
    Rgb ink = accept ? palette::kWhite : rgb(110, 110, 110);
    // The consent screen is in English only, so its two buttons carry their words.
    cairo_new_path(cr);
    // The words are centred 30 pixels right of the middle to leave room for the mark, which spans
    // x 88 to 142 at most.
    centredTextPath(cr, Face::Plain, 62, accept ? "Accept" : "Decline", w / 2 + 30, h / 2 - 6);
    setSource(cr, ink);
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 12);
    cairo_new_path(cr);
    // The tick is one bent line and the cross two separate ones; both sit around the text's centre
    // height of 79, and the single stroke below draws either.
    if (accept) {
        cairo_move_to(cr, 88, 80);
        cairo_line_to(cr, 108, 100);
        cairo_line_to(cr, 142, 60);
    } else {
        cairo_move_to(cr, 94, 58);
        cairo_line_to(cr, 134, 98);
        cairo_move_to(cr, 134, 58);
        cairo_line_to(cr, 94, 98);
    }
    cairo_stroke(cr);
}

}  // namespace

void addButtonFrames(FrameCatalog& catalog) {
    stretchedButton(catalog, "btn_1.png", 240, 168, 52, palette::kLeafGreen, 12);
    // The tightest fit for the nine-slice rule: the corner ends at 2 + 40 = 42, and a third of the
    // height is just over 42.6. A larger radius here would reach into the stretched middle.
    stretchedButton(catalog, "btn_2.png", 210, 128, 40, palette::kBerryRed, 10);
    stretchedButton(catalog, "btn_3.png", 300, 300, 92, palette::kLeafGreen, 22);
    stretchedButton(catalog, "btn_4.png", 240, 168, 52, rgb(66, 103, 178), 12);
    catalog.add("btn_watch_ad.png", 640, 156, drawWatchAd);
    catalog.add("btn_save_progress.png", 620, 236, drawSaveProgress);
    catalog.add("ok_btn.png", 300, 150, [](cairo_t* cr) {
        auto outline = [](cairo_t* c) { roundedRectPath(c, 2, 2, 296, 146, 60); };
        dropShadow(cr, outline, 4, 5, 0.35);
        fillShape(cr, outline, darker(palette::kLeafGreen, 0.55));
        candyButton(cr, 7, 6, 286, 136, 56, palette::kLeafGreen, 12);
    });
    catalog.add("decline.png", 560, 170, [](cairo_t* cr) { drawConsentButton(cr, false); });
    catalog.add("rounded_accept.png", 560, 170, [](cairo_t* cr) { drawConsentButton(cr, true); });
}

}  // namespace artgen
