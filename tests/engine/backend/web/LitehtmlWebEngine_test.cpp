/*
 * Checks the HTML engine by painting small pages into memory and looking at single pixels, sizes
 * and links. The fixture's page() creates a page and lays it out, and painted() draws part of it
 * into a fresh image. Layout has to come before measuring, hit testing or painting, and again
 * after an image arrives. Sample points keep clear of box edges, and text is judged by counting
 * dark pixels, so the tests don't depend on exact glyph shapes.
 */
#include "engine/backend/web/LitehtmlWebEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/render/Image.h"

namespace engine {
namespace {

// The base for relative links and images: "details.html" resolves inside /more/, "/license" at the
// root of the host, and the query is dropped in both cases.
constexpr const char* kPageUrl = "https://games.example.test/more/index1.html?app=x";

class LitehtmlWebEngineTest : public testing::Test {
  protected:
    // The page laid out in a viewport of `width` × `height` CSS pixels.
    std::unique_ptr<WebPage> page(const std::string& html, int width = 200, int height = 300) {
        std::unique_ptr<WebPage> made = engine.createPage(html, kPageUrl);
        EXPECT_NE(made, nullptr);
        made->layout(width, height);
        return made;
    }
    // The page painted at `scale`, `top` CSS pixels down, into width × height pixels.
    static Image painted(WebPage& page, int width, int height, float top = 0, float scale = 1,
                         bool transparent = false) {
        Image image;
        // Starts fully transparent, so a pixel the page leaves alone reads (0, 0, 0, 0) and can be
        // told from painted white.
        image.initWithColor(width, height, Color4B(0, 0, 0, 0));
        page.paint(image, top, scale, transparent);
        return image;
    }
    // Pixels in the rows [top, bottom) darker than mid-grey.
    static int darkPixels(const Image& image, int top, int bottom) {
        int dark = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < image.getWidth(); ++x) {
                const Color4B p = image.getPixel(x, y);
                // The three channels together must stay below 384, so saturated colours count as
                // dark too: pure green sums to 255. Tests therefore pick rows without coloured
                // boxes.
                dark += p.a > 128 && p.r + p.g + p.b < 3 * 128 ? 1 : 0;
            }
        }
        return dark;
    }

    LitehtmlWebEngine engine;
};

void expectColour(const Image& image, int x, int y, Color4B expected) {
    const Color4B p = image.getPixel(x, y);
    EXPECT_EQ(p.r, expected.r) << x << "," << y;
    EXPECT_EQ(p.g, expected.g) << x << "," << y;
    EXPECT_EQ(p.b, expected.b) << x << "," << y;
    EXPECT_EQ(p.a, expected.a) << x << "," << y;
}

// A blue band of 50 pixels, then 400 empty ones that show the red of the body: 450 in all, taller
// than the viewports used with it.
const char* const kTwoBands =
    "<html><body style='margin:0; background:#ff0000'>"
    "<div style='height:50px; background:#0000ff'></div>"
    "<div style='height:400px'></div></body></html>";

TEST_F(LitehtmlWebEngineTest, BoxesPaintTheirBackgroundsAtTheScale) {
    auto made = page(kTwoBands, 100, 100);
    EXPECT_EQ(made->contentHeight(), 450);
    const Image image = painted(*made, 200, 200, 0, 2);
    expectColour(image, 10, 10, {0, 0, 255, 255});
    // At scale 2 the band ends at pixel row 100, so row 98 is still blue and row 102 already red.
    expectColour(image, 190, 98, {0, 0, 255, 255});
    expectColour(image, 10, 102, {255, 0, 0, 255});
}

TEST_F(LitehtmlWebEngineTest, PaintingFurtherDownShowsThatPartOfThePage) {
    auto made = page(kTwoBands, 100, 100);
    const Image image = painted(*made, 100, 100, 40);
    expectColour(image, 50, 5, {0, 0, 255, 255});   // the band's last 10 pixels
    expectColour(image, 50, 15, {255, 0, 0, 255});  // then the page's own colour
}

TEST_F(LitehtmlWebEngineTest, APageStandsOnWhiteUnlessTransparent) {
    auto made = page("<body style='margin:0'><div style='height:10px'></div></body>");
    expectColour(painted(*made, 50, 50), 25, 25, {255, 255, 255, 255});
    expectColour(painted(*made, 50, 50, 0, 1, true), 25, 25, {0, 0, 0, 0});
}

TEST_F(LitehtmlWebEngineTest, TextPaintsInItsLineOnly) {
    auto made = page(
        "<body style='margin:0; font-size:20px'><p style='margin:0'>Hello there</p>"
        "</body>");
    const Image image = painted(*made, 200, 100);
    // The single 20 px line fits in the first 26 rows. The gap up to row 30 leaves room for
    // descenders before the rows that must be empty.
    EXPECT_GT(darkPixels(image, 0, 26), 50);
    EXPECT_EQ(darkPixels(image, 30, 100), 0);
}

TEST_F(LitehtmlWebEngineTest, TheDefaultStylesMakeParagraphsBlocksAndHideTheHead) {
    auto made = page(
        "<html><head><title>T</title><style>p{margin:0;font-size:10px}</style>"
        "</head><body style='margin:0'><p>one</p><p>two</p><p>three</p></body>"
        "</html>");
    // Three lines stacked, the title and style text not among them.
    EXPECT_GE(made->contentHeight(), 30);
    EXPECT_LT(made->contentHeight(), 50);
}

