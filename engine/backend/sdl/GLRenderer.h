#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/backend/sdl/GLBlit.h"
#include "engine/backend/sdl/GLFrameTarget.h"
#include "engine/backend/sdl/GLProgram.h"
#include "engine/backend/sdl/PassCover.h"
#include "engine/backend/sdl/PassRuns.h"
#include "engine/backend/sdl/PixelRect.h"
#include "engine/render/Renderer.h"

namespace engine {

// The Renderer on OpenGL 2.1 / OpenGL ES 2. It keeps textures as GL textures
// and draws the RenderQueue's steps as they come: one glDrawElements per draw
// step (a step above kMaxQuadsPerCall quads is split, since indices are 16
// bits for ES 2). A step from one sheet uses a one-sampler program; a step
// from several binds them to as many texture units (at most the fragment
// samplers GL has, and kMaxStepTextures) and uses the program with that many
// samplers, its quads' slots going along as a vertex attribute; solid quads among them sample a 1 ×
// 1 white texture, which leaves their colour as it is. Clipping groups go through the stencil
// buffer, one bit per nesting level (so eight levels; deeper groups draw
// unclipped inside the eighth), except a rectangle on the axes, which is a
// scissor rectangle when that covers the very pixels its quad would. Each
// frame redraws only its damage (Renderer::getDamage) onto the last one, so
// frames are drawn where they are kept: by default an offscreen target the
// size of the view's frame in pixels, mapped from the view's design size (a
// window's back buffer is undefined after a swap); for a window that never
// swaps, and so keeps what it shows in its back buffer, straight into the
// game's area there (placeFrames), so that each change is drawn once.
// present() puts the whole last frame on the window, takeWindowRegions()
// gives the window's parts that changed since, and readPixels() reads the
// frame back.
//
// Where a frame is drawn whole while its first steps stay as they were (the
// ground under an animation that turns), those steps are kept drawn in a
// frame-sized layer and copied 1 : 1 into every later pass instead of
// clearing and drawing them again (by the driver's blit where the frame is
// offscreen, else drawn), for as long as they stay the same; its
// last steps likewise (what lies over the animation), drawn onto a
// transparent layer and composited where they have pixels. Where some of a
// layer's steps change but come from the same nodes as before (a glint
// passing over a title), the layer is drawn again only where they were and
// are; it is given back once other steps take their place
// (GLRendererLayers.cpp).
//
// A pass of a partial frame draws, of each step that reaches into it, only
// the quads from the first that reaches it to the last; those of a step of
// several sheets go sheet by sheet with one-sheet programs where the frame's
// calls stay within those of a whole frame (a several-sheet program reads
// every one of its sheets for every fragment, on llvmpipe), else in one call.
// A clipping group none of whose draws reaches into the pass is left out
// whole; one that does clears its stencil bit only where its draws reach.
//
// Where a quad that writes its source exactly (PassCover: opaque, the normal
// blend, outside every clipping group, on the axes) hides all of a pass or a
// band of it, what was drawn before it, the pass's clear included, is drawn
// only where the pass still shows.
//
// Only a stencil's draws with an alpha threshold use programs that can
// discard fragments: a software rasterizer (llvmpipe) gives every fragment
// of such a program a slower path, even when nothing is discarded.
//
// Made and used with the window's GL context current; owned by the Director
// like every renderer, and it must go before the context does.
class GLRenderer : public Renderer {
  public:
    static constexpr uint32_t kMaxQuadsPerCall = 16384;

    // Null, with the reason in `error`, when the shaders do not build.
    static std::unique_ptr<GLRenderer> create(std::string& error);
    ~GLRenderer() override;

