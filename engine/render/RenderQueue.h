#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

class Node;
class Texture2D;

enum class BlendMode : uint8_t {
    Normal,    // source alpha, one minus source alpha (straight alpha)
    Additive,  // source alpha, one
};

struct Vertex {
    Vec2 position;   // design points, world space
    Vec2 texCoords;  // 0..1, v down (image row 0 at v = 0)
    Color4B color;   // straight alpha
};

// Corners in the order bottom-left, bottom-right, top-left, top-right (by the
// quad's own orientation); drawn as triangles (0, 1, 2) and (1, 3, 2).
struct Quad {
    Vertex bottomLeft;
    Vertex bottomRight;
    Vertex topLeft;
    Vertex topRight;
};

struct Material {
    const Texture2D* texture = nullptr;  // null for solid quads (vertex colour only)
    BlendMode blend = BlendMode::Normal;

    bool operator==(const Material&) const = default;
};

struct ClipOptions {
    // Stencil pixels whose alpha is not above this (0..1) do not clip in; 1
    // means the stencil's whole quads count.
    float alphaThreshold = 1.0f;
    // Draw the content outside the stencil instead of inside.
    bool inverted = false;
};

// One entry as a node submitted it, in submission order.
struct RenderCommand {
    enum class Type : uint8_t { Quads, BeginClip, BeginClipContent, EndClip };

    Type type = Type::Quads;
    float globalZ = 0;
    Material material;             // Quads
    uint32_t firstQuad = 0;        // Quads: into the submitted quads
    uint32_t quadCount = 0;        // Quads
    float area = 0;                // Quads: points² of its quads' bounds (measured when culling)
    Rect shownBounds;              // Quads, when culling: what of those bounds can show
    ClipOptions clip;              // BeginClip
    uint32_t matchingContent = 0;  // BeginClip: index of its BeginClipContent command
    uint32_t matchingEnd = 0;      // BeginClip: index of its EndClip command
    const Node* node = nullptr;    // who submitted it
};

// The most textures one draw step samples. GLES 2 gives every fragment shader
// at least eight samplers; a renderer with fewer says so
// (Renderer::getMaxStepTextures, which the Director hands to the queue).
constexpr uint32_t kMaxStepTextures = 8;

// What a renderer executes, in order, after finish().
//
// A Draw step is one draw call: its quads may come from up to
// kMaxStepTextures textures (sheets), and getQuadSlots() says, per quad,
// which of the step's textures it samples; a null texture is a solid quad
// (vertex colour only, as if the texture were opaque white).
//
// A clipping group is BeginStencil, the Draw steps of the stencil, BeginContent,
// the Draw steps of the content, EndClip. Stencil draws write only the stencil
// (where a textured stencil's alpha is above the threshold), nested groups
// clip inside their outer group, and EndClip restores the stencil of the
// enclosing group (its matchingStep is the index of the group's BeginStencil,
// so a renderer can redraw the stencil steps to undo them).
struct RenderStep {
    enum class Type : uint8_t { Draw, BeginStencil, BeginContent, EndClip };

    Type type = Type::Draw;
    BlendMode blend = BlendMode::Normal;                        // Draw
    uint32_t textureCount = 0;                                  // Draw: at least 1
    std::array<const Texture2D*, kMaxStepTextures> textures{};  // Draw: null = solid
    float area = 0;          // Draw: design points² its quads' bounds cover, summed
    uint32_t firstQuad = 0;  // Draw: into getQuads()
    uint32_t quadCount = 0;  // Draw
    // Draw: the quad commands it draws, in drawing order (the first Draw step
    // also the backdrop's, which the clear before it draws).
    uint32_t submissions = 0;
    ClipOptions clip;           // clip steps
    uint32_t depth = 0;         // clip steps: 1 for an outermost group
    uint32_t matchingStep = 0;  // EndClip and BeginContent: index of the group's BeginStencil
    // BeginStencil: the stencil is one axis-aligned quad drawn whole (not
    // inverted), covering `rectangle` (design points). A renderer may clip to
    // the rectangle instead (a scissor) and leave out the stencil's Draw step,
    // which the queue's drawCalls do not count.
    bool rectangular = false;
    Rect rectangle;

    // Draw: every quad is solid (the step's only texture is null).
    [[nodiscard]] bool isSolid() const { return textureCount == 1 && textures[0] == nullptr; }
};

