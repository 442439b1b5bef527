/*
 * Builds one sheet description with an upright and a rotated frame, and uses it to test the plist
 * writer, the reader and the stored region of a frame. The reader is tested on the writer's own
 * output, first untouched and then with pieces cut out or damaged. The damaging tests search for
 * exact text, so they depend on how the writer formats its elements.
 */
#include "SheetPlist.h"

#include <gtest/gtest.h>

using namespace artgen;

namespace {

SheetDescription sample() {
    SheetDescription sheet;
    sheet.textureFileName = "game-assets-1.png";
    sheet.size = {2048, 1024};
    SheetFrame upright;
    upright.name = "hex_0.png";
    upright.frame = {2, 2, 180, 208};
    upright.sourceColorRect = {0, 0, 180, 208};
    upright.sourceSize = {180, 208};
    SheetFrame turned;
    turned.name = "bee_flutter_3.png";
    // Width and height are those of the upright picture; in the texture this frame takes up 90 x
    // 120.
    turned.frame = {300, 40, 120, 90};
    turned.rotated = true;
    // Different values with different signs, so that swapped axes or a lost minus show up.
    turned.offsetX = -3;
    turned.offsetY = 7;
    turned.sourceColorRect = {57, 68, 120, 90};
    turned.sourceSize = {240, 270};
    sheet.frames = {upright, turned};
    return sheet;
}

}  // namespace

TEST(SheetPlist, WrittenSheetReadsBackTheSame) {
    SheetDescription sheet = sample();
    std::string error;
    auto back = readSheetPlist(writeSheetPlist(sheet), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->textureFileName, sheet.textureFileName);
    EXPECT_EQ(back->size, sheet.size);
    ASSERT_EQ(back->frames.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const SheetFrame& a = sheet.frames[i];
        const SheetFrame& b = back->frames[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.frame, b.frame);
        EXPECT_EQ(a.rotated, b.rotated);
        EXPECT_EQ(a.offsetX, b.offsetX);
        EXPECT_EQ(a.offsetY, b.offsetY);
        EXPECT_EQ(a.sourceColorRect, b.sourceColorRect);
        EXPECT_EQ(a.sourceSize, b.sourceSize);
    }
}

// The round trip would also pass if writer and reader shared the same mistake; these literal
// strings pin the format itself, including no white space between a key and its value.
TEST(SheetPlist, WritesTheSharedFormat) {
    std::string text = writeSheetPlist(sample());
    EXPECT_NE(text.find("<key>frame</key><string>{{2,2},{180,208}}</string>"), std::string::npos);
    EXPECT_NE(text.find("<key>offset</key><string>{-3,7}</string>"), std::string::npos);
    EXPECT_NE(text.find("<key>rotated</key><true/>"), std::string::npos);
    EXPECT_NE(text.find("<key>format</key><integer>2</integer>"), std::string::npos);
    EXPECT_NE(text.find("<key>size</key><string>{2048,1024}</string>"), std::string::npos);
}

TEST(SheetPlist, RotatedFrameOccupiesItsTurnedRegion) {
    SheetFrame f = sample().frames[1];
    // The corner stays at 300, 40 while 120 x 90 becomes 90 wide and 120 high.
    EXPECT_EQ(f.storedRegion(), (IntRect{300, 40, 90, 120}));
    EXPECT_EQ(sample().frames[0].storedRegion(), sample().frames[0].frame);
}

TEST(SheetPlist, RejectsSheetsMissingWhatTheEngineNeeds) {
    std::string good = writeSheetPlist(sample());
    auto without = [&](const std::string& cut) {
        std::string text = good;
        // Removes the first match. The cut text must occur in the sheet: erase throws
        // std::out_of_range when find returns npos.
        text.erase(text.find(cut), cut.size());
        return text;
    };
    for (const std::string& text :
         {without("<key>rotated</key><true/>"), without("<key>format</key><integer>2</integer>"),
          without("<key>sourceSize</key><string>{240,270}</string>"),
          std::string("<plist><dict><key>frames</key><dict/></dict></plist>")}) {
        std::string error;
        EXPECT_FALSE(readSheetPlist(text, &error));
        EXPECT_FALSE(error.empty());
    }
    std::string badRect = good;
    // 17 is the length of the text replaced. The first match is the frame of hex_0.png, whose size
    // is left with one number instead of two.
    badRect.replace(badRect.find("{{2,2},{180,208}}"), 17, "{{2,2},{180}}");
    std::string error;
    EXPECT_FALSE(readSheetPlist(badRect, &error));
}