    // Where frames are drawn and kept from now on: `windowArea` of the back
    // buffer of the window whose context is current (pixels from the
    // lower-left corner, the view's frame size), for a window that never
    // swaps; without one, or on a window without the stencil bits clipping
    // needs, the offscreen target. True when that moves them: the last frame
    // is gone then (forgetFrame).
    bool placeFrames(std::optional<Rect> windowArea);
    [[nodiscard]] bool keepsFramesInWindow() const { return windowArea_.has_value(); }
    // The pixels the last frame was kept in are gone: the next frame is drawn
    // whole, and none is shown before it.
    void forgetFrame();

    // The whole last frame in `area` of the window (of this size in pixels,
    // `area` from its lower-left corner), everything beside it cleared: into
    // `picture`, made at the window's size, instead of the window when given.
    // Frames kept in the window are already there, so only the rest is
    // cleared on the window itself.
    void present(int windowPixelsWide, int windowPixelsHigh, const Rect& area,
                 GLFrameTarget* picture = nullptr);
    // For frames kept in the window: the parts of it (window pixels) that
    // frames changed since the window last showed them; they are taken as
    // shown. False for frames kept offscreen, or before a frame: present()
    // the whole window then.
    bool takeWindowRegions(std::vector<PixelRect>& regions);
    bool readPixels(Image& out) const override;
    // A frame has been drawn (and can be shown or read).
    [[nodiscard]] bool hasFrame() const { return hasFrame_; }

    // glDrawElements calls of the last frame, stencil draws and splits
    // included (the base's frame stats count the queue's batches).
    uint32_t getIssuedDrawCalls() const { return issuedDrawCalls_; }
    // The quads those calls drew.
    [[nodiscard]] uint32_t getIssuedQuads() const { return issuedQuads_; }
    // The stencil pixels the last frame's clipping groups cleared (a bit each).
    [[nodiscard]] uint64_t getStencilClearedPixels() const { return stencilClearedPixels_; }

    [[nodiscard]] uint32_t getMaxStepTextures() const override { return maxStepTextures_; }

    // Whether passes leave out what an opaque quad hides (default true; off,
    // they draw everything that reaches them, for comparing).
    void setCullsHiddenQuads(bool culls) { cullsHiddenQuads_ = culls; }

    // Whether the context has the driver's framebuffer blit, and whether the
    // renderer may use it (tests draw the copies instead, as a context
    // without one does).
    [[nodiscard]] bool hasBlits() const { return blit_.exists(); }
    void allowBlits(bool allowed) { blitsAllowed_ = allowed; }

    // What the last drawn frame took from kept layers.
    struct LayerUse {
        uint32_t underSteps = 0;     // first steps copied from the layer instead of drawn
        bool underMade = false;      // the layer was drawn this frame
        bool underRepaired = false;  // the kept layer was drawn again where its steps changed
        bool underBlitted = false;   // copied by the driver's blit, not drawn
        uint32_t overSteps = 0;      // last steps composited from the layer over the rest
        bool overMade = false;
        bool overRepaired = false;
    };
    [[nodiscard]] const LayerUse& getLastLayerUse() const { return layerUse_; }
    // Whether a layer is kept now (its target holds memory).
    [[nodiscard]] bool keepsLayers() const {
        return under_.submissions > 0 || over_.submissions > 0;
    }

  protected:
    uint64_t uploadTexture(const Image& image, const TexParams& params) override;
    uint64_t reuploadTexture(uint64_t handle, const Image& image, bool sizeChanged,
                             const Rect& changed, const TexParams& params) override;
    void releaseTexture(uint64_t handle) override;
    void uploadTexParameters(uint64_t handle, const TexParams& params) override;
    bool keepsLastFrame() override;
    void drawFrame(const RenderQueue& queue) override;

