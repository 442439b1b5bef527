/*
 * Builds the web pages as complete HTML strings, anew on each call, from constant text, style
 * sheets and a table of games. Each page function supplies a title and a body; `document` wraps
 * them with a style into one page, and the two legal pages pass through `legalPage` first for
 * their coloured title bar. Only the more-apps page depends on its caller: it walks the game table
 * and leaves out the game whose id it was given. Nothing is escaped on the way, so the strings put
 * in must already be valid HTML.
 */
#include "server/Pages.h"

#include <array>

namespace server {
namespace {

// One card of the more-apps page. The fields go into the markup as they are, so an ampersand or
// angle bracket in a name or blurb has to be written as an HTML entity.
struct Game {
    // Serves twice: it is compared with the asking game's id, and it completes the store address.
    const char* appId;
    const char* name;
    const char* blurb;
    // The letter drawn in the icon square; the page uses no image files.
    const char* initial;
    // A CSS colour for the icon's background. The letter on it is white, so a pale colour would
    // hide it.
    const char* colour;
};

// Our games, in the order the page lists them.
constexpr std::array<Game, 4> kGames = {{
    {"com.quillfengames.favohummle", "Combwork",
     "Fill every honeycomb with the pieces in the tray.", "C", "#d99a00"},
    {"com.quillfengames.hivesort", "Hive Sort", "Guide every bee back to the comb of its colour.",
     "H", "#e8772e"},
    {"com.quillfengames.pollenpairs", "Pollen Pairs",
     "Turn over the flowers and find the matching pairs.", "P", "#3d8bd9"},
    {"com.quillfengames.nectarlines", "Nectar Lines",
     "Draw one line through every flower of the meadow.", "N", "#b04fc4"},
}};

// Ends in `id=`, so that an application id can be appended directly.
constexpr const char* kStoreUrl = "https://play.google.com/store/apps/details?id=";

// Joins the parts without escaping: `title` and `body` must be ready HTML and `style` plain CSS.
// The callers here pass only text built from constants, which has to stay so unless escaping is
// added.
std::string document(const std::string& title, const std::string& style, const std::string& body) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width\"><title>" +
           title + "</title><style>" + style + "</style></head><body>" + body + "</body></html>\n";
}

// The consent pages sit on the consent screen's white, in its grey text.
constexpr const char* kConsentStyle =
    "body { margin: 0; padding: 0 6px; color: #4d4d4d; font-family: Roboto, sans-serif;"
    " font-size: 15px; }"
    "h1 { font-size: 19px; color: #333333; margin: 4px 0 8px 0; }"
    "h2 { font-size: 16px; color: #333333; margin: 14px 0 4px 0; }"
    "p { margin: 0 0 8px 0; }"
    ".partner { border-left: 4px solid #f9c90e; padding: 2px 0 2px 10px; margin: 10px 0; }"
    ".partner b { color: #333333; }";

// The browser pages: the game's honey colours.
constexpr const char* kLegalStyle =
    "body { margin: 0; background: #fdf3d0; color: #440a00; font-family: Dosis, sans-serif;"
    " font-size: 17px; }"
    ".top { background: #f9c90e; padding: 16px 20px; border-bottom: 3px solid #e0a800; }"
    "h1 { font-size: 28px; margin: 0; }"
    ".text { padding: 8px 20px 24px 20px; }"
    "h2 { font-size: 20px; margin: 18px 0 4px 0; }"
    "p { margin: 0 0 10px 0; }";

// `title` is used twice, for the browser's title and for the heading in the bar, so the two cannot
// differ.
std::string legalPage(const std::string& title, const std::string& text) {
    return document(
        title, kLegalStyle,
        "<div class=\"top\"><h1>" + title + "</h1></div><div class=\"text\">" + text + "</div>");
}

}  // namespace

// Adjacent literals join with nothing between them, so a literal that breaks off within a sentence
// ends in a space; keep that when rewording.
std::string termsPage() {
    return document(
        "Terms of Use", kConsentStyle,
        "<h1>Terms of Use</h1>"
        "<p>Combwork is a puzzle game by Quillfen Games. These terms say what you may expect "
        "from us and what we ask of you.</p>"
        "<h2>Playing</h2>"
        "<p>The game is free to play. Some puzzles carry bee coins, and coins buy hints. Coins "
        "have no value outside the game and cannot be exchanged for money.</p>"
        "<h2>Your progress</h2>"
        "<p>Your progress is kept on your device. When you log in with your social account, we "
        "also keep your level, stage and coins on our server, so that you can keep playing on "
        "another device. You can ask for this data, or for it to be deleted, from the game's Data "
        "Settings.</p>"
        "<h2>Advertising</h2>"
        "<p>The game shows ads. On the next page you choose whether they may be personalised.</p>"
        "<h2>Age</h2>"
        "<p>By agreeing you confirm that you are over 16 years old.</p>"
        "<h2>Changes</h2>"
        "<p>When these terms change, the game asks you again before you play.</p>");
}

