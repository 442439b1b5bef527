/*
 * Builds a dialog with two choices and acts on the chosen one after the exit animation. onClick
 * just records the tapped name and starts hide; onHide compares that name later.
 */
#include "game/ui/DataSettingsPopup.h"

#include "engine/scene/Scene.h"
#include "game/app/GameManager.h"
#include "game/app/PlatformBridge.h"
#include "game/scenes/HandOver.h"
#include "game/scenes/ScreenParts.h"
#include "game/ui/CButton.h"
#include "game/ui/CLabel.h"

engine::RefPtr<DataSettingsPopup> DataSettingsPopup::createPopup(BaseScene* scene) {
    auto popup = engine::RefPtr<DataSettingsPopup>::adopt(new DataSettingsPopup());
    return popup->init(scene) ? popup : nullptr;
}

DataSettingsPopup::DataSettingsPopup() {
    // The back key can start hide without a tap; with this default, onHide then matches neither
    // choice and does nothing.
    clickedName = "close";
}

DataSettingsPopup::~DataSettingsPopup() = default;

bool DataSettingsPopup::init(BaseScene* screen) {
    // The frame makes the panel 718 × 830, so middle is 359.
    if (!CPopup::init(screen, 690, 750)) {
        return false;
    }
    const float middle = popupSize.width / 2;
    addText(localized("kDataSettings"), TextStyle::Title, 84, {middle, 667.5f})->setAutoScale(590);
    struct Choice {
        const char* name;
        const char* key;
        float y;
    };
    // List order is also entry order: my_data starts 0.1 s after the close button, and
    // change_consent 0.1 s after that.
    for (const Choice& choice :
         {Choice{"my_data", "kMyData", 450}, Choice{"change_consent", "kChangeConsent", 262.5f}}) {
        CButton* button = addButton(choice.name, "btn_1.png", {420, 90}, {middle, choice.y});
        addButtonText(button, localized(choice.key), ButtonStyle::Green, 35, 380, {0, -3});
    }
    return true;
}

void DataSettingsPopup::onClick(engine::Node* sender) {
    if (takeClick(sender)) {
        hide();
    }
}

void DataSettingsPopup::onHide() {
    if (clickedName == "change_consent") {
        GameManager::getInstance()->loadScene(createConsentScreen(true));
    } else if (clickedName == "my_data") {
        PCRequestData();
    }
}
