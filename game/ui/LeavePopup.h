#pragma once

#include "game/ui/CPopup.h"

// Asks whether to quit. "exit" ends the application half a second after its
// click sound (the popup stays open until then); close or the back key only
// closes the popup. Opened by a double back press on any screen and by back on
// the home screen.
class LeavePopup : public CPopup {
  public:
    static engine::RefPtr<LeavePopup> createPopup(BaseScene* scene);
    ~LeavePopup() override;
    void onClick(engine::Node* sender) override;
    const char* getTypeName() const override { return "LeavePopup"; }

    static constexpr float kExitDelaySec = 0.5f;

  protected:
    LeavePopup();
    using CPopup::init;
    bool init(BaseScene* screen);
};
