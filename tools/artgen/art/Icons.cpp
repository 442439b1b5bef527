/*
 * Paints the flat interface icons: menu glyphs on a shared disc, a pointing arrow, a worried face,
 * a letter tile and the language screen's controls. Registration pairs each file name and canvas
 * size with a drawing callback, and the callbacks use fixed pixel positions on that canvas. Menu
 * glyphs go through one helper that paints the disc and sets white before the glyph runs, while
 * the other icons paint their own background. Layers go on from back to front.
 */
#include <functional>

#include "../FrameCatalog.h"
#include "Look.h"

namespace artgen {

namespace {

// These settings stay on the context until changed, so a glyph that strokes in two widths calls
// this again. The colour is left alone.
void roundCaps(cairo_t* cr, double width) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

// Slide-menu icons: a dark glossy disc with a white glyph drawn about (64, 62).
void menuIcon(FrameCatalog& catalog, const std::string& name, std::function<void(cairo_t*)> glyph) {
    // The glyph is captured by value, so the callback stays valid even if it runs after this
    // function has returned.
    catalog.add(name, 128, 128, [glyph](cairo_t* cr) {
        auto disc = [](cairo_t* c) { circlePath(c, 64, 64, 58); };
        dropShadow(cr, disc, 3, 4, 0.35);
        roundButton(cr, 64, 64, 58, rgb(110, 40, 6), 6);
        // Set after the disc is painted and right before the glyph: speaker and globe choose no
        // colour themselves and rely on this one.
        setSource(cr, palette::kWhite);
        glyph(cr);
    });
}

// Ends at x 68, which leaves the right side of the disc free for the sound waves or the cross. The
// fill also clears the path, so callers can start a new one at once.
void speaker(cairo_t* cr) {
    roundedPolygonPath(cr, {{34, 50}, {50, 50}, {68, 34}, {68, 90}, {50, 74}, {34, 74}}, 4);
    cairo_fill(cr);
}

void globe(cairo_t* cr) {
    roundCaps(cr, 6);
    circlePath(cr, 64, 62, 30);
    cairo_stroke(cr);
    ellipsePath(cr, 64, 62, 13, 30);
    cairo_stroke(cr);
    // The outer lines lie 16 pixels from the centre, where the circle of radius 30 is about 25
    // wide to each side. They run 24 to each side, so their round ends merge into the ring.
    cairo_move_to(cr, 34, 62);
    cairo_line_to(cr, 94, 62);
    cairo_move_to(cr, 40, 46);
    cairo_line_to(cr, 88, 46);
    cairo_move_to(cr, 40, 78);
    cairo_line_to(cr, 88, 78);
    cairo_stroke(cr);
}

void addMenuIcons(FrameCatalog& catalog) {
    menuIcon(catalog, "menu_more_apps.png", [](cairo_t* cr) {
        // Two cells sit over three, shifted by half the 28-pixel spacing. The extra 2 in y puts
        // the rows at 50 and 74, evenly about the glyph centre at 62.
        for (Point p :
             {Point{50, 48}, Point{78, 48}, Point{36, 72}, Point{64, 72}, Point{92, 72}}) {
            hexPath(cr, p.x, p.y + 2, 14, 3);
        }
        cairo_fill(cr);
    });
    menuIcon(catalog, "menu_sound_on.png", [](cairo_t* cr) {
        speaker(cr);
        roundCaps(cr, 6);
        cairo_arc(cr, 66, 62, 18, radians(-45), radians(45));
        // Without a new sub-path cairo would join the end of the first arc to the start of the
        // second with a straight line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 66, 62, 30, radians(-45), radians(45));
        cairo_stroke(cr);
    });
    menuIcon(catalog, "menu_sound_off.png", [](cairo_t* cr) {
        speaker(cr);
        roundCaps(cr, 7);
        cairo_move_to(cr, 78, 50);
        cairo_line_to(cr, 98, 74);
        cairo_move_to(cr, 98, 50);
        cairo_line_to(cr, 78, 74);
        cairo_stroke(cr);
    });
    menuIcon(catalog, "menu_my_data.png", [](cairo_t* cr) {
        // A page of data with a folded corner.
        roundedPolygonPath(cr, {{42, 30}, {74, 30}, {88, 44}, {88, 96}, {42, 96}}, 5);
        cairo_fill(cr);
        // The same brown as the disc's base colour, so the lines look cut out of the white page.
        // Keep it in step with menuIcon.
        setSource(cr, rgb(110, 40, 6));
        roundCaps(cr, 5);
        for (double y : {56.0, 68.0, 80.0}) {
            cairo_move_to(cr, 52, y);
            cairo_line_to(cr, 78, y);
        }
        cairo_stroke(cr);
    });
    menuIcon(catalog, "menu_rate.png", [](cairo_t* cr) {
        roundedPolygonPath(cr, starPoints(64, 66, 34, 15, 5), 4);
        cairo_fill(cr);
    });
    menuIcon(catalog, "menu_help.png", [](cairo_t* cr) {
        centredTextPath(cr, Face::Numbers, 70, "?", 64, 62);
        cairo_fill(cr);
    });
    menuIcon(catalog, "menu_share.png", [](cairo_t* cr) {
        roundCaps(cr, 6);
        cairo_move_to(cr, 84, 40);
        cairo_line_to(cr, 44, 62);
        cairo_line_to(cr, 84, 84);
        // Stroking clears the path, so the fill below covers just the three dots, which hide the
        // corner and the ends of the line.
        cairo_stroke(cr);
        for (Point p : {Point{84, 40}, Point{44, 62}, Point{84, 84}}) {
            circlePath(cr, p.x, p.y, 11);
        }
        cairo_fill(cr);
    });
    menuIcon(catalog, "menu_save_progress.png", [](cairo_t* cr) {
        circlePath(cr, 48, 70, 14);
        circlePath(cr, 66, 56, 19);
        circlePath(cr, 84, 70, 13);
        // The bar's bottom is at y 84, level with the left circle's (70 + 14), which gives the
        // cloud a flat base.
        roundedRectPath(cr, 34, 68, 62, 16, 8);
        cairo_fill(cr);
        setSource(cr, rgb(110, 40, 6));
        roundCaps(cr, 6);
        cairo_move_to(cr, 66, 80);
        // The shaft stops one pixel short of the arrow tip at y 57, so its round cap stays beneath
        // the head's rounded corner.
        cairo_line_to(cr, 66, 58);
        cairo_move_to(cr, 57, 66);
        cairo_line_to(cr, 66, 57);
        cairo_line_to(cr, 75, 66);
        cairo_stroke(cr);
    });
    menuIcon(catalog, "menu_logout_of_fb.png", [](cairo_t* cr) {
        // A door with an arrow leaving it.
        roundCaps(cr, 6);
        cairo_move_to(cr, 62, 36);
        cairo_line_to(cr, 40, 36);
        cairo_line_to(cr, 40, 90);
        cairo_line_to(cr, 62, 90);
        cairo_stroke(cr);
        cairo_move_to(cr, 54, 63);
        cairo_line_to(cr, 92, 63);
        cairo_move_to(cr, 80, 50);
        cairo_line_to(cr, 93, 63);
        cairo_line_to(cr, 80, 76);
        cairo_stroke(cr);
    });
    menuIcon(catalog, "lang_select.png", globe);
    // Does not use menuIcon: the canvas is smaller and the disc is flat and dark. The glyph is a
    // chevron pointing right.
    catalog.add("menu_close.png", 100, 100, [](cairo_t* cr) {
        auto disc = [](cairo_t* c) { circlePath(c, 50, 50, 42); };
        fillShape(cr, disc, palette::kDarkText);
        setSource(cr, palette::kHoneyBright);
        roundCaps(cr, 10);
        cairo_move_to(cr, 42, 30);
        cairo_line_to(cr, 62, 50);
        cairo_line_to(cr, 42, 70);
        cairo_stroke(cr);
    });
}

void drawArrow(cairo_t* cr) {
    // Points down; the game anchors it at the middle of its bottom edge, the tip.
    auto arrow = [](cairo_t* c) {
        roundedPolygonPath(
            c, {{50, 8}, {110, 8}, {110, 118}, {150, 118}, {80, 222}, {10, 118}, {50, 118}}, 10);
    };
    dropShadow(cr, arrow, 4, 4, 0.4);
    fillShape(cr, arrow, palette::kDarkText);
    // The same arrow moved inwards to leave a dark border. Straight edges move by 8 pixels; the
    // tip moves up by 16, which is about 9 measured across the slanted sides.
    auto inner = [](cairo_t* c) {
        roundedPolygonPath(
            c, {{58, 16}, {102, 16}, {102, 126}, {134, 126}, {80, 206}, {26, 126}, {58, 126}}, 7);
    };
    glossyBody(cr, inner, 16, 206, palette::kHoneyBright, 5);
}

void drawWorriedFace(cairo_t* cr) {
    // Features are placed relative to this centre. Radius 180 leaves 20 pixels at the sides and 30
    // at the bottom of the 400 x 410 canvas, the extra being room for the shadow.
    const double c = 200;
    auto face = [=](cairo_t* k) { circlePath(k, c, c, 180); };
    dropShadow(cr, face, 8, 10, 0.35);
    fillShape(
        cr, face,
        radialGradient(c - 60, c - 80, 20, c, c, 200,
                       {{0, rgb(255, 236, 120)}, {0.7, rgb(255, 204, 40)}, {1, rgb(240, 150, 0)}}));
    strokeShape(cr, face, 8, rgb(190, 110, 0));
    ellipsePath(cr, c - 70, c - 128, 50, 22);
    setSource(cr, palette::kWhite, 0.45);
    cairo_fill(cr);
    setSource(cr, palette::kDarkText);
    roundCaps(cr, 12);
    // Brows raised towards the middle.
    cairo_move_to(cr, c - 110, c - 70);
    cairo_curve_to(cr, c - 90, c - 100, c - 60, c - 110, c - 36, c - 118);
    cairo_move_to(cr, c + 110, c - 70);
    cairo_curve_to(cr, c + 90, c - 100, c + 60, c - 110, c + 36, c - 118);
    cairo_stroke(cr);
    for (double ex : {c - 68, c + 68}) {
        ellipsePath(cr, ex, c - 24, 22, 32);
        setSource(cr, palette::kDarkText);
        cairo_fill(cr);
        // The glint sits to the left in both eyes instead of being mirrored, so the light seems to
        // come from one side.
        circlePath(cr, ex - 7, c - 36, 8);
        setSource(cr, palette::kWhite);
        cairo_fill(cr);
    }
    // A small open frown.
    cairo_new_path(cr);
    cairo_move_to(cr, c - 60, c + 100);
    // The two curves share their end points and form a crescent. At the middle they reach c + 67
    // and c + 88, so the mouth is 21 pixels thick there and narrows to nothing at the corners.
    cairo_curve_to(cr, c - 30, c + 56, c + 30, c + 56, c + 60, c + 100);
    cairo_curve_to(cr, c + 30, c + 84, c - 30, c + 84, c - 60, c + 100);
    cairo_close_path(cr);
    setSource(cr, palette::kDarkText);
    cairo_fill(cr);
}

void drawSocialIcon(cairo_t* cr) {
    auto tile = [](cairo_t* c) { roundedRectPath(c, 20, 14, 300, 300, 70); };
    dropShadow(cr, tile, 8, 10, 0.35);
    glossyBody(cr, tile, 14, 314, rgb(66, 103, 178), 8);
    // Drops any path left from the tile, so the fill below paints the letter alone.
    cairo_new_path(cr);
    // The tile's centre is (170, 164); the letter is aimed 16 pixels to the right of it and 16
    // below.
    centredTextPath(cr, Face::Numbers, 250, "f", 186, 180);
    setSource(cr, palette::kWhite);
    cairo_fill(cr);
}

// Language screen, on white.
void drawLangReset(cairo_t* cr) {
    candyButton(cr, 4, 4, 452, 108, 50, rgb(150, 150, 150), 10);
    setSource(cr, palette::kWhite);
    roundCaps(cr, 8);
    // Sweeps 300 degrees clockwise and leaves a 60-degree gap centred on the top. The triangle
    // below sits at the arc's starting end, near (69, 35), and makes it an arrow.
    cairo_arc(cr, 58, 54, 22, radians(-60), radians(240));
    cairo_stroke(cr);
    roundedPolygonPath(cr, {{62, 20}, {86, 34}, {62, 46}}, 3);
    cairo_fill(cr);
}

void drawLangClose(cairo_t* cr) {
    auto disc = [](cairo_t* c) { circlePath(c, 60, 60, 52); };
    fillShape(cr, disc, rgb(226, 226, 226));
    setSource(cr, rgb(90, 90, 90));
    roundCaps(cr, 10);
    cairo_move_to(cr, 42, 42);
    cairo_line_to(cr, 78, 78);
    cairo_move_to(cr, 78, 42);
    cairo_line_to(cr, 42, 78);
    cairo_stroke(cr);
}

void drawLangChoice(cairo_t* cr, bool selected) {
    const double w = 1040;
    const double h = 168;
    if (selected) {
        dropShadow(
            cr, [=](cairo_t* c) { roundedRectPath(c, 6, 6, w - 12, h - 16, 76); }, 5, 6, 0.3);
        candyButton(cr, 6, 6, w - 12, h - 12, 76, rgb(250, 170, 10), 10);
    } else {
        auto pill = [=](cairo_t* c) { roundedRectPath(c, 6, 6, w - 12, h - 16, 76); };
        fillShape(cr, pill, rgb(246, 246, 246));
        strokeShape(cr, pill, 5, rgb(205, 205, 205));
    }
    // Both states put the mark at (950, 80), so it does not jump when one picture replaces the
    // other.
    auto mark = [=](cairo_t* c) { circlePath(c, w - 90, h / 2 - 4, 38); };
    if (selected) {
        fillShape(cr, mark, palette::kWhite);
        setSource(cr, rgb(250, 150, 0));
        roundCaps(cr, 10);
        cairo_move_to(cr, w - 108, h / 2 - 4);
        cairo_line_to(cr, w - 94, h / 2 + 10);
        cairo_line_to(cr, w - 70, h / 2 - 18);
        cairo_stroke(cr);
    } else {
        strokeShape(cr, mark, 6, rgb(190, 190, 190));
    }
}

}  // namespace

void addIconFrames(FrameCatalog& catalog) {
    addMenuIcons(catalog);
    catalog.add("arrow.png", 160, 232, drawArrow);
    catalog.add("emoji_1f61f.png", 400, 410, drawWorriedFace);
    catalog.add("fb_icon.png", 340, 340, drawSocialIcon);
    catalog.add("lang_reset.png", 460, 120, drawLangReset);
    catalog.add("lang_close.png", 120, 120, drawLangClose);
    // Both states share one canvas size, which must match w and h in drawLangChoice.
    catalog.add("lang_selected.png", 1040, 168, [](cairo_t* cr) { drawLangChoice(cr, true); });
    catalog.add("lang_unselected.png", 1040, 168, [](cairo_t* cr) { drawLangChoice(cr, false); });
}

}  // namespace artgen
