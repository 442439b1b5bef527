#pragma once

#include "game/ui/CPopup.h"

// Offers the social login that turns the cloud save on. "fb_login" starts the
// login at once and closes the popup; the result arrives later as "notif_7".
// Opened from the home screen and the slide menu while no login id is known.
class SaveProgressPopup : public CPopup {
  public:
    static engine::RefPtr<SaveProgressPopup> createPopup(BaseScene* scene);
    ~SaveProgressPopup() override;
    void onClick(engine::Node* sender) override;
    const char* getTypeName() const override { return "SaveProgressPopup"; }

  protected:
    SaveProgressPopup();
    using CPopup::init;
    bool init(BaseScene* screen);
};