TEST_F(LitehtmlWebEngineTest, ALineBreakStartsANewLine) {
    auto oneLine = page("<body style='margin:0'><p style='margin:0; font-size:10px'>one two</p>");
    auto twoLines =
        page("<body style='margin:0'><p style='margin:0; font-size:10px'>one<br>two</p>");
    // Two lines should be about twice as high as one; asking for more than 1.5 times leaves room
    // for rounding of the line height.
    EXPECT_GT(twoLines->contentHeight(), oneLine->contentHeight() * 3 / 2);
}

TEST_F(LitehtmlWebEngineTest, TextInAGiantFontIsLeftOutAndTheRestOfThePageStillPaints) {
    // Cairo cannot make glyphs of 65536 px and leaks what it made trying (the sanitizer build
    // sees it): 200000 px asked, or 1000 px painted 72 times larger.
    for (const auto& [size, scale] : {std::pair{200000, 1.0f}, std::pair{1000, 72.0f}}) {
        auto made =
            page("<body style='margin:0'><p style='margin:0; font-size:" + std::to_string(size) +
                     "px'>Huge</p>"
                     "<div style='height:4px; background:#0000ff'></div></body>",
                 1, 1);
        // The text still takes up height in the layout although its glyphs are not drawn, so the
        // blue bar lies below it.
        ASSERT_GT(made->contentHeight(), 4);
        // Painting starts at the bar's first row. At scale 72 the 8 × 8 image covers only about
        // 0.11 CSS pixels each way, and the viewport is 1 pixel wide, so (0, 0) is the pixel sure
        // to be inside the bar in both cases.
        const auto top = float(made->contentHeight() - 4);
        const Image image = painted(*made, 8, 8, top, scale);
        expectColour(image, 0, 0, {0, 0, 255, 255});
    }
}

TEST_F(LitehtmlWebEngineTest, ContentWiderThanTheViewportIsReported) {
    auto made = page("<body style='margin:0'><div style='width:600px; height:20px'></div></body>",
                     300, 300);
    EXPECT_EQ(made->contentWidth(), 600);
    auto narrow = page("<body style='margin:0'><p>short</p></body>", 300, 300);
    // Narrow content reports the viewport's width, so the result exceeds the viewport only when
    // something sticks out.
    EXPECT_EQ(narrow->contentWidth(), 300);
}

TEST_F(LitehtmlWebEngineTest, LinksAreFoundUnderAPointAndResolvedAgainstThePage) {
    auto made = page(
        "<body style='margin:0; font-size:20px'>"
        "<a href='combwork:back' style='display:block; height:40px'>Back</a>"
        "<div style='height:40px'>no link here</div>"
        "<a href='/license' style='display:block; height:40px'><span>Terms</span></a>"
        "<a href='details.html#top' style='display:block; height:40px'>More</a></body>");
    // Each block is 40 high, so y = 20, 60, 90 and 130 fall in blocks one to four and 290 lies
    // below them all. A point without a link gives an empty string.
    EXPECT_EQ(made->linkAt(10, 20), "combwork:back");
    EXPECT_EQ(made->linkAt(10, 60), "");
    // The point hits the span, and the link is found on the element around it.
    EXPECT_EQ(made->linkAt(10, 90), "https://games.example.test/license");
    EXPECT_EQ(made->linkAt(10, 130), "https://games.example.test/more/details.html#top");
    EXPECT_EQ(made->linkAt(10, 290), "");
}

TEST_F(LitehtmlWebEngineTest, AnImageShowsOnceItArrives) {
    auto made = page(
        "<body style='margin:0'><img src='icons/one.png' "
        "style='width:20px; height:20px'></body>",
        100, 100);
    ASSERT_EQ(made->imageURLs(),
              std::vector<std::string>{"https://games.example.test/more/icons/one.png"});
    expectColour(painted(*made, 100, 100), 10, 10, {255, 255, 255, 255});

    Image green;
    green.initWithColor(4, 4, Color4B(0, 200, 0, 255));
    // The image is handed over under the resolved address from imageURLs(), not under the text of
    // the src attribute.
    made->setImage(made->imageURLs().front(), green);
    made->layout(100, 100);
    const Image image = painted(*made, 100, 100);
    // The 4 × 4 image is stretched to the 20 × 20 box of its style, so x = 10 is green and x = 30
    // lies beside it.
    expectColour(image, 10, 10, {0, 200, 0, 255});
    expectColour(image, 30, 10, {255, 255, 255, 255});
}

TEST_F(LitehtmlWebEngineTest, RoundedBordersAndBulletsAreDrawn) {
    auto made = page(
        "<body style='margin:0; padding:10px'>"
        "<div style='height:40px; border:4px solid #00ff00; border-radius:10px'>"
        "</div><ul style='margin:0; padding-left:20px; font-size:16px; color:#000'>"
        "<li>item</li></ul></body>",
        100, 100);
    const Image image = painted(*made, 100, 100);
    expectColour(image, 50, 11, {0, 255, 0, 255});      // the top border's middle
    // The box's corner is at (10, 10) and its arc is centred on (20, 20) with radius 10; this
    // pixel is about 12 away from that centre.
    expectColour(image, 11, 11, {255, 255, 255, 255});  // cut off by the round corner
    // The bordered box ends at 10 + 4 + 40 + 4 = 58. Counting starts below it because its green
    // would pass for dark.
    EXPECT_GT(darkPixels(image, 66, 90), 10);           // the bullet and the item's text
}

TEST_F(LitehtmlWebEngineTest, APageOutlivesItsEngine) {
    // The engine is a temporary destroyed at the end of this statement, so the layout and painting
    // below run without it.
    auto made = std::make_unique<LitehtmlWebEngine>()->createPage(kTwoBands, kPageUrl);
    ASSERT_NE(made, nullptr);
    made->layout(100, 100);
    expectColour(painted(*made, 100, 100), 10, 10, {0, 0, 255, 255});
}

}  // namespace
}  // namespace engine