  private:
    // Design points to clip space: x scale, y scale, x offset, y offset.
    using Transform = std::array<float, 4>;
    static constexpr float kUnsetTransform = std::numeric_limits<float>::quiet_NaN();
    enum class ClipPhase : uint8_t { Stencil, Content };
    struct ClipLevel {
        uint32_t depth;  // 1 for an outermost group
        ClipPhase phase;
        ClipOptions clip;
        bool scissored;     // a rectangle clipped by the scissor, no stencil bit
        PixelRect scissor;  // when scissored
    };
    struct ProgramState {
        GLProgram program;
        GLint transform = -1;
        GLint alphaThreshold = -1;
        // What its uniforms hold now (transforms are never NaN, so the first is set).
        Transform currentTransform{kUnsetTransform};
        float currentThreshold = 0;
        uint32_t samplers = 0;
        bool failed = false;  // an alpha-tested program that did not build
    };
    // A program for every count of sheets (solid, one, 2 … getMaxStepTextures()).
    struct ProgramSet {
        ProgramState solid;
        ProgramState textured;
        std::vector<ProgramState> slotted;  // 2, 3, … samplers
    };

    // A run of still steps kept drawn in a target of the frame's size.
    struct Layer {
        GLFrameTarget target;
        uint32_t submissions = 0;      // the run's quad submissions; 0: nothing kept
        Color4B background{};          // what the run was drawn on
        std::vector<PixelRect> shown;  // over: where its steps have pixels, not overlapping
    };

    GLRenderer() = default;
    bool init(std::string& error);
    void keepUnshownDamage(const FrameDamage& damage);
    bool bindFrame(int pixelsWide, int pixelsHigh);
    void scissorTo(const PixelRect& pass) const;
    void drawTargetInto(const Rect& area);
    void copyWindowFrameInto(GLFrameTarget& picture);
    bool buildPrograms(ProgramSet& set, std::string& error);
    void buildAlphaTested(ProgramState& program);
    static bool buildProgram(ProgramState& state, uint32_t samplers, bool alphaTested,
                             std::string& error);
    void makeWhiteTexture();
    void uploadSlots(const RenderQueue& queue);
    // `clear` is what every pass clears to: the frame's backdrop, else the clear colour.
    void beginFrame(int pixelsWide, int pixelsHigh, Size designSize, Color4B clear);
    void drawSteps(const RenderQueue& queue, const PixelRect* pass, size_t first, size_t end);
    void drawPass(const RenderQueue& queue, const PixelRect* pass, bool firstPass);
    void planLayers(const RenderQueue& queue, const FrameDamage& damage);
    void planUnder(const RenderQueue& queue, const FrameDamage& damage);
    void planOver(const RenderQueue& queue, const FrameDamage& damage);
    [[nodiscard]] size_t stillRunBoundary(const RenderQueue& queue, uint32_t submissions,
                                          bool exactly, bool fromEnd) const;
    bool drawLayer(Layer& layer, const RenderQueue& queue, size_t first, size_t end,
                   Color4B background);
    bool repairLayer(Layer& layer, const RenderQueue& queue, size_t first, size_t end);
    bool drawIntoLayer(Layer& layer, const RenderQueue& queue, size_t first, size_t end,
                       Color4B background, const std::vector<PixelRect>& parts, bool inPart);
    void copyLayerUnder(const PixelRect* pass, bool firstPass);
    void measureOverLayer(const RenderQueue& queue);
    void compositeOver();
    void drawLayerQuads(const GLFrameTarget& layer);
    void releaseLayer(Layer& layer);
    void releaseLayers();
    void measureSteps(const RenderQueue& queue);
    void planPasses(const RenderQueue& queue, const FrameDamage& damage);
    [[nodiscard]] PixelRect toPixels(const Rect& rect) const;
    void drawQuads(const RenderStep& step);
    void pointAttributesFor(uint32_t first, uint32_t count, bool slotted);
    void drawStepInPass(const RenderQueue& queue, const RenderStep& step);
    ProgramState& programFor(const RenderStep& step);
    // The program in use, with `transform` (by default the frame's).
    void useProgram(ProgramState& program);
    void useProgram(ProgramState& program, const Transform& transform);
    void setAlphaThreshold(float threshold);
    void bindTexture(uint32_t unit, GLuint name);
    void setBlend(BlendMode blend);
    void beginStencil(const RenderStep& step, const PixelRect& reach);
    void beginContent();
    void endClip();
    void applyClipState();
    bool scissorFor(const Rect& rect, PixelRect& out) const;
    [[nodiscard]] bool inScissoredStencil() const;
    void applyScissor();
    [[nodiscard]] GLuint stencilLevelBits() const;

