/*
 * Hosts one HTML page: litehtml parses it and lays it out, calling back into this object for
 * fonts, sizes and drawing, which is done with Cairo. load() must succeed first, then layout(),
 * before sizes, link tests or painting, since these work on the document. Pictures are not fetched
 * here: callbacks collect their resolved addresses, the caller hands the pixels to setImage(), and
 * the next layout can use their sizes. While painting, the Cairo context travels through litehtml
 * as an opaque handle, and the drawing callbacks apply the current clips to it.
 */
#include "engine/backend/web/LitehtmlPage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/backend/web/CairoDrawing.h"
#include "engine/backend/web/WebFont.h"
#include "engine/render/Image.h"

#include <litehtml/url.h>

namespace engine {
namespace {

constexpr int kDefaultFontSizePx = 16;

}  // namespace

// The parameter has been moved from by the time baseUrl_ is set, so that copies the member; url_
// has to be declared before it.
LitehtmlPage::LitehtmlPage(std::shared_ptr<litehtml::context> context, std::string url)
    : context_(std::move(context)), url_(std::move(url)), baseUrl_(url_) {}

LitehtmlPage::~LitehtmlPage() {
    // The document deletes its fonts through this container: it goes first.
    document_.reset();
}

// The document keeps a pointer to this object as its container, so the page must stay at its
// address while the document lives. The text is passed as a C string and ends at its first zero
// byte.
bool LitehtmlPage::load(const std::string& html) {
    document_ = litehtml::document::createFromUTF8(html.c_str(), this, context_.get());
    return document_ != nullptr;
}

// The viewport is stored first because media_changed() asks for it through get_media_features(),
// and the styles it selects must be in place before render(). Sizes below 1 count as 1.
void LitehtmlPage::layout(int width, int height) {
    viewportWidth_ = std::max(1, width);
    viewportHeight_ = std::max(1, height);
    document_->media_changed();
    document_->render(viewportWidth_);
}

// A page narrower than the viewport still fills it; a wider one reports its own width.
int LitehtmlPage::contentWidth() const {
    return std::max(viewportWidth_, document_->width());
}

int LitehtmlPage::contentHeight() const {
    return document_->height();
}

std::string LitehtmlPage::linkAt(int x, int y) const {
    litehtml::element::ptr element = document_->root()->get_element_by_point(x, y, x, y);
    // The element hit is often something inside the link, such as bold text, so the search climbs
    // through its parents to the nearest "a" with an href. An empty string means no link.
    for (; element; element = element->parent()) {
        const char* tag = element->get_tagName();
        const char* href = element->get_attr("href");
        if (tag != nullptr && std::strcmp(tag, "a") == 0 && href != nullptr) {
            return resolve(href, nullptr);
        }
    }
    return {};
}

// Draws the part of the page starting at `top`, in CSS pixels, into the whole target at `scale`
// target pixels per CSS pixel. The drawing goes to a temporary surface, since Cairo needs its own
// pixel format.
void LitehtmlPage::paint(Image& target, float top, float scale, bool transparent) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, target.getWidth(), target.getHeight());
    cairo_t* cr = cairo_create(surface);
    // A new surface starts out fully transparent, so only an opaque page needs a ground, and it is
    // white.
    if (!transparent) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }
    cairo_scale(cr, scale, scale);
    // Whole pixels to litehtml, the rest as a shift.
    const float whole = std::floor(top);
    // With a top of 10.25 the page is drawn at -10 and the context moved up by 0.25. This comes
    // after the scale, so the shift is in CSS pixels too.
    cairo_translate(cr, 0, -(top - whole));
    const litehtml::position clip(0, 0, int(std::ceil(float(target.getWidth()) / scale)),
                                  int(std::ceil(float(target.getHeight()) / scale)) + 1);
    // Clips belong to one drawing pass; any left from an earlier one would cut this one.
    clips_.clear();
    document_->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, -int(whole), &clip);
    cairo_destroy(cr);
    copySurfaceTo(surface, target);
    cairo_surface_destroy(surface);
}

std::vector<std::string> LitehtmlPage::imageURLs() const {
    return imageOrder_;
}

