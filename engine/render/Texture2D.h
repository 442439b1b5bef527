#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/InkGrid.h"
#include "engine/render/OpaqueGrid.h"

namespace engine {

class Image;
class Renderer;

enum class TextureFilter : uint8_t { Linear, Nearest };
enum class TextureWrap : uint8_t { ClampToEdge, Repeat };

struct TexParams {
    TextureFilter minFilter = TextureFilter::Linear;
    TextureFilter magFilter = TextureFilter::Linear;
    TextureWrap wrapS = TextureWrap::ClampToEdge;
    TextureWrap wrapT = TextureWrap::ClampToEdge;
};

// A picture on the renderer, with its size in pixels. The pixels themselves
// live with the renderer (the headless one keeps none); the texture holds the
// renderer's handle for them. Made from an Image through the Director's
// renderer; without a renderer it still has a size but no handle. Textures
// are shared (TextureCache, sprite frames, sprites hold references).
class Texture2D : public Ref {
  public:
    // Null for an empty image.
    static RefPtr<Texture2D> createWithImage(const Image& image);

    // Replaces the pixels (the size may change, as when a glyph atlas grows).
    // `changed` is the part that differs, in image pixels, y down; a renderer
    // may upload only that part when the size stays. The ink and opacity
    // grids are dropped.
    void updateWithImage(const Image& image, const Rect& changed);

    // Where the pixels have ink, when the texture's maker measured it (empty
    // otherwise: then every part may show).
    [[nodiscard]] const InkGrid& getInkGrid() const { return inkGrid_; }
    void setInkGrid(InkGrid grid);

    // Where the pixels are wholly opaque, when the texture's maker measured
    // it (empty otherwise: then no part counts as opaque).
    [[nodiscard]] const OpaqueGrid& getOpaqueGrid() const { return opaqueGrid_; }
    void setOpaqueGrid(OpaqueGrid grid);

    // The same picture at half the width and height (HalfSizeImage), when its
    // maker made one: sprites shown at about half size or less draw that
    // instead, reading a quarter of the texels. Dropped with new pixels.
    [[nodiscard]] Texture2D* getHalfSize() const { return halfSize_.get(); }
    void setHalfSize(RefPtr<Texture2D> half);

    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    // In design points: pixels divided by the content scale factor.
    Size getContentSize() const;
    Size getContentSizeInPixels() const { return {float(pixelsWide_), float(pixelsHigh_)}; }

    void setTexParameters(const TexParams& params);
    const TexParams& getTexParameters() const { return params_; }

    // Changes whenever the pixels or how they are sampled change; never the
    // same for two textures, even one made where another was freed.
    uint64_t getVersion() const { return version_; }

    // For renderers: their name for the pixels (0 = none).
    uint64_t getBackendHandle() const { return handle_; }
    void setBackendHandle(uint64_t handle) { handle_ = handle; }
    Renderer* getRenderer() const { return renderer_; }

  private:
    friend class Renderer;
    Texture2D() = default;
    ~Texture2D() override;
    static uint64_t nextVersion();

    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    TexParams params_;
    InkGrid inkGrid_;
    OpaqueGrid opaqueGrid_;
    RefPtr<Texture2D> halfSize_;
    uint64_t version_ = nextVersion();
    uint64_t handle_ = 0;
    Renderer* renderer_ = nullptr;  // not owned; cleared if the renderer goes first
};

}  // namespace engine