// What a frame drew. The queue counts its batches (drawCalls), quads and
// vertices; the renderer adds the draw calls it really issued and the share
// of the frame's area it redrew (a renderer that redraws everything: as many
// calls as batches, share 1).
struct FrameStats {
    uint32_t drawCalls = 0;
    uint32_t quads = 0;
    uint32_t vertices = 0;
    uint32_t issuedDrawCalls = 0;
    double damagedShare = 1;
};

// The frame as the scene graph submits it during visit(), and, after finish(),
// as the renderer draws it.
//
// Drawing order: commands are stably sorted by global z-order; a clipping group
// sorts as one piece at the global z of its clipping node, and its stencil and
// content are each sorted the same way inside it. Culling (setCullRect) then
// leaves out what cannot show. Batching: consecutive draws with the same
// blend (and, by construction, the same clipping state) become one draw step,
// whatever their textures, until a step would need more textures than the
// renderer binds at once, or a step of several textures would cost too much
// to fill: on a software rasterizer every fragment of such a step reads each
// of its textures, so a step of k textures may cover, summed over its quads,
// at most kSharedStepBudget of the view's area divided by k - 1 (more costs
// more than the draw calls it saves; render_bench), unless that would give
// the frame more than kMostDrawCalls steps: then the budget is widened until
// they fit (no frame costs more calls than that for the sake of filling
// less). Neighbouring steps that sample the same textures are one step (a
// split there saves no texture read). A frame whose first draw paints the whole view with one
// opaque colour (a screen's ground) starts from that colour instead (getBackdrop): the renderer
// clears to it, which it does anyway, and the draw is no step. Every renderer draws from the same
// steps, so the headless counts equal the real ones.
//
// The queue keeps its storage between frames (clear() keeps capacity), so a
// steady frame allocates nothing. Owned by the Director; main thread only.
class RenderQueue {
  public:
    void clear();

    // Room for `count` quads of one material, to be filled in by the caller;
    // valid until the next add.
    Quad* addQuads(const Material& material, uint32_t count, const Node* node);
    void addQuad(const Material& material, const Quad& quad, const Node* node);

    void beginClip(const ClipOptions& options, const Node* node);
    void beginClipContent();
    void endClip();

    // The global z-order that new commands get; nodes set it for their subtree.
    float getGlobalZ() const { return globalZ_; }
    void setGlobalZ(float globalZ) { globalZ_ = globalZ; }

    // Leaves out of the frame, at finish(), every quad command whose quads lie
    // wholly outside `rect` (design points), or outside the stencil's quads of
    // a clipping group it is the content of (an inverted group hides only
    // inside them, so it culls nothing; a stencil with no area shows nothing
    // of its content), and every one whose corners all have alpha 0 (outside
    // a stencil: a transparent layer changes no pixel); then every clipping
    // group with no content left, which would draw nothing. With the view's
    // pixels per point, quads that cover no pixel centre are left out too (GL
    // draws a pixel only where its centre is covered). Kept across clear();
    // unset, nothing is culled.
    void setCullRect(const Rect& rect, Vec2 pixelsPerPoint = {}) {
        cullRect_ = rect;
        pixelsPerPoint_ = pixelsPerPoint;
        culling_ = true;
    }
    [[nodiscard]] bool isCulling() const { return culling_; }

    // A step of k > 1 textures covers at most this share of the view's area
    // (the cull rect's; unlimited without one) divided by k - 1.
    static constexpr float kSharedStepBudget = 0.25f;
    // The draw steps a frame may take before the budget is widened (4 times,
    // 16 times, then none) to join more.
    static constexpr uint32_t kMostDrawCalls = 20;

    // How many textures one draw step may sample (1..kMaxStepTextures; the
    // renderer's limit). Kept across clear().
    void setMaxStepTextures(uint32_t count);
    [[nodiscard]] uint32_t getMaxStepTextures() const { return maxStepTextures_; }

    // Whether groups whose stencil is one rectangle are marked `rectangular`
    // (default true; off, every group goes through its stencil). Kept across
    // clear().
    void setRectangleClips(bool enabled) { rectangleClips_ = enabled; }

    // Sorts, culls and batches; then the getters below describe the frame.
    void finish();

