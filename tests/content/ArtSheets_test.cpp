// The built sprite sheets and loose images against the committed frame manifest, read
// with the same readers the generator checks its own output with.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "Manifest.h"
#include "PngFile.h"
#include "PropertyList.h"
#include "SheetPlist.h"
#include "art/TitleWord.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

const fs::path kAssets = COMBWORK_ASSET_DIR;
const fs::path kManifest = fs::path(COMBWORK_SOURCE_DIR) / "tools/artgen/frames.txt";

// A manifest that fails to load is reported here and comes back empty, so the calling test goes on
// with no sections and fails through this EXPECT, not through its loops.
Manifest manifest() {
    std::string error;
    auto m = loadManifest(kManifest, &error);
    EXPECT_TRUE(m) << error;
    return m.value_or(Manifest{});
}

// `section` points into the Manifest given to loadSheets, so that manifest has to outlive the
// sheets. The tests keep it in a local `m` for this reason; passing a temporary would leave the
// pointer dangling.
struct LoadedSheet {
    const ManifestSection* section;
    SheetDescription description;
};

// Loads the plist of each sheet section, in manifest order. A sheet that can't be read is reported
// and left out, so the remaining ones are still checked.
std::vector<LoadedSheet> loadSheets(const Manifest& m) {
    std::vector<LoadedSheet> sheets;
    for (const auto& section : m.sections) {
        if (section.kind != ManifestSection::Kind::Sheet) {
            continue;
        }
        std::string error;
        auto sheet = loadSheetPlist(kAssets / (section.path + ".plist"), &error);
        EXPECT_TRUE(sheet) << section.path << ": " << error;
        if (sheet) {
            sheets.push_back({&section, std::move(*sheet)});
        }
    }
    return sheets;
}

// Right and bottom edges are exclusive: in bounds 180 wide, x 0 with width 180 fits and x 1 with
// width 180 does not. Empty rectangles count as outside.
bool inside(const IntRect& r, const IntSize& bounds) {
    return r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && r.x + r.width <= bounds.width &&
           r.y + r.height <= bounds.height;
}

// Returns the first match in sheet order. The result and `*owner` point into `sheets`, so they
// last only as long as that vector stays unchanged. On a miss `*owner` is not written, so callers
// check the returned pointer before using it.
const SheetFrame* findFrame(const std::vector<LoadedSheet>& sheets, const std::string& name,
                            const LoadedSheet** owner) {
    for (const auto& s : sheets) {
        for (const auto& f : s.description.frames) {
            if (f.name == name) {
                *owner = &s;
                return &f;
            }
        }
    }
    return nullptr;
}

}  // namespace

TEST(ArtSheets, ManifestListsTheGameSheetsAndEveryLevelEmblem) {
    Manifest m = manifest();
    std::set<std::string> sheets;
    std::set<std::string> names;
    for (const auto& s : m.sections) {
        if (s.kind == ManifestSection::Kind::Sheet) {
            sheets.insert(s.path);
        }
        // Names of sheet and loose-image sections go into one set, so the checks below accept a
        // name from either kind of section.
        names.insert(s.names.begin(), s.names.end());
    }
    for (int i = 1; i <= 7; ++i) {
        EXPECT_TRUE(sheets.count("pListFiles/game-assets-" + std::to_string(i))) << i;
    }
    EXPECT_TRUE(sheets.count("pListFiles/splash"));
    for (int level = 0; level < 20; ++level) {
        for (const char* state : {"completed", "unlocked", "locked"}) {
            EXPECT_TRUE(names.count(std::to_string(level) + "_" + state + ".png"))
                << level << state;
        }
    }
    for (const char* loose :
         {"bg_tile.png", "star_burst.png", "bee_home.png", "menu_shadow_tile.png"}) {
        EXPECT_TRUE(names.count(loose)) << loose;
    }
}