// The url must be the resolved form that imageURLs() lists, since lookups use it as the key. A new
// picture replaces the old one, an empty one changes nothing, and a changed size moves the page's
// boxes only after another layout().
void LitehtmlPage::setImage(const std::string& url, const Image& image) {
    if (cairo_surface_t* surface = createSurface(image)) {
        images_.insert_or_assign(url, SurfacePtr(surface, &cairo_surface_destroy));
    }
}

std::string LitehtmlPage::resolve(const std::string& src, const char* baseurl) const {
    // A null or empty base means the page's current base. With a base path of /news/index.html,
    // "pics/a.png" becomes /news/pics/a.png.
    const std::string base = baseurl != nullptr && *baseurl != '\0' ? baseurl : baseUrl_;
    return litehtml::resolve(litehtml::url(base), litehtml::url(src)).string();
}

// Cairo clips can only shrink, each one cutting the area left by those before. Callers therefore
// wrap this in cairo_save and cairo_restore, or the clips would stay on for later drawing.
void LitehtmlPage::applyClips(cairo_t* cr) const {
    for (const Clip& clip : clips_) {
        addRoundedBox(cr, clip.box, clip.radius);
        cairo_clip(cr);
    }
}

// --- text ----------------------------------------------------------------------------

litehtml::uint_ptr LitehtmlPage::create_font(const litehtml::tchar_t* faceName, int size,
                                             int weight, litehtml::font_style italic,
                                             unsigned int decoration, litehtml::font_metrics* fm) {
    auto font = std::make_unique<WebFont>(faceName != nullptr ? faceName : "", size, weight,
                                          italic == litehtml::fontStyleItalic, decoration);
    if (fm != nullptr) {
        fm->ascent = font->ascent();
        fm->descent = font->descent();
        fm->height = font->height();
        fm->x_height = font->xHeight();
        // Asks litehtml to draw the spaces as well, so that an underline or strike runs on between
        // words.
        fm->draw_spaces = (decoration & (litehtml::font_decoration_underline |
                                         litehtml::font_decoration_linethrough)) != 0;
    }
    // The handle is the font's own address. Each font is allocated separately, so handles stay
    // valid when the vector grows.
    fonts_.push_back(std::move(font));
    return reinterpret_cast<litehtml::uint_ptr>(fonts_.back().get());
}

void LitehtmlPage::delete_font(litehtml::uint_ptr hFont) {
    const auto* font = reinterpret_cast<const WebFont*>(hFont);
    // Matches by address; the handle is dead afterwards, and one not in the list removes nothing.
    std::erase_if(fonts_, [font](const std::unique_ptr<WebFont>& f) { return f.get() == font; });
}

int LitehtmlPage::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) {
    return reinterpret_cast<const WebFont*>(hFont)->widthOf(text);
}

void LitehtmlPage::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text,
                             litehtml::uint_ptr hFont, litehtml::web_color color,
                             const litehtml::position& pos) {
    cairo_t* cr = context(hdc);
    const auto* font = reinterpret_cast<const WebFont*>(hFont);
    cairo_save(cr);
    applyClips(cr);
    setSourceColor(cr, color);
    // The text box ends a descent below the baseline: a box at y 100, 20 high, with a descent of 4
    // puts the baseline at 116.
    const double baseline = pos.y + pos.height - font->descent();
    font->draw(cr, text, pos.x, baseline);
    const unsigned int decoration = font->decoration();
    // Lines thicken with the font, never under one CSS pixel: a height of 32 gives 2.
    const double thickness = std::max(1.0, font->height() / 16.0);
    const double width = font->widthOf(text);
    if ((decoration & litehtml::font_decoration_underline) != 0) {
        cairo_rectangle(cr, pos.x, baseline + thickness, width, thickness);
        cairo_fill(cr);
    }
    if ((decoration & litehtml::font_decoration_linethrough) != 0) {
        // Half the x-height above the baseline, through the middle of the small letters.
        cairo_rectangle(cr, pos.x, baseline - font->xHeight() / 2.0, width, thickness);
        cairo_fill(cr);
    }
    if ((decoration & litehtml::font_decoration_overline) != 0) {
        cairo_rectangle(cr, pos.x, baseline - font->ascent(), width, thickness);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

int LitehtmlPage::pt_to_px(int pt) const {
    // 96 pixels and 72 points to the inch: 12pt gives 16px.
    return int(std::lround(pt * 96.0 / 72.0));
}

int LitehtmlPage::get_default_font_size() const {
    return kDefaultFontSizePx;
}

const litehtml::tchar_t* LitehtmlPage::get_default_font_name() const {
    return "sans-serif";
}

void LitehtmlPage::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
    // ASCII letters only; other scripts keep their case.
    bool wordStart = true;
    // Capitalising raises the first letter after white space, and the first of each text passed
    // in: "new york" becomes "New York". The unsigned copy matters because toupper and its kin are
    // undefined for negative chars, which UTF-8 bytes can be.
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (tt == litehtml::text_transform_uppercase ||
            (tt == litehtml::text_transform_capitalize && wordStart)) {
            c = char(std::toupper(u));
        } else if (tt == litehtml::text_transform_lowercase) {
            c = char(std::tolower(u));
        }
        wordStart = std::isspace(u) != 0;
    }
}

