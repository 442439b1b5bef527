#pragma once

#include "game/ui/FavoScene.h"

// The top-bar screen with nothing of its own.
class TopBarScene : public FavoScene {
  public:
    static engine::RefPtr<TopBarScene> create() {
        auto scene = engine::RefPtr<TopBarScene>::adopt(new TopBarScene());
        scene->init();
        return scene;
    }
};
