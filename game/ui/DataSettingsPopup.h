#pragma once

#include "game/ui/CPopup.h"

// Data settings: asks the platform for the player's stored data, or reopens
// the ad-consent page of the consent screen. Both act after the fly-out; close
// does nothing more. Opened from the slide menu once the consent dialog has
// been shown.
class DataSettingsPopup : public CPopup {
  public:
    static engine::RefPtr<DataSettingsPopup> createPopup(BaseScene* scene);
    ~DataSettingsPopup() override;
    void onClick(engine::Node* sender) override;
    void onHide() override;
    const char* getTypeName() const override { return "DataSettingsPopup"; }

  protected:
    DataSettingsPopup();
    using CPopup::init;
    bool init(BaseScene* screen);
};
