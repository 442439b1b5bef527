/*
 * Checks that parsePlist turns XML property list text into a tree of Value objects, and that
 * malformed input yields an empty Value instead of a partial tree. One nested document exercises
 * dictionaries and arrays together. Two parameterised suites then cover single elements, with
 * their type and text form, and broken documents. Both build most of their input by wrapping a
 * fragment in the standard plist header and footer.
 */
#include "engine/services/PlistReader.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Only the body varies between cases, so a failure points at the fragment and not at the header.
// An unclosed element in the body stays unclosed, as the footer closes just the plist element.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           body + "</plist>\n";
}

// Line breaks and indentation between the elements must not turn into values; the size checks
// below would notice extra entries.
const std::string kNested = plist(R"(
<dict>
  <key>frames</key>
  <dict>
    <key>hex_0.png</key>
    <dict>
      <key>frame</key><string>{{2,2},{180,208}}</string>
      <key>rotated</key><true/>
    </dict>
  </dict>
  <key>weeks</key>
  <array>
    <array><integer>1</integer><integer>2</integer></array>
    <array/>
    <dict><key>x</key><real>1.5</real></dict>
  </array>
  <key>metadata</key>
  <dict><key>format</key><integer>2</integer></dict>
</dict>)");

TEST(PlistReader, ReadsNestedDictionariesAndArrays) {
    const Value root = parsePlist(kNested);
    ASSERT_EQ(root.getType(), Value::Type::MAP);
    const ValueMap& map = root.asValueMap();
    EXPECT_EQ(map.size(), 3u);

    const ValueMap& frame = map.at("frames").asValueMap().at("hex_0.png").asValueMap();
    EXPECT_EQ(frame.at("frame").asString(), "{{2,2},{180,208}}");
    EXPECT_EQ(frame.at("rotated"), Value(true));

    const ValueVector& weeks = map.at("weeks").asValueVector();
    ASSERT_EQ(weeks.size(), 3u);
    EXPECT_EQ(weeks[0].asValueVector(), (ValueVector{Value(1), Value(2)}));
    // A self-closed array is still a VECTOR with no elements, distinct from the NONE of a failed
    // parse.
    EXPECT_EQ(weeks[1].getType(), Value::Type::VECTOR);
    EXPECT_TRUE(weeks[1].asValueVector().empty());
    EXPECT_EQ(weeks[2].asValueMap().at("x"), Value(1.5));
    EXPECT_EQ(map.at("metadata").asValueMap().at("format").asInt(), 2);
}

struct TextCase {
    const char* element;
    Value::Type type;
    const char* text;
};

class PlistValueToText : public testing::TestWithParam<TextCase> {};

// Checks the type as well as the text, since an integer 42 and a string "42" have the same text.
TEST_P(PlistValueToText, ConvertsTheValueToItsText) {
    const Value root =
        parsePlist(plist("<dict><key>k</key>" + std::string(GetParam().element) + "</dict>"));
    const Value& value = root.asValueMap().at("k");
    EXPECT_EQ(value.getType(), GetParam().type);
    EXPECT_EQ(value.asString(), GetParam().text);
}

// Numbers ignore surrounding spaces while strings keep theirs. 9999999999 does not fit in 32 bits
// yet must stay whole. The doubled backslash is a literal backslash followed by n, which the
// reader leaves alone while it decodes XML entities. Dates stay as text, and data is base64 with
// line breaks skipped, so the split SGVsbG8= gives "Hello".
INSTANTIATE_TEST_SUITE_P(
    Elements, PlistValueToText,
    testing::Values(TextCase{"<integer>42</integer>", Value::Type::INTEGER, "42"},
                    TextCase{"<integer> -7 </integer>", Value::Type::INTEGER, "-7"},
                    TextCase{"<integer>9999999999</integer>", Value::Type::INTEGER, "9999999999"},
                    TextCase{"<real>2.5</real>", Value::Type::DOUBLE, "2.5"},
                    TextCase{"<real>0.1</real>", Value::Type::DOUBLE, "0.1"},
                    TextCase{"<real>3</real>", Value::Type::DOUBLE, "3"},
                    TextCase{"<real>-1e-3</real>", Value::Type::DOUBLE, "-0.001"},
                    TextCase{"<true/>", Value::Type::BOOLEAN, "true"},
                    TextCase{"<false/>", Value::Type::BOOLEAN, "false"},
                    TextCase{"<string> two  words </string>", Value::Type::STRING, " two  words "},
                    TextCase{"<string>Tap\\nhere &amp; &lt;go&gt;</string>", Value::Type::STRING,
                             "Tap\\nhere & <go>"},
                    TextCase{"<string>Español</string>", Value::Type::STRING, "Español"},
                    TextCase{"<string/>", Value::Type::STRING, ""},
                    TextCase{"<date>2018-07-11T00:00:00Z</date>", Value::Type::STRING,
                             "2018-07-11T00:00:00Z"},
                    TextCase{"<data>SGVs\n  bG8=</data>", Value::Type::STRING, "Hello"}));

class MalformedPlist : public testing::TestWithParam<std::string> {};

TEST_P(MalformedPlist, GivesAnEmptyResult) {
    EXPECT_EQ(parsePlist(GetParam()).getType(), Value::Type::NONE);
}

// One bad element spoils the whole document: "12x" is rejected and not read as 12, and an unknown
// tag after a valid integer discards that integer too. The list also has a key without a value, a
// value without a key, a plist with no value, a document cut in half, and 50000 opening brackets
// to strain the parser.
INSTANTIATE_TEST_SUITE_P(
    Texts, MalformedPlist,
    testing::Values(std::string(), std::string("not a plist"), plist(""),
                    plist("<dict><key>a</key><string>x</string>"),
                    plist("<dict><key>a</key></dict>"),
                    plist("<dict><string>x</string><string>y</string></dict>"),
                    plist("<dict><key>a</key><integer>12x</integer></dict>"),
                    plist("<dict><key>a</key><integer></integer></dict>"),
                    plist("<dict><key>a</key><real>abc</real></dict>"),
                    plist("<array><integer>1</integer><colour>red</colour></array>"),
                    plist("<array><data>!!</data></array>"), kNested.substr(0, kNested.size() / 2),
                    std::string(50000, '<')));

}  // namespace
}  // namespace engine