    ProgramSet plain_;        // what content and most stencils draw with
    ProgramSet alphaTested_;  // stencils with an alpha threshold; built on first use
    ProgramState* currentProgram_ = nullptr;
    uint32_t maxStepTextures_ = 1;
    Transform transform_{1, 1, 0, 0};
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLuint slotBuffer_ = 0;             // a byte per vertex: the sampler it reads
    std::vector<uint8_t> vertexSlots_;  // what goes into it
    bool slotsBound_ = false;           // this frame's draws read the slot attribute
    // The vertex attributes point at the frame's quads from this one on
    // (the slot attribute too, when slotsPointed_).
    uint32_t attributesFirst_ = 0;
    bool quadsPointed_ = false;
    bool slotsPointed_ = false;
    GLuint whiteTexture_ = 0;  // what solid quads among textured ones sample
    GLFrameTarget target_;     // where frames are kept, unless in the window
    // Where frames are kept in the window's back buffer (window pixels).
    std::optional<PixelRect> windowArea_;
    GLint windowStencilBits_ = 0;
    bool hasFrame_ = false;

    std::array<GLuint, kMaxStepTextures> boundTextures_{};  // per texture unit
    uint32_t activeUnit_ = 0;
    BlendMode blend_ = BlendMode::Normal;
    float stencilThreshold_ = -1;
    std::vector<ClipLevel> clipStack_;
    PixelRect pass_;              // what the steps being drawn may touch
    bool passScissored_ = false;  // a partial redraw's pass: the scissor is on
    std::unordered_set<GLuint> liveTextures_;
    uint32_t issuedDrawCalls_ = 0;
    uint32_t issuedQuads_ = 0;
    uint64_t stencilClearedPixels_ = 0;
    Vec2 pixelsPerPoint_{1, 1};
    int pixelsWide_ = 0;  // of the last frame
    int pixelsHigh_ = 0;
    Color4B frameClear_;  // what this frame's passes clear to
    // Where the frame's lower-left pixel lies in the framebuffer drawn into.
    int frameLeft_ = 0;
    int frameBottom_ = 0;
    // Per step of the frame: what it can touch (a BeginStencil: its whole group).
    std::vector<PixelRect> stepPixels_;
    std::vector<size_t> groupEnds_;      // per BeginStencil: its EndClip (else the step count)
    std::vector<size_t> openGroups_;     // measureSteps' groups begun and not yet ended
    std::vector<PixelRect> quadPixels_;  // per quad of the frame, the same
    std::vector<PixelRect> passes_;      // what a partial frame redraws, one pass each
    Layer under_;
    Layer over_;
    size_t underEnd_ = 0;                // this frame's steps before this come from under_
    size_t overBegin_ = 0;               // and from this on from over_ (the step count: none)
    std::vector<Rect> layerChanges_;     // where a kept layer's steps changed this frame
    std::vector<PixelRect> layerParts_;  // the same in pixels, not overlapping
    std::vector<Quad> layerQuads_;
    LayerUse layerUse_;
    GLuint layerBuffer_ = 0;  // the quad a layer is copied with
    GLBlit blit_;
    bool blitsAllowed_ = true;
    // Calls the passes may add, sheet by sheet, before the frame issues more
    // than a whole one would.
    uint32_t spareCalls_ = 0;
    bool cullsHiddenQuads_ = true;
    std::vector<PassRun> passRuns_;  // of the step being drawn in a pass
    // Frame pixels drawn since the window was last presented (all of them
    // when unshownAll_).
    std::vector<PixelRect> unshown_;
    bool unshownAll_ = true;
};

}  // namespace engine
