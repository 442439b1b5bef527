#pragma once

#include "game/ui/CPopup.h"

// Feedback: shows the support address and offers to write a support mail. The
// mail is composed only after the popup has flown out, and only when "send_mail"
// was the button tapped. Opened from the slide menu.
class HelpPopup : public CPopup {
  public:
    static engine::RefPtr<HelpPopup> createPopup(BaseScene* scene);
    ~HelpPopup() override;
    void onClick(engine::Node* sender) override;
    void onHide() override;
    const char* getTypeName() const override { return "HelpPopup"; }

  protected:
    HelpPopup();
    using CPopup::init;
    bool init(BaseScene* screen);
};
