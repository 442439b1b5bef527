/*
 * Lays out the feedback panel and handles its buttons in two steps. onClick only closes the popup,
 * whichever button was tapped, and onHide then reads clickedName to decide whether a mail is
 * wanted. clickedName must therefore keep its value from the tap until onHide has run.
 */
#include "game/ui/HelpPopup.h"

#include "game/app/AppConfig.h"
#include "game/app/PlatformBridge.h"
#include "game/scenes/ScreenParts.h"
#include "game/ui/CButton.h"
#include "game/ui/CLabel.h"

engine::RefPtr<HelpPopup> HelpPopup::createPopup(BaseScene* scene) {
    auto popup = engine::RefPtr<HelpPopup>::adopt(new HelpPopup());
    return popup->init(scene) ? popup : nullptr;
}

HelpPopup::HelpPopup() {
    // The value before any tap, so that hiding without a button does not lead to a mail.
    clickedName = "close";
}

HelpPopup::~HelpPopup() = default;

bool HelpPopup::init(BaseScene* screen) {
    if (!CPopup::init(screen, 690, 900)) {
        return false;
    }
    const float middle = popupSize.width / 2;
    const CLabel* title = addText(localized("kFeedback"), TextStyle::Title, 98, {middle, 801});
    // Placed from the title's lower edge, 8 units down, so it moves along when a translation makes
    // the title taller.
    addText(appConfig().supportEmail, TextStyle::Body, 30,
            {middle, title->getBoundingBox().getMinY() - 8});
    addImage("emoji_1f61f.png", {middle, 540});
    addText(localized("kFeedbackDescription"), TextStyle::Body, 30, {middle, 342});
    CButton* mail = addButton("send_mail", "btn_1.png", {360, 82}, {middle, 216});
    addButtonText(mail, localized("kSendMail"), ButtonStyle::Green, 49, 360 - 50);
    CButton* noThanks = addButton("no_thanks", "btn_2.png", {278, 63}, {middle, 126});
    addButtonText(noThanks, localized("kNoThanks"), ButtonStyle::Red, 37);
    return true;
}

void HelpPopup::onClick(engine::Node* sender) {
    if (!takeClick(sender)) {
        return;
    }
    if (clickedName == "close" || clickedName == "no_thanks" || clickedName == "send_mail") {
        hide();
    }
}

void HelpPopup::onHide() {
    if (clickedName == "send_mail") {
        PCSupportMail();
    }
}
