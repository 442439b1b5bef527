#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Scale9Sprite;

// Where an image name points: an image file, or a sprite frame of the loaded sheets.
enum class TextureResType { Local, Plist };

// A widget that shows one image. Its content size follows the image unless
// nine-slice is on or ignoreContentAdaptWithSize(false) was asked; then the
// image is drawn at the widget's size (nine-sliced, or simply stretched). The
// widget's colour and opacity tint and fade the image. The image is drawn as
// part of the widget, not as a child: getChildren() holds only what callers
// added. A missing image leaves the widget empty (size 0 when it adapts).
class ImageView : public Widget {
  public:
    static RefPtr<ImageView> create();
    static RefPtr<ImageView> create(const std::string& imageName,
                                    TextureResType type = TextureResType::Local);
    bool init() override;
    bool init(const std::string& imageName, TextureResType type);
    const char* getTypeName() const override { return "ImageView"; }

    // False when the file or frame is missing.
    bool loadTexture(const std::string& imageName, TextureResType type = TextureResType::Local);
    const std::string& getTextureName() const { return textureName_; }
    TextureResType getTextureResType() const { return textureType_; }
    // The image's own size in design points.
    Size getImageSize() const;

    // Turning nine-slice on stops the size from following the image; turning it
    // off restores whatever was asked before.
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }
    // The centre rectangle of the nine slices, in the image's design points, y
    // from the top; empty means the middle third.
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }

    void ignoreContentAdaptWithSize(bool ignore) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void draw(RenderQueue& queue, const AffineTransform& worldTransform) override;

  protected:
    ImageView() = default;
    ~ImageView() override;

    Size getVirtualRendererSize() const override { return getImageSize(); }
    void onSizeChanged() override;
    RefPtr<Widget> createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;

  private:
    void useRenderer(RefPtr<Scale9Sprite> renderer);

    RefPtr<Scale9Sprite> renderer_;
    std::string textureName_;
    TextureResType textureType_ = TextureResType::Local;
    bool scale9Enabled_ = false;
    bool ignoreBeforeScale9_ = true;
    Rect capInsets_;
};

}  // namespace engine
