#pragma once

#include "engine/render/RenderQueue.h"
#include "engine/scene/Node.h"

namespace engine {

// Draws its children only where its stencil node draws (or, inverted, only
// where it does not). With an alpha threshold below 1, only stencil pixels
// whose alpha is above the threshold count (0: every pixel that is not fully
// transparent). The stencil is held by the clipping node, placed in its
// coordinates, and enters and leaves the scene with it (so actions on the
// stencil run), but it is not a child: getParent() of the stencil is null.
// Without a visible stencil nothing is drawn, or everything when inverted.
class ClippingNode : public Node {
  public:
    static RefPtr<ClippingNode> create();
    static RefPtr<ClippingNode> create(Node* stencil);
    bool init() override;
    bool init(Node* stencil);
    const char* getTypeName() const override { return "ClippingNode"; }

    Node* getStencil() const { return stencil_.get(); }
    void setStencil(Node* stencil);
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setAlphaThreshold(float threshold);
    bool isInverted() const { return inverted_; }
    void setInverted(bool inverted);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void visit(RenderQueue& queue, const AffineTransform& parentTransform,
               bool parentDirty) override;

  protected:
    ClippingNode() = default;

  private:
    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1.0f;
    bool inverted_ = false;
};

}  // namespace engine
