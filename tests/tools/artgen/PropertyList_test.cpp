/*
 * Parses small property lists held in string literals and walks the resulting tree of values by
 * key and index. The second test gives broken documents and expects no value plus a message that
 * is not empty.
 */
#include "PropertyList.h"

#include <gtest/gtest.h>

using namespace artgen;

TEST(PropertyList, ReadsNestedValuesWithEntities) {
    std::string error;
    auto root = parsePropertyList(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE plist>\n<plist version=\"1.0\"><dict>"
        "<!-- note --><key>name</key><string>A &amp; B</string>"
        "<key>n</key><integer>-12</integer><key>r</key><real>2.5</real>"
        "<key>on</key><true/><key>list</key><array><false/><string/></array>"
        "<key>empty</key><dict/></dict></plist>\n",
        &error);
    ASSERT_TRUE(root) << error;
    ASSERT_EQ(root->kind, PlistValue::Kind::Dict);
    EXPECT_EQ(root->find("name")->text, "A & B");
    EXPECT_EQ(root->find("n")->integer, -12);
    EXPECT_DOUBLE_EQ(root->find("r")->real, 2.5);
    EXPECT_TRUE(root->find("on")->boolean);
    ASSERT_EQ(root->find("list")->items.size(), 2u);
    EXPECT_FALSE(root->find("list")->items[0].boolean);
    // The self-closing string still counts as an item, with empty text.
    EXPECT_EQ(root->find("list")->items[1].text, "");
    EXPECT_EQ(root->find("empty")->members.size(), 0u);
    // An absent key gives a null pointer, so a key lost in parsing would crash the lookups above
    // rather than fail them.
    EXPECT_EQ(root->find("missing"), nullptr);
}

TEST(PropertyList, RejectsMalformedDocuments) {
    // Among the cases: a key without a value, a value without a key, trailing characters after an
    // integer, an entity XML does not predefine, an unsupported element and a second root.
    for (const char* text :
         {"", "<plist>", "<plist><dict><key>a</key></dict></plist>",
          "<plist><dict><string>x</string></dict></plist>", "<plist><integer>1x</integer></plist>",
          "<plist><string>a &nbsp; b</string></plist>", "<plist><data>AA==</data></plist>",
          "<plist><true/></plist><plist/>"}) {
        std::string error;
        EXPECT_FALSE(parsePropertyList(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}
