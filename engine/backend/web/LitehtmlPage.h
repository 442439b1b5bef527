/*
 * Joins two interfaces in one object: the engine sees a WebPage that it loads, lays out, paints
 * and hands images to, while litehtml sees a container that it calls back for fonts, text, images,
 * borders and clips. The second base is private, so code outside the class cannot call the
 * callbacks directly. Both sides meet in the members at the end, which hold the parsed document
 * and the fonts, surfaces and clips it draws with. load() comes first, because it makes the
 * document that the other calls work on.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>
#include <litehtml/litehtml.h>

#include "engine/ui/WebEngine.h"

namespace engine {

// A forward declaration is enough for a unique_ptr member, but only as long as nothing in this
// header needs to destroy a WebFont.
class WebFont;

// A web page laid out by litehtml and painted with Cairo: the document, the
// fonts and images it uses, and the litehtml container callbacks that measure
// and draw for it. Styles and images come only from the page itself and what
// the web view fetches for it (linked style sheets are not fetched). Holds its
// litehtml context, so it may outlive the engine that made it. Main thread only.
class LitehtmlPage : public WebPage, private litehtml::document_container {
  public:
    LitehtmlPage(std::shared_ptr<litehtml::context> context, std::string url);
    // Has no body here because destroying fonts_ needs the full WebFont type, which this header
    // only declares.
    ~LitehtmlPage() override;
    // litehtml's document keeps a plain pointer to its container, so the page has to stay one
    // object at one address.
    LitehtmlPage(const LitehtmlPage&) = delete;
    LitehtmlPage& operator=(const LitehtmlPage&) = delete;

    // False when litehtml made no document of the HTML.
    bool load(const std::string& html);

    void layout(int width, int height) override;
    [[nodiscard]] int contentWidth() const override;
    [[nodiscard]] int contentHeight() const override;
    [[nodiscard]] std::string linkAt(int x, int y) const override;
    void paint(Image& target, float top, float scale, bool transparent) override;
    [[nodiscard]] std::vector<std::string> imageURLs() const override;
    void setImage(const std::string& url, const Image& image) override;

  private:
    struct Clip {
        litehtml::position box;
        litehtml::border_radiuses radius;
    };
    using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

    [[nodiscard]] std::string resolve(const std::string& src, const char* baseurl) const;
    // litehtml gives set_clip and del_clip no drawing context, so the clips are remembered in
    // clips_ and put on a context when one is at hand.
    void applyClips(cairo_t* cr) const;
    // litehtml carries the drawing target through as an opaque integer. The cast is valid only for
    // a value that began as a cairo_t*.
    static cairo_t* context(litehtml::uint_ptr hdc) { return reinterpret_cast<cairo_t*>(hdc); }

    // litehtml's container
    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override;
    [[nodiscard]] int pt_to_px(int pt) const override;
    [[nodiscard]] int get_default_font_size() const override;
    [[nodiscard]] const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                    bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                        litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                      const litehtml::position& draw_pos, bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc,
              const litehtml::element::ptr& el) override;
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url,
                    litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius,
                  bool valid_x, bool valid_y) override;
    // Names no clip, so set_clip and del_clip calls nest: the clip set last is the one to go
    // first.
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(
        const litehtml::tchar_t* tag_name, const litehtml::string_map& attributes,
        const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

    std::shared_ptr<litehtml::context> context_;
    std::string url_;
    std::string baseUrl_;
    litehtml::document::ptr document_;
    // Each font has its own allocation, so its address stays the same when the vector grows.
    std::vector<std::unique_ptr<WebFont>> fonts_;
    // A map iterates in order of its keys, so an order of images needs a list of its own.
    std::vector<std::string> imageOrder_;
    // SurfacePtr has a function pointer as its deleter and so no default constructor: images_[url]
    // does not compile, and entries must be put in with emplace or insert_or_assign.
    std::map<std::string, SurfacePtr> images_;
    std::vector<Clip> clips_;
    // Starts at 1, not 0, so the viewport has an area before the first layout().
    int viewportWidth_ = 1;
    int viewportHeight_ = 1;
};

}  // namespace engine
