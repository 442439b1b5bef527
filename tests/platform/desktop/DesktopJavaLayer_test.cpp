#include "platform/desktop/DesktopJavaLayer.h"

#include <fstream>
#include <sstream>

#include "game/app/PlatformBridge.h"
#include "game/content/LevelManager.h"
#include "game/services/LocalizationManager.h"
#include "game/services/SyncManager.h"
#include "platform/desktop/MailtoUrl.h"
#include "tests/platform/desktop/DesktopLayerTest.h"

namespace {

class DesktopJavaLayerTest : public DesktopLayerTest {
  protected:
    // Reads the raw file, not a StandInStore, so the exact line format can be checked. A file that
    // cannot be opened gives an empty string, and the searches in it then fail.
    [[nodiscard]] std::string storedFile() const {
        std::ifstream in(driver->getDataDir() + "/" + StandInStore::kFileName);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(DesktopJavaLayerTest, ALocalLoginMakesOneIdKeepsItAndReportsItNextFrame) {
    EXPECT_FALSE(PCIsFBLogined());
    PCFBLogin();
    EXPECT_TRUE(SyncManager::getInstance()->getFBID().empty()) << "the answer comes later";
    driver->advanceFrames(1);
    const std::string id = SyncManager::getInstance()->getFBID();
    // The prefix "desktop-" is 8 characters and 32 hex digits follow, 40 in all; the digit search
    // starts at index 8 to pass over the prefix.
    EXPECT_TRUE(id.starts_with("desktop-") && id.size() == 8 + 32 &&
                id.find_first_not_of("0123456789abcdef", 8) == std::string::npos)
        << id;
    EXPECT_NE(std::find(heard.begin(), heard.end(), "notif_7"), heard.end());
    EXPECT_TRUE(PCIsFBLogined());

    installLayer();  // the next start of the game
    EXPECT_TRUE(PCIsFBLogined());
    PCFBLogout();
    EXPECT_FALSE(PCIsFBLogined());
    installLayer();
    EXPECT_FALSE(PCIsFBLogined());
    PCFBLogin();
    driver->advanceFrames(1);
    EXPECT_EQ(SyncManager::getInstance()->getFBID(), id) << "the same player logs in again";
}

TEST_F(DesktopJavaLayerTest, MailShareAndRatingGoThroughTheUrlOpener) {
    LevelManager::getInstance()->setLastUnlockedLevel(2);
    // Read from the game, so the expected mail body holds whatever cohort this run has.
    const int cohort = GameManager::getInstance()->getCohortNumber();
    PCSupportMail();
    PCShare("MENU_SHARE");
    PCRateApp();
    const std::string shareText =
        LocalizationManager::create()->getLocalizedString("kShareText", false);
    EXPECT_EQ(
        openedUrls(),
        (std::vector<std::string>{
            mailtoUrl(kSupport, std::string("Combwork ") + kVersion, supportMailBody(2, 0, cohort)),
            mailtoUrl("", "Combwork", shareText + "\n" + kStorePage),
            kStorePage,
        }));
    // The literal text checks the encoding without the helpers used above. Level 2 and stage 0
    // count from zero and appear as 3-1. The prefix stops before the cohort number, which is not
    // fixed here, and rfind from position 0 can match at the start alone.
    EXPECT_EQ(openedUrls().front().rfind("mailto:help@example.com?subject=Combwork%203.1.4&body="
                                         "INDEX%3A%203-1%0ADDNA%20COHORT%3A%20",
                                         0),
              0u);
}

TEST_F(DesktopJavaLayerTest, AdsAreAbsentSaidOnceAndNoBannerBandIsKept) {
    ::testing::internal::CaptureStderr();
    GameManager::getInstance()->setTutorialCompleted();  // shows the banner
    PCShowBannerAd();
    PCShowBannerAd();
    PCHideBannerAd();
    PCShowFullscreenAd("PUZZLE_COMPLETED");
    PCShowFullscreenAd("PUZZLE_EXITED");
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Three requests to show a banner, counting the one from the tutorial, and two for a
    // full-screen ad leave one line per kind.
    EXPECT_EQ(log,
              "combwork: banner ads are not shown on the desktop\n"
              "combwork: full-screen ads are not shown on the desktop\n");
    driver->advance(1);
    EXPECT_EQ(GameManager::getInstance()->getBannerAdSize(), engine::Size(0, 0));
    EXPECT_EQ(std::find(heard.begin(), heard.end(), "notif_6"), heard.end());
}

TEST_F(DesktopJavaLayerTest, TheVersionIsTheProjectsAndConsentAndDataRequestsAreKept) {
    EXPECT_EQ(PCGetAppVersion(), kVersion);
    ::testing::internal::CaptureStderr();
    PCNotifyConsent(0);
    PCNotifyConsent(1);
    PCRequestData();
    PCRequestData();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("declined"), std::string::npos) << log;
    EXPECT_NE(log.find("accepted"), std::string::npos) << log;
    EXPECT_NE(log.find("asked for their data"), std::string::npos) << log;
    // Each with the time in UTC: "2026-12-24T18:00:00Z".
    const std::string stored = storedFile();
    // The 20 after the value is the start of the year, so this matches only an entry that carries
    // a time.
    const size_t consent = stored.find("consent=accepted 20");
    ASSERT_NE(consent, std::string::npos) << stored;
    EXPECT_EQ(stored.find('\n', consent) - consent, std::string("consent=accepted ").size() + 20)
        << stored;
    const size_t requests = stored.find("data_requests=20");
    ASSERT_NE(requests, std::string::npos) << stored;
    // Two requests give two times of 20 characters and one separator: 20 + 1 + 20 = 41.
    EXPECT_EQ(stored.find('\n', requests) - requests, std::string("data_requests=").size() + 41)
        << stored;
}

TEST_F(DesktopJavaLayerTest, AMethodOrSignatureItDoesNotKnowIsALoggedNoOp) {
    engine::JavaBridge& bridge = engine::javaBridge();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(bridge.callStaticMethod(kJniHelperClass, "openLeaderboard", "()Z", {}).getType(),
              engine::JavaValue::Type::NONE);
    // The signature is part of the lookup: asking for an int result finds nothing, and the empty
    // answer reads as false.
    EXPECT_FALSE(bridge.callStaticMethod(kJniHelperClass, "isFbLogined", "()I", {}).asBool());
    // Repeats the first call; the log below still has two lines for three calls.
    bridge.callStaticMethod(kJniHelperClass, "openLeaderboard", "()Z", {});
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(
        log,
        "combwork: the desktop has no com/quillfengames/favohummle/JNIHelper.openLeaderboard()Z\n"
        "combwork: the desktop has no com/quillfengames/favohummle/JNIHelper.isFbLogined()I\n");
}

TEST(StandInStore, KeepsWhatItCanReadAndRefusesWhatWouldBreakALine) {
    const std::string path =
        ::testing::TempDir() + "/stand-in-store-" + std::to_string(::getpid()) + ".txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // store opens it. The two malformed lines stand between good ones to show that reading goes on
    // past them.
    std::ofstream(path) << "player_id=desktop-1\nno equals sign\n=empty key\nlogged_in=1\n";
    StandInStore store(path);
    EXPECT_EQ(store.get("player_id"), "desktop-1");
    EXPECT_EQ(store.get("logged_in"), "1");
    // Written as it is, this value would add a second logged_in line to the file.
    EXPECT_FALSE(store.set("consent", "accepted\nlogged_in=1"));
    EXPECT_FALSE(store.set("a=b", "c"));
    EXPECT_TRUE(store.set("logged_in", "0"));
    // A new store on the same path shows that set() wrote to disk while the first store is still
    // open.
    EXPECT_EQ(StandInStore(path).get("logged_in"), "0");
    EXPECT_EQ(StandInStore(path).get("consent"), "");
    std::remove(path.c_str());
}

}  // namespace
