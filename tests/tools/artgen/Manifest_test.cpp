/*
 * Feeds short inline texts to parseManifest and checks both outcomes: sections and their names in
 * file order, or no manifest and an error that says which line is at fault. No files are read.
 */
#include "Manifest.h"

#include <gtest/gtest.h>

using namespace artgen;

TEST(Manifest, ReadsSectionsInOrderSkippingCommentsAndBlanks) {
    std::string error;
    auto m = parseManifest(
        "# art\n[sheet pListFiles/game-assets-1]\nhex_0.png  # first tile\n\nhex_1.png\r\n"
        "[images pngFiles]\nbg_tile.png\n",
        &error);
    // Stops the test here on failure, since the checks below dereference m.
    ASSERT_TRUE(m) << error;
    ASSERT_EQ(m->sections.size(), 2u);
    EXPECT_EQ(m->sections[0].kind, ManifestSection::Kind::Sheet);
    EXPECT_EQ(m->sections[0].path, "pListFiles/game-assets-1");
    // The CRLF after hex_1.png must not end up in the name.
    EXPECT_EQ(m->sections[0].names, (std::vector<std::string>{"hex_0.png", "hex_1.png"}));
    EXPECT_EQ(m->sections[1].kind, ManifestSection::Kind::Images);
    EXPECT_EQ(m->sections[1].names, (std::vector<std::string>{"bg_tile.png"}));
    EXPECT_EQ(m->nameCount(), 3u);
}

TEST(Manifest, RejectsMalformedTextNamingTheLine) {
    struct Case {
        const char* text;
        const char* line;
    };
    for (const Case& c :
         {Case{"hex_0.png\n", "line 1"}, Case{"[sheet a]\nx.png\n[atlas b]\n", "line 3"},
          Case{"[sheet]\n", "line 1"}, Case{"[sheet a]\nx.png\n[sheet b]\nx.png\n", "line 4"},
          Case{"[sheet a]\nsub/x.png\n", "line 2"}, Case{"[sheet a]\ntwo words.png\n", "line 2"}}) {
        std::string error;
        EXPECT_FALSE(parseManifest(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.line), std::string::npos) << c.text << " -> " << error;
    }
}