TEST(ArtSheets, EveryManifestFrameIsInExactlyOneSheetTheOneItIsListedFor) {
    Manifest m = manifest();
    auto sheets = loadSheets(m);
    // Maps a frame name to the path of each sheet holding it. It has to be filled from all the
    // sheets before the second loop can tell whether a name has exactly one home.
    std::map<std::string, std::vector<std::string>> homes;
    for (const auto& s : sheets) {
        std::set<std::string> own;
        for (const auto& f : s.description.frames) {
            EXPECT_TRUE(own.insert(f.name).second) << f.name << " twice in " << s.section->path;
            homes[f.name].push_back(s.section->path);
        }
        // Comparing whole sets catches both a listed frame that is absent from the sheet and a
        // packed frame that the manifest doesn't list.
        EXPECT_EQ(own, std::set<std::string>(s.section->names.begin(), s.section->names.end()))
            << s.section->path << " holds other frames than the manifest lists for it";
    }
    for (const auto& s : sheets) {
        for (const auto& name : s.section->names) {
            // Has to be an ASSERT because the next line reads element 0. Looking up a name found
            // in no sheet inserts an empty list, which shows up here as size 0.
            ASSERT_EQ(homes[name].size(), 1u) << name;
            EXPECT_EQ(homes[name][0], s.section->path) << name;
        }
    }
}

TEST(ArtSheets, TextureNameAndSizeMatchTheImageBesideThePlist) {
    Manifest m = manifest();
    for (const auto& s : loadSheets(m)) {
        fs::path png = kAssets / (s.section->path + ".png");
        // The plist names its texture by bare file name, without the directory, so only the last
        // path component is compared.
        EXPECT_EQ(s.description.textureFileName, png.filename().string()) << s.section->path;
        std::string error;
        auto size = readPngSize(png, &error);
        ASSERT_TRUE(size) << error;
        EXPECT_EQ(*size, s.description.size) << s.section->path;
        EXPECT_LE(size->width, 2048);
        EXPECT_LE(size->height, 2048);
    }
}

TEST(ArtSheets, FramesLieInsideTheirSheetAndAgreeWithTheirSource) {
    Manifest m = manifest();
    for (const auto& s : loadSheets(m)) {
        for (const auto& f : s.description.frames) {
            SCOPED_TRACE(f.name);
            // A rotated frame is stored turned: its region is height x width.
            IntRect stored = f.storedRegion();
            if (f.rotated) {
                EXPECT_EQ(stored.width, f.frame.height);
                EXPECT_EQ(stored.height, f.frame.width);
            }
            EXPECT_TRUE(inside(stored, s.description.size));
            // The trimmed rectangle is measured in the untrimmed source image, not in the sheet,
            // and so are the offsets below.
            EXPECT_TRUE(inside(f.sourceColorRect, f.sourceSize));
            EXPECT_EQ(f.sourceColorRect.width, f.frame.width);
            EXPECT_EQ(f.sourceColorRect.height, f.frame.height);
            // Offset: trimmed centre minus source centre, y up, in whole pixels.
            EXPECT_EQ(2 * f.offsetX,
                      2 * f.sourceColorRect.x + f.sourceColorRect.width - f.sourceSize.width);
            // The sign is flipped against x because image rows count downwards. A source 100 high,
            // trimmed to 60 from y 10, gives 100 - 20 - 60 = 20, so offsetY must be 10, above the
            // centre.
            EXPECT_EQ(2 * f.offsetY,
                      f.sourceSize.height - 2 * f.sourceColorRect.y - f.sourceColorRect.height);
        }
    }
}

TEST(ArtSheets, FramesDoNotOverlap) {
    Manifest m = manifest();
    for (const auto& s : loadSheets(m)) {
        const auto& frames = s.description.frames;
        for (size_t i = 0; i < frames.size(); ++i) {
            for (size_t j = i + 1; j < frames.size(); ++j) {
                IntRect a = frames[i].storedRegion();
                IntRect b = frames[j].storedRegion();
                // The comparisons are strict, so frames that merely touch pass: with a at x 0,
                // width 10, and b at x 10, the test 10 < 10 is false. Stored regions are used
                // because a rotated frame covers its turned rectangle.
                bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                               b.y < a.y + a.height;
                EXPECT_FALSE(overlap) << frames[i].name << " and " << frames[j].name;
            }
        }
    }
}

