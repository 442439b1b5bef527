/*
 * Checks how file names turn into full paths and then into text, bytes or plist values. Names pass
 * through a lookup table of aliases and an ordered list of search paths, and real files in a
 * temporary folder show which one was picked. What cannot be found or read comes back as an empty
 * value.
 */
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include "TempDir.h"

namespace engine {
namespace {

class FileUtilsTest : public testing::Test {
  protected:
    // Search paths, the lookup table and the writable path live in the singleton, so it is
    // destroyed to keep one test's settings from reaching the next.
    void TearDown() override { FileUtils::destroyInstance(); }

    // Bound anew for each test, since a new fixture is built each time; a reference kept across
    // destroyInstance would dangle.
    FileUtils& files = *FileUtils::getInstance();
    TempDir dir;
};

// A small lookup file with one alias. The version is a parameter so that a test can produce a file
// the loader must refuse.
std::string lookupPlist(int version) {
    return "<plist><dict><key>filenames</key><dict>"
           "<key>fonts/Title.ttf</key><string>fonts/DejaVuSans.ttf</string>"
           "</dict><key>metadata</key><dict><key>version</key><integer>" +
           std::to_string(version) + "</integer></dict></dict></plist>";
}

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    dir.write("first/shared.txt", "first");
    dir.write("second/shared.txt", "second");
    dir.write("second/only.txt", "only");
    // One folder is given without a slash and one with it; both are stored with exactly one.
    files.setSearchPaths({dir.file("first"), dir.file("second") + "/"});

    EXPECT_EQ(files.getSearchPaths(),
              (std::vector<std::string>{dir.file("first/"), dir.file("second/")}));
    EXPECT_EQ(files.fullPathForFilename("shared.txt"), dir.file("first/shared.txt"));
    EXPECT_EQ(files.getStringFromFile("only.txt"), "only");

    // Adding a known path does not duplicate it. Here second moves to the front, and adding first
    // again leaves it last, so the shared name now opens the other file.
    files.addSearchPath(dir.file("second"), true);
    files.addSearchPath(dir.file("first"));
    EXPECT_EQ(files.getSearchPaths(),
              (std::vector<std::string>{dir.file("second/"), dir.file("first/")}));
    EXPECT_EQ(files.getStringFromFile("shared.txt"), "second");
}

TEST_F(FileUtilsTest, MissingFilesAndFoldersAreNotFound) {
    dir.write("assets/fonts/a.ttf", "x");
    files.addSearchPath(dir.file("assets"));

    EXPECT_EQ(files.fullPathForFilename("fonts/b.ttf"), "");
    // A folder of that name exists, but only files count as found.
    EXPECT_EQ(files.fullPathForFilename("fonts"), "");
    EXPECT_EQ(files.fullPathForFilename(""), "");
    EXPECT_FALSE(files.isFileExist("fonts/b.ttf"));
    EXPECT_EQ(files.getStringFromFile("fonts/b.ttf"), "");
    EXPECT_TRUE(files.getDataFromFile("fonts/b.ttf").empty());
    EXPECT_TRUE(files.getValueMapFromFile("fonts/b.ttf").empty());
}

TEST_F(FileUtilsTest, AbsolutePathsAreNotSearched) {
    const std::string path = dir.write("elsewhere/a.txt", "abs");
    // The search path leads elsewhere, so the file can only be found by taking the absolute path
    // as it is.
    files.addSearchPath(dir.file("assets"));

    EXPECT_EQ(files.fullPathForFilename(path), path);
    EXPECT_EQ(files.fullPathForFilename(dir.file("elsewhere/none.txt")), "");
}

TEST_F(FileUtilsTest, LookupTableMapsAnAliasToTheFileToOpen) {
    dir.write("assets/fonts/DejaVuSans.ttf", "font bytes");
    dir.write("assets/lookup.plist", lookupPlist(1));
    files.addSearchPath(dir.file("assets"));

    // The table is itself found through the search path, so that path has to be added first.
    ASSERT_TRUE(files.loadFilenameLookupDictionaryFromFile("lookup.plist"));
    EXPECT_EQ(files.fullPathForFilename("fonts/Title.ttf"),
              dir.file("assets/fonts/DejaVuSans.ttf"));
    EXPECT_EQ(files.getStringFromFile("fonts/Title.ttf"), "font bytes");

    // An empty table takes the alias away, and no real file has that name.
    files.setFilenameLookupDictionary({});
    EXPECT_FALSE(files.isFileExist("fonts/Title.ttf"));
}

TEST_F(FileUtilsTest, LookupFileOfAnotherVersionIsRefused) {
    dir.write("assets/fonts/DejaVuSans.ttf", "font bytes");
    dir.write("assets/v2.plist", lookupPlist(2));
    // The first 40 characters end just inside the inner dict, which leaves XML that cannot be
    // parsed.
    dir.write("assets/broken.plist", lookupPlist(1).substr(0, 40));
    files.addSearchPath(dir.file("assets"));
    // Put in place before the failed loads: a refused, broken or missing file must leave the
    // current table as it was.
    files.setFilenameLookupDictionary({{"old.ttf", Value("fonts/DejaVuSans.ttf")}});

    EXPECT_FALSE(files.loadFilenameLookupDictionaryFromFile("v2.plist"));
    EXPECT_FALSE(files.loadFilenameLookupDictionaryFromFile("broken.plist"));
    EXPECT_FALSE(files.loadFilenameLookupDictionaryFromFile("missing.plist"));
    EXPECT_TRUE(files.isFileExist("old.ttf"));
    EXPECT_FALSE(files.isFileExist("fonts/Title.ttf"));
}

TEST_F(FileUtilsTest, ReadsBytesExactly) {
    // The length is given because the data holds a zero byte; without it the string would stop
    // after 8 of its 10 bytes.
    const std::string bytes("\x89PNG\r\n\x1a\n\0\xff", 10);
    dir.write("a.bin", bytes);
    files.addSearchPath(dir.path());

    const std::vector<uint8_t> data = files.getDataFromFile("a.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    EXPECT_EQ(files.getStringFromFile("a.bin"), bytes);
}

TEST_F(FileUtilsTest, PlistRootMustBeOfTheAskedKind) {
    dir.write("list.plist", "<plist><array><string>a</string><integer>2</integer></array></plist>");
    dir.write("dict.plist", "<plist><dict><key>a</key><integer>2</integer></dict></plist>");
    files.addSearchPath(dir.path());

    EXPECT_EQ(files.getValueVectorFromFile("list.plist"), (ValueVector{Value("a"), Value(2)}));
    // The file parses, but its root is an array, so asking for a map gives an empty one.
    EXPECT_TRUE(files.getValueMapFromFile("list.plist").empty());
    EXPECT_EQ(files.getValueMapFromFile("dict.plist").at("a").asString(), "2");
    EXPECT_TRUE(files.getValueVectorFromFile("dict.plist").empty());
}

TEST_F(FileUtilsTest, WritablePathEndsWithASlash) {
    EXPECT_EQ(files.getWritablePath().back(), '/');
    // Set without a closing slash, which is added, so callers can append a file name directly.
    files.setWritablePath(dir.path());
    EXPECT_EQ(files.getWritablePath(), dir.path() + "/");
}

}  // namespace
}  // namespace engine
