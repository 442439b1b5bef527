#include "game/services/LocalizationManager.h"

#include "tests/game/ServiceTest.h"

namespace {

std::string table(const std::string& entries) {
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)" + entries +
           "</dict></plist>";
}

class LocalizationManagerTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({(root / "fixtures").string()});
        writeFixture(
            "localizationFiles/strings-en.plist",
            table("<key>kPlay</key><string>Play</string><key>kLevel</key><string>Level</string>"
                  "<key>kCount</key><integer>12</integer>"));
        writeFixture("localizationFiles/strings-es.plist",
                     table("<key>kPlay</key><string>Jugar</string>"));
    }
};

TEST(EscapeProcessing, BackslashNBreaksTheLineAndOtherBackslashesGo) {
    EXPECT_EQ(LocalizationManager::getFormatedString("Tap\\nhere"), "Tap\nhere");
    EXPECT_EQ(LocalizationManager::getFormatedString("a\\b\\\\nc"), "ab\nc");
    EXPECT_EQ(LocalizationManager::getFormatedString("plain text"), "plain text");
    EXPECT_EQ(LocalizationManager::getFormatedString("\\n\\n"), "\n\n");
}

TEST_F(LocalizationManagerTest, ASpanishDeviceGetsSpanishOverEnglish) {
    platform->setLanguageCode("es");
    LocalizationManager* texts = LocalizationManager::create();
    EXPECT_EQ(texts->getCurrentLanguageCode(), "es");
    EXPECT_EQ(texts->getLocalizedString("kPlay", false), "Jugar");
    EXPECT_EQ(texts->getLocalizedString("kLevel", false), "Level");
    EXPECT_EQ(texts->getLocalizedString("kCount", false), "12");
}

TEST_F(LocalizationManagerTest, ADeviceLanguageWithoutATableShowsEnglish) {
    platform->setLanguageCode("fr");
    LocalizationManager* texts = LocalizationManager::create();
    EXPECT_EQ(texts->getCurrentLanguageCode(), "fr");
    EXPECT_EQ(texts->getLocalizedString("kPlay", false), "Play");
}

TEST_F(LocalizationManagerTest, AChosenLanguageIsStoredAndSurvivesARestart) {
    LocalizationManager::create()->setCurrentLanguageCode("es");
    EXPECT_EQ(LocalizationManager::create()->getLocalizedString("kPlay", false), "Jugar");
    LocalizationManager::destroyInstance();
    reloadSettings();
    EXPECT_EQ(settings().getStringForKey("language"), "es");
    EXPECT_EQ(LocalizationManager::create()->getLocalizedString("kPlay", true), "JUGAR");
}

// Tables are laid over English: a language without one, chosen after
// Spanish, shows English (as it would after a restart), not Spanish.
TEST_F(LocalizationManagerTest, SwitchingToALanguageWithoutATableShowsEnglishAgain) {
    LocalizationManager* texts = LocalizationManager::create();
    texts->setCurrentLanguageCode("es");
    ASSERT_EQ(texts->getLocalizedString("kPlay", false), "Jugar");
    texts->setCurrentLanguageCode("fr");
    EXPECT_EQ(settings().getStringForKey("language"), "fr");
    EXPECT_EQ(texts->getCurrentLanguageCode(), "fr");
    EXPECT_EQ(texts->getLocalizedString("kPlay", false), "Play");
}

TEST_F(LocalizationManagerTest, UpperCaseTouchesOnlyAsciiLetters) {
    writeFixture("localizationFiles/strings-en.plist",
                 table("<key>k</key><string>más ñ x1</string>"));
    EXPECT_EQ(LocalizationManager::create()->getLocalizedString("k", true), "MáS ñ X1");
}

TEST_F(LocalizationManagerTest, AnUnknownKeyShowsItself) {
    EXPECT_EQ(LocalizationManager::create()->getLocalizedString("kNoSuchKey", false), "kNoSuchKey");
}

}  // namespace
