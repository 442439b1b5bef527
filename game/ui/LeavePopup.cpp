/*
 * Builds the question about quitting and acts on the answer. A tap first has to pass takeClick;
 * after that clickedName alone picks between scheduling the end of the application and hiding the
 * panel.
 */
#include "game/ui/LeavePopup.h"

#include "engine/app/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "game/scenes/ScreenParts.h"
#include "game/services/SoundManager.h"
#include "game/ui/CButton.h"
#include "game/ui/CLabel.h"

namespace {

// Names the exit callback among those scheduled for the director.
constexpr const char* kExitKey = "delay for exit";

}  // namespace

engine::RefPtr<LeavePopup> LeavePopup::createPopup(BaseScene* scene) {
    auto popup = engine::RefPtr<LeavePopup>::adopt(new LeavePopup());
    return popup->init(scene) ? popup : nullptr;
}

LeavePopup::LeavePopup() {
    clickedName = "close";
}

LeavePopup::~LeavePopup() = default;

bool LeavePopup::init(BaseScene* screen) {
    if (!CPopup::init(screen, 690, 900)) {
        return false;
    }
    const float middle = popupSize.width / 2;
    // The negative spacing pulls the lines closer together when the large title wraps.
    addText(localized("kAreYouSure"), TextStyle::Title, 84, {middle, 765})->setLineSpacing(-25);
    addImage("emoji_1f61f.png", {middle, 459});
    // Left of the panel's centre (359), as the artwork was laid out.
    CButton* exit = addButton("exit", "btn_1.png", {360, 82}, {345, 207});
    addButtonText(exit, localized("kYesLeave"), ButtonStyle::Green, 49);
    return true;
}

void LeavePopup::onClick(engine::Node* sender) {
    if (!takeClick(sender)) {
        return;
    }
    if (clickedName == "exit") {
        SoundManager::getInstance()->playSound("Hex_Click");
        // On the application's scheduler: the exit comes even if the screen goes first.
        engine::Director* director = engine::Director::getInstance();
        // Runs once, kExitDelaySec (0.5 s) from now, which leaves time for the click sound. The
        // lambda captures nothing and asks for the director again, so it does not need this popup
        // to be alive.
        director->getScheduler()->schedule([](float) { engine::Director::getInstance()->end(); },
                                           director, 0, 0, kExitDelaySec, false, kExitKey);
    } else if (clickedName == "close") {
        hide();
    }
}
