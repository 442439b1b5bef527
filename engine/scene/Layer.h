#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A full-screen grouping node: its content size is the visible size and it is
// positioned by its lower-left corner (anchor ignored) unless told otherwise.
class Layer : public Node {
  public:
    static RefPtr<Layer> create();
    bool init() override;
    const char* getTypeName() const override { return "Layer"; }

  protected:
    Layer() = default;
};

}  // namespace engine