// --- boxes, lists and images ------------------------------------------------------------

void LitehtmlPage::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
    cairo_t* cr = context(hdc);
    cairo_save(cr);
    applyClips(cr);
    setSourceColor(cr, marker.color);
    const litehtml::position& box = marker.pos;
    const double cx = box.x + box.width / 2.0;
    const double cy = box.y + box.height / 2.0;
    // At least 1, so that a marker in a tiny box still shows.
    const double r = std::max(1.0, std::min(box.width, box.height) / 2.0);
    cairo_new_path(cr);
    if (marker.marker_type == litehtml::list_style_type_square) {
        cairo_rectangle(cr, box.x, box.y, box.width, box.height);
        cairo_fill(cr);
    } else if (marker.marker_type == litehtml::list_style_type_circle) {
        // The one-pixel stroke is centred on its path, so half a pixel less keeps it inside the
        // box: a 7x7 box has r 3.5, a path at 3 and an outer edge at 3.5.
        cairo_arc(cr, cx, cy, r - 0.5, 0, 2 * M_PI);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    } else {
        // Every marker type other than square and circle is drawn as a filled disc.
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Only notes the address, once however often the page uses it, in order of first use.
void LitehtmlPage::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                              bool /*redraw_on_ready*/) {
    const std::string url = resolve(src, baseurl);
    if (std::find(imageOrder_.begin(), imageOrder_.end(), url) == imageOrder_.end()) {
        imageOrder_.push_back(url);
    }
}

void LitehtmlPage::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                                  litehtml::size& sz) {
    const auto found = images_.find(resolve(src, baseurl));
    // A picture not yet set has no size, and so takes no room by itself.
    if (found == images_.end()) {
        sz.width = 0;
        sz.height = 0;
        return;
    }
    sz.width = cairo_image_surface_get_width(found->second.get());
    sz.height = cairo_image_surface_get_height(found->second.get());
}