    const std::vector<RenderCommand>& getCommands() const { return commands_; }
    // Indices into getCommands(), in the order they are drawn.
    const std::vector<uint32_t>& getDrawOrder() const { return drawOrder_; }
    const std::vector<RenderStep>& getSteps() const { return steps_; }
    // The colour the frame starts from, when its first draw is one solid
    // quad of one opaque colour, drawn normally, covering the whole cull
    // rect: that draw is left out of the steps, and a renderer clears to
    // the colour instead (the same pixels). Unset otherwise, or unculled.
    [[nodiscard]] const std::optional<Color4B>& getBackdrop() const { return backdrop_; }
    const std::vector<Quad>& getQuads() const { return sorted_ ? sortedQuads_ : quads_; }
    // Per quad of getQuads(): the slot of its draw step's textures it samples.
    [[nodiscard]] const std::vector<uint8_t>& getQuadSlots() const { return slots_; }
    // The quads as submitted, which RenderCommand::firstQuad indexes.
    const std::vector<Quad>& getSubmittedQuads() const { return quads_; }
    FrameStats getStats() const { return stats_; }

  private:
    struct SortItem {
        float globalZ;
        uint32_t first;  // command index
        uint32_t last;   // inclusive: the EndClip of a group, else == first
    };

    struct CullLevel {
        Rect outer;                // what the group's stencil is culled by
        bool outerNone;            // nothing of the enclosing content shows
        Rect stencil;              // the bounds of the stencil's quads so far
        bool hasStencil;           // any stencil quads yet
        bool inStencil;            // the stencil part, not the content
        size_t keptAtBegin;        // where the group's commands start in the drawing order
        size_t keptAtContent = 0;  // where its content's start
    };

    void sortRange(uint32_t begin, uint32_t end);
    // Drops culled commands from the drawing order; true when any was.
    bool cull();
    [[nodiscard]] bool coversAPixelCentre(const Rect& bounds) const;
    void emitSorted(SortItem item);
    // The steps, with the budget widened until they fit kMostDrawCalls.
    void appendSteps();
    void appendStepsOnce();
    // Marks the group beginning at drawOrder_[at] (its BeginStencil is the
    // last step) rectangular if its stencil is one rectangle drawn whole.
    void markRectangularStencil(size_t at);
    void joinStepsOfTheSameTextures();
    [[nodiscard]] bool paintsTheWholeView(const RenderCommand& command) const;
    void countTheBackdrop();
    void appendDraw(const RenderCommand& command);
    // The slot of `texture` in the last step (which grows by `area`), added
    // if there is room; -1 when the step cannot take it.
    int slotInLastStep(const Texture2D* texture, float area);

    std::vector<RenderCommand> commands_;
    std::vector<Quad> quads_;
    std::vector<uint32_t> openClips_;
    float globalZ_ = 0;
    bool hasGlobalZ_ = false;

    Rect cullRect_;
    Vec2 pixelsPerPoint_;  // 0: not known
    bool culling_ = false;
    std::vector<CullLevel> cullStack_;

    std::vector<uint32_t> drawOrder_;
    std::vector<SortItem> sortScratch_;
    std::vector<Quad> sortedQuads_;
    bool sorted_ = false;
    std::vector<RenderStep> steps_;
    std::optional<Color4B> backdrop_;
    std::vector<uint8_t> slots_;
    uint32_t maxStepTextures_ = kMaxStepTextures;
    float budgetWidening_ = 1;  // of kSharedStepBudget, this frame
    bool rectangleClips_ = true;
    std::vector<uint32_t> stepClipStack_;
    std::vector<uint32_t> stepIndex_;  // old step index to kept one, while joining
    FrameStats stats_;
};

// Sets the queue's global z-order for a node's subtree (a node without a
// global z of its own keeps its parent's) and restores it on leaving.
class GlobalZScope {
  public:
    GlobalZScope(RenderQueue& queue, float nodeGlobalZ)
        : queue_(queue), outer_(queue.getGlobalZ()) {
        if (nodeGlobalZ != 0) {
            queue_.setGlobalZ(nodeGlobalZ);
        }
    }
    ~GlobalZScope() { queue_.setGlobalZ(outer_); }
    GlobalZScope(const GlobalZScope&) = delete;
    GlobalZScope& operator=(const GlobalZScope&) = delete;

  private:
    RenderQueue& queue_;
    float outer_;
};

}  // namespace engine