// Shares its style with termsPage; the `.partner` rules in that style are there for the boxes of
// this page.
std::string adConsentPage() {
    return document(
        "Our advertising partners", kConsentStyle,
        "<h1>Our advertising partners</h1>"
        "<p>These partners show the game's ads and measure how they are seen. With your consent "
        "they may use your device's advertising identifier to choose ads that suit you.</p>"
        "<div class=\"partner\"><b>Ad network</b><br>Shows the banner at the bottom of the "
        "screen and the full-screen ads between puzzles.</div>"
        "<div class=\"partner\"><b>Reward video provider</b><br>Shows the videos you may choose "
        "to watch to double your bee coins.</div>"
        "<div class=\"partner\"><b>Measurement partner</b><br>Counts how many ads were shown and "
        "watched, so that the game's makers are paid for them.</div>"
        "<p>Without your consent the ads you see are not personalised. You can change your "
        "choice at any time in the game's Data Settings.</p>");
}

// Collects the cards first, then sets them between the header and the foot. `appId` must match a
// table entry exactly, case included: `com.quillfengames.hivesort` leaves three cards, while an
// empty or unknown id leaves all four.
std::string moreAppsPage(const std::string& appId) {
    std::string cards;
    for (const Game& game : kGames) {
        if (appId == game.appId) {
            continue;
        }
        // The chain starts with a std::string because two character pointers cannot be added. The
        // link is the scheme word, a colon and then the whole store address, so it is addressed to
        // the game and not straight to the store. The empty div at the end clears the icon's
        // float; without it a card with little text could end above the bottom of its icon.
        cards += std::string(R"(<div class="game"><div class="icon" style="background:)") +
                 game.colour + R"(">)" + game.initial + R"(</div><p class="name">)" + game.name +
                 R"(</p><p class="about">)" + game.blurb + R"(</p><a class="get" href=")" +
                 kSchemeWord + ":" + kStoreUrl + game.appId +
                 R"(">Get it</a><div class="end"></div></div>)";
    }
    // The class names here have to agree with those in the card and header markup; a class renamed
    // on one side silently loses its style.
    const std::string style =
        "body { margin: 0; background: #fdf3d0; color: #440a00; font-family: Dosis, sans-serif;"
        " font-size: 16px; }"
        ".top { background: #f9c90e; padding: 14px 16px 18px 16px; border-bottom: 3px solid"
        " #e0a800; }"
        ".back { display: inline-block; background: #440a00; color: #fdf3d0; text-decoration:"
        " none; font-weight: bold; padding: 6px 14px; border-radius: 14px; font-size: 15px; }"
        "h1 { font-size: 28px; margin: 14px 0 2px 0; }"
        ".lead { margin: 0; }"
        ".game { background: #ffffff; margin: 12px 12px 0 12px; padding: 12px; border-radius:"
        " 14px; border: 2px solid #f0d78a; }"
        ".icon { float: left; width: 56px; height: 56px; border-radius: 14px; margin-right: 12px;"
        " color: #ffffff; font-size: 30px; font-weight: bold; text-align: center; line-height:"
        " 56px; }"
        ".name { font-size: 19px; font-weight: bold; margin: 0; }"
        ".about { font-size: 14px; margin: 2px 0 8px 0; }"
        ".get { display: inline-block; background: #6fb22c; color: #ffffff; text-decoration:"
        " none; font-weight: bold; padding: 5px 16px; border-radius: 12px; font-size: 15px; }"
        ".end { clear: both; }"
        ".foot { text-align: center; font-size: 13px; margin: 18px 0 20px 0; color: #8a5a2b; }";
    // The back link is the scheme word followed by `:back`, so it leads into the game just as the
    // store links do.
    return document(
        "More games", style,
        std::string(R"(<div class="top"><a class="back" href=")") + kSchemeWord +
            R"(:back">&#8592; Back to the hive</a><h1>More games from Quillfen</h1>)"
            R"(<p class="lead">Small, calm puzzles to carry in your pocket.</p></div>)" +
            cards + R"(<p class="foot">Quillfen Games</p>)");
}

// The paragraph on the social login covers the columns fb_id, level, stage, coins, app_version and
// os of the save_records table in PostgresStorage.cpp; storing more about a player would make this
// text incomplete.
std::string privacyPolicyPage() {
    return legalPage(
        "Privacy Policy",
        "<p>This policy says which data Combwork keeps and why.</p>"
        "<h2>On your device</h2>"
        "<p>Your levels, stages, coins and settings are stored on your device only.</p>"
        "<h2>With a social login</h2>"
        "<p>When you log in, we store your social account's id, your level, stage and coins, the "
        "game's version and your device's system on our server, to keep your progress safe.</p>"
        "<h2>Advertising and analytics</h2>"
        "<p>Our partners show ads and count how the game is played. They use your advertising "
        "identifier only with your consent, which you can change in the game's Data Settings."
        "</p>"
        "<h2>Your rights</h2>"
        "<p>Ask for your data or for its deletion from the game's Data Settings, or write to "
        "support@quillfengames.com.</p>");
}

// Passes only the paragraphs, since legalPage makes the heading from the title.
std::string licenseAgreementPage() {
    return legalPage(
        "License Agreement",
        "<p>Quillfen Games grants you a personal licence to play Combwork on your devices.</p>"
        "<h2>What you may do</h2>"
        "<p>Install the game, play it and share it through your app store.</p>"
        "<h2>What you may not do</h2>"
        "<p>Sell the game or its content, change or copy its code or art, or use it to break the "
        "law.</p>"
        "<h2>No warranty</h2>"
        "<p>The game is provided as it is. We do our best to keep it working and your progress "
        "safe.</p>");
}

}  // namespace server