void LitehtmlPage::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
    cairo_t* cr = context(hdc);
    cairo_save(cr);
    applyClips(cr);
    // Two clips together: the rounded border box shapes the corners, and the clip box limits how
    // far the background reaches.
    addRoundedBox(cr, bg.border_box, bg.border_radius);
    cairo_clip(cr);
    cairo_rectangle(cr, bg.clip_box.x, bg.clip_box.y, bg.clip_box.width, bg.clip_box.height);
    cairo_clip(cr);
    if (bg.color.alpha > 0) {
        setSourceColor(cr, bg.color);
        cairo_paint(cr);
    }
    const auto found =
        bg.image.empty() ? images_.end() : images_.find(resolve(bg.image, bg.baseurl.c_str()));
    if (found != images_.end() && bg.image_size.width > 0 && bg.image_size.height > 0) {
        cairo_surface_t* surface = found->second.get();
        const double sx = double(bg.image_size.width) / cairo_image_surface_get_width(surface);
        const double sy = double(bg.image_size.height) / cairo_image_surface_get_height(surface);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
        cairo_matrix_t matrix;
        // A pattern matrix leads from the page to the picture, so it holds the inverse scale. A
        // picture 50 wide shown 100 wide at x 10 has sx 2: page x 60 becomes (60 - 10) / 2 = 25 in
        // the picture.
        cairo_matrix_init_scale(&matrix, 1 / sx, 1 / sy);
        cairo_matrix_translate(&matrix, -bg.position_x, -bg.position_y);
        cairo_pattern_set_matrix(pattern, &matrix);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
        if (bg.repeat == litehtml::background_repeat_no_repeat) {
            // Keeps a single picture to its own rectangle, with no smoothed edge spilling past it.
            cairo_rectangle(cr, bg.position_x, bg.position_y, bg.image_size.width,
                            bg.image_size.height);
            cairo_clip(cr);
        } else {
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        }
        cairo_set_source(cr, pattern);
        cairo_paint(cr);
        // The context holds its own reference to the pattern, so this gives up only ours.
        cairo_pattern_destroy(pattern);
    }
    cairo_restore(cr);
}

void LitehtmlPage::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                const litehtml::position& draw_pos, bool /*root*/) {
    cairo_t* cr = context(hdc);
    cairo_save(cr);
    applyClips(cr);
    drawBoxBorders(cr, borders, draw_pos);
    cairo_restore(cr);
}

// No drawing context is passed here, so the clip is remembered and applied by each drawing
// callback until del_clip() takes it off, last in, first out.
void LitehtmlPage::set_clip(const litehtml::position& pos,
                            const litehtml::border_radiuses& bdr_radius, bool /*valid_x*/,
                            bool /*valid_y*/) {
    clips_.push_back({pos, bdr_radius});
}

void LitehtmlPage::del_clip() {
    if (!clips_.empty()) {
        clips_.pop_back();
    }
}

// --- the document's surroundings ----------------------------------------------------------

// A page's title has nowhere to show.
void LitehtmlPage::set_caption(const litehtml::tchar_t* /*caption*/) {}

void LitehtmlPage::set_base_url(const litehtml::tchar_t* base_url) {
    if (base_url != nullptr && *base_url != '\0') {
        // Resolved against the page's own address, not the current base, so that a second call
        // replaces the first instead of building on it.
        baseUrl_ = resolve(base_url, url_.c_str());
    }
}

void LitehtmlPage::link(const std::shared_ptr<litehtml::document>& /*doc*/,
                        const litehtml::element::ptr& /*el*/) {}

// Taps are hit-tested by linkAt; litehtml's own mouse handling is not used.
void LitehtmlPage::on_anchor_click(const litehtml::tchar_t* /*url*/,
                                   const litehtml::element::ptr& /*el*/) {}

void LitehtmlPage::set_cursor(const litehtml::tchar_t* /*cursor*/) {}

// Linked style sheets would need a fetch in the middle of parsing: pages bring
// their styles inline.
void LitehtmlPage::import_css(litehtml::tstring& /*text*/, const litehtml::tstring& /*url*/,
                              litehtml::tstring& /*baseurl*/) {}

void LitehtmlPage::get_client_rect(litehtml::position& client) const {
    client = litehtml::position(0, 0, viewportWidth_, viewportHeight_);
}

std::shared_ptr<litehtml::element> LitehtmlPage::create_element(
    const litehtml::tchar_t* /*tag_name*/, const litehtml::string_map& /*attributes*/,
    const std::shared_ptr<litehtml::document>& /*doc*/) {
    // Null leaves litehtml to make its own element for the tag.
    return nullptr;
}

// The device size is reported as the viewport, so queries on either give the same answer. The
// resolution agrees with the 96 pixels per inch in pt_to_px().
void LitehtmlPage::get_media_features(litehtml::media_features& media) const {
    media.type = litehtml::media_type_screen;
    media.width = viewportWidth_;
    media.height = viewportHeight_;
    media.device_width = viewportWidth_;
    media.device_height = viewportHeight_;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
}

void LitehtmlPage::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    language = "en";
    culture = "";
}

}  // namespace engine
