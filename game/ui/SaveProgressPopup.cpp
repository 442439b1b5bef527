/*
 * Lays out the login offer and reacts to the answer. Only "fb_login" does more than close the
 * popup: it starts the platform login and hides without waiting for the outcome. clickedName
 * carries the answer, and onClick reads it only after takeClick has accepted the tap.
 */
#include "game/ui/SaveProgressPopup.h"

#include "game/app/PlatformBridge.h"
#include "game/scenes/ScreenParts.h"
#include "game/ui/CButton.h"
#include "game/ui/CLabel.h"

engine::RefPtr<SaveProgressPopup> SaveProgressPopup::createPopup(BaseScene* scene) {
    auto popup = engine::RefPtr<SaveProgressPopup>::adopt(new SaveProgressPopup());
    return popup->init(scene) ? popup : nullptr;
}

SaveProgressPopup::SaveProgressPopup() {
    clickedName = "close";
}

SaveProgressPopup::~SaveProgressPopup() = default;

bool SaveProgressPopup::init(BaseScene* screen) {
    if (!CPopup::init(screen, 690, 900)) {
        return false;
    }
    const float middle = popupSize.width / 2;
    // Two separately translated strings form one label with a fixed break between them; the
    // negative spacing draws the two lines together.
    addText(localized("kSaveYour") + "\n" + localized("kProgress"), TextStyle::Title, 84,
            {middle, 765})
        ->setLineSpacing(-25);
    addImage("fb_icon.png", {middle, 540});
    addText(localized("kSaveProgressDescription"), TextStyle::Body, 30, {middle, 342});
    CButton* login = addButton("fb_login", "btn_4.png", {520, 82}, {middle, 216});
    // The last argument is the button's width less 50, here 470, and has to follow the width if
    // that changes.
    addButtonText(login, localized("kFBLogin"), ButtonStyle::Plain, 42, 520 - 50);
    CButton* noThanks = addButton("no_thanks", "btn_2.png", {278, 63}, {middle, 126});
    addButtonText(noThanks, localized("kNoThanks"), ButtonStyle::Red, 35);
    return true;
}

void SaveProgressPopup::onClick(engine::Node* sender) {
    if (!takeClick(sender)) {
        return;
    }
    if (clickedName == "fb_login") {
        PCFBLogin();
        hide();
    } else if (clickedName == "no_thanks" || clickedName == "close") {
        hide();
    }
}