TEST(ArtSheets, StretchedFramesAreWholeAndUpright) {
    Manifest m = manifest();
    auto sheets = loadSheets(m);
    for (const std::string name :
         {"rect.png", "s9_rounded_1.png", "popup_1_s9.png", "popup_2_s9.png", "popup_4_s9.png",
          "popup_5_s9.png", "popup_6_s9.png", "btn_1.png", "btn_2.png", "btn_3.png", "btn_4.png"}) {
        const LoadedSheet* owner = nullptr;
        const SheetFrame* f = findFrame(sheets, name, &owner);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_FALSE(f->rotated) << name;
        // A colour rectangle that starts at 0,0 and has the full source size means no border was
        // trimmed away.
        EXPECT_EQ(f->sourceColorRect, (IntRect{0, 0, f->sourceSize.width, f->sourceSize.height}))
            << name;
    }
}

TEST(ArtSheets, FramesSizedForTheirPlaces) {
    Manifest m = manifest();
    auto sheets = loadSheets(m);
    struct Expected {
        const char* name;
        IntSize size;
    };
    // Pixels at twice the design points: a tile is 90 x 104 points, the top bar spans
    // the 800-point width, the title plate is 61.5 points high.
    for (const Expected& e :
         {Expected{"hex_0.png", {180, 208}}, Expected{"hex_22.png", {180, 208}},
          Expected{"hex_white.png", {180, 208}}, Expected{"hex_stroke_white.png", {180, 208}},
          Expected{"topbar_bg.png", {1600, 330}}, Expected{"s9_rounded_1.png", {132, 123}}}) {
        const LoadedSheet* owner = nullptr;
        const SheetFrame* f = findFrame(sheets, e.name, &owner);
        ASSERT_NE(f, nullptr) << e.name;
        // The source size is compared, not the packed one, so trimming transparent borders does
        // not affect the result. A 90 x 104 point tile doubles to 180 x 208.
        EXPECT_EQ(f->sourceSize, e.size) << e.name;
    }
    // Frames of one animation share a source size, so the sprite does not jump.
    for (const std::string stem :
         {"hex_cell_pop_in", "bee_flutter", "hint_bounce", "lock_unlock"}) {
        const LoadedSheet* owner = nullptr;
        const SheetFrame* first = findFrame(sheets, stem + "_0.png", &owner);
        ASSERT_NE(first, nullptr) << stem;
        // The number of frames isn't fixed: the loop counts up from 1 and stops at the first
        // number found in no sheet, so an animation has to be numbered without gaps for its later
        // frames to be compared.
        for (int i = 1;; ++i) {
            const SheetFrame* f =
                findFrame(sheets, stem + "_" + std::to_string(i) + ".png", &owner);
            if (f == nullptr) {
                break;
            }
            EXPECT_EQ(f->sourceSize, first->sourceSize) << f->name;
        }
    }
}

TEST(ArtSheets, TintableFramesArePureWhite) {
    Manifest m = manifest();
    auto sheets = loadSheets(m);
    std::map<std::string, RgbaImage> images;
    for (const std::string name : {"hex_white.png", "hex_stroke_white.png", "hex_stroke_white2.png",
                                   "circle.png", "circle_stroke_white.png", "rect.png"}) {
        const LoadedSheet* owner = nullptr;
        const SheetFrame* f = findFrame(sheets, name, &owner);
        ASSERT_NE(f, nullptr) << name;
        // Decoded sheets are kept by path, so frames from the same sheet share one decode. A new
        // entry has no pixels, which marks it as not read yet.
        auto& image = images[owner->section->path];
        if (image.pixels.empty()) {
            std::string error;
            auto read = readPng(kAssets / (owner->section->path + ".png"), &error);
            ASSERT_TRUE(read) << error;
            image = std::move(*read);
        }
        IntRect r = f->storedRegion();
        int visible = 0;
        for (int y = r.y; y < r.y + r.height; ++y) {
            for (int x = r.x; x < r.x + r.width; ++x) {
                const std::uint8_t* p = image.pixel(x, y);
                // Colour under fully transparent pixels is ignored. Partly transparent ones still
                // have to be 255,255,255, so a soft edge with alpha 128 stores full white and not
                // white scaled down by its alpha.
                if (p[3] == 0) {
                    continue;
                }
                ++visible;
                ASSERT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255)
                    << name << " at " << x << "," << y;
            }
        }
        // Without this a fully transparent frame would pass, since the loop would have checked no
        // colour at all.
        EXPECT_GT(visible, 0) << name;
    }
}

