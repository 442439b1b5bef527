#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a screen. Its content size is the director's visible size and it
// is positioned by its lower-left corner (anchor ignored). The Director holds
// the running scene and the stack of scenes below it.
class Scene : public Node {
  public:
    static RefPtr<Scene> create();
    bool init() override;
    const char* getTypeName() const override { return "Scene"; }

    // True for scenes that animate a change between two other scenes.
    virtual bool isTransition() const { return false; }

  protected:
    Scene() = default;
};

}  // namespace engine