TEST(ArtSheets, LooseImagesAreReadableAndTheBackgroundWrapsSeamlessly) {
    Manifest m = manifest();
    for (const auto& section : m.sections) {
        if (section.kind != ManifestSection::Kind::Images) {
            continue;
        }
        for (const auto& name : section.names) {
            std::string error;
            // For image sections the path is a directory and the names are files in it, while for
            // sheets the path is the file itself without its extension.
            auto size = readPngSize(kAssets / section.path / name, &error);
            ASSERT_TRUE(size) << error;
            EXPECT_GT(size->width, 0);
        }
    }
    std::string error;
    auto tile = readPng(kAssets / "pngFiles/bg_tile.png", &error);
    ASSERT_TRUE(tile) << error;
    // Across the wrap the picture changes no more than between neighbouring columns
    // (rows) inside it.
    auto columnStep = [&](int a, int b) {
        // Sums the absolute differences of all four channels and averages them over the rows, so
        // columns that differ by 2 in red, green and blue score 6. The bytes are promoted to int
        // before subtracting, so a negative difference does not wrap.
        double sum = 0;
        for (int y = 0; y < tile->height; ++y) {
            for (int c = 0; c < 4; ++c) {
                sum += std::abs(tile->pixel(a, y)[c] - tile->pixel(b, y)[c]);
            }
        }
        return sum / tile->height;
    };
    auto rowStep = [&](int a, int b) {
        double sum = 0;
        for (int x = 0; x < tile->width; ++x) {
            for (int c = 0; c < 4; ++c) {
                sum += std::abs(tile->pixel(x, a)[c] - tile->pixel(x, b)[c]);
            }
        }
        return sum / tile->width;
    };
    // The limit comes from the tile itself: the largest step between neighbouring columns. The
    // last column against the first may not exceed it.
    double inner = 0;
    for (int x = 0; x + 1 < tile->width; ++x) {
        inner = std::max(inner, columnStep(x, x + 1));
    }
    EXPECT_LE(columnStep(tile->width - 1, 0), inner);
    // Reset because rows get their own limit; keeping the column maximum could let a visible
    // horizontal seam pass.
    inner = 0;
    for (int y = 0; y + 1 < tile->height; ++y) {
        inner = std::max(inner, rowStep(y, y + 1));
    }
    EXPECT_LE(rowStep(tile->height - 1, 0), inner);
}

TEST(ArtSheets, BuzzEffectRedrawsTheTitleWordOfEveryStringTable) {
    for (const char* language : {"en", "es"}) {
        fs::path table = fs::path(COMBWORK_SOURCE_DIR) / "assets/localizationFiles" /
                         (std::string("strings-") + language + ".plist");
        std::ifstream in(table);
        ASSERT_TRUE(in) << table;
        // The extra parentheses around the first argument keep this from being parsed as a
        // function declaration.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        auto root = parsePropertyList(text, &error);
        ASSERT_TRUE(root) << error;
        const PlistValue* word = root->find("kHummle");
        ASSERT_NE(word, nullptr) << language;
        // Both languages are compared with the same constant, so translating this entry in one
        // table fails here until the constant and the tables agree again.
        EXPECT_EQ(word->text, kTitleWord) << language;
    }
}
