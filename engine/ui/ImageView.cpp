/*
 * Shows one image, plain or nine-sliced, through a Scale9Sprite held in renderer_ and not as a
 * child. Size, opacity, colour and drawing are therefore passed on to that sprite by hand.
 * loadTexture swaps it through useRenderer, which brings the new sprite up to the widget's current
 * state. init has to run before the setters and draw, which rely on renderer_ being set.
 */
#include "engine/ui/ImageView.h"

#include "engine/scene/Scale9Sprite.h"

namespace engine {

RefPtr<ImageView> ImageView::create() {
    auto view = RefPtr<ImageView>::adopt(new ImageView());
    return view->init() ? view : nullptr;
}

RefPtr<ImageView> ImageView::create(const std::string& imageName, TextureResType type) {
    auto view = RefPtr<ImageView>::adopt(new ImageView());
    return view->init(imageName, type) ? view : nullptr;
}

ImageView::~ImageView() = default;

bool ImageView::init() {
    if (!Widget::init()) {
        return false;
    }
    useRenderer(Scale9Sprite::create());
    ignoreContentAdaptWithSize(true);
    return true;
}

bool ImageView::init(const std::string& imageName, TextureResType type) {
    if (!ImageView::init()) {
        return false;
    }
    // A missing image does not fail init; the view then keeps a blank sprite.
    loadTexture(imageName, type);
    return true;
}

bool ImageView::loadTexture(const std::string& imageName, TextureResType type) {
    // Name and type are kept even when loading fails, so a clone repeats the same request.
    textureName_ = imageName;
    textureType_ = type;
    RefPtr<Scale9Sprite> loaded =
        type == TextureResType::Plist
            ? Scale9Sprite::createWithSpriteFrameName(imageName, capInsets_)
            : Scale9Sprite::create(imageName, capInsets_);
    const bool found = bool(loaded);
    useRenderer(found ? std::move(loaded) : Scale9Sprite::create());
    setContentSize(isIgnoreContentAdaptWithSize() ? getImageSize() : getCustomSize());
    return found;
}

void ImageView::useRenderer(RefPtr<Scale9Sprite> renderer) {
    renderer_ = std::move(renderer);
    renderer_->setScale9Enabled(scale9Enabled_);
    renderer_->updateDisplayedOpacity(getDisplayedOpacity());
    renderer_->updateDisplayedColor(getDisplayedColor());
    onSizeChanged();
}

Size ImageView::getImageSize() const {
    return renderer_ ? renderer_->getOriginalSize() : Size();
}

void ImageView::setScale9Enabled(bool enabled) {
    if (enabled == scale9Enabled_) {
        return;
    }
    scale9Enabled_ = enabled;
    renderer_->setScale9Enabled(enabled);
    if (enabled) {
        // Saved for the switch back: a view that followed its image's size stops doing so here and
        // follows it again once nine-slice is off.
        const bool ignoredBefore = isIgnoreContentAdaptWithSize();
        Widget::ignoreContentAdaptWithSize(false);
        ignoreBeforeScale9_ = ignoredBefore;
    } else {
        Widget::ignoreContentAdaptWithSize(ignoreBeforeScale9_);
    }
}

void ImageView::setCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
    renderer_->setCapInsets(capInsets);
}

// A nine-slice image is drawn at the widget's size; it cannot follow its image.
void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    // The request is remembered and takes effect when nine-slice is turned off.
    if (scale9Enabled_ && ignore) {
        ignoreBeforeScale9_ = true;
        return;
    }
    Widget::ignoreContentAdaptWithSize(ignore);
}

void ImageView::onSizeChanged() {
    Widget::onSizeChanged();
    // There is nothing to size until init has installed a sprite; useRenderer calls this method
    // again when it does.
    if (!renderer_) {
        return;
    }
    renderer_->setContentSize(contentSize_);
    renderer_->setPosition(contentSize_.width * 0.5f, contentSize_.height * 0.5f);
}

void ImageView::updateDisplayedOpacity(uint8_t parentOpacity) {
    Widget::updateDisplayedOpacity(parentOpacity);
    if (renderer_) {
        // The sprite gets the widget's own displayed opacity, read after the base call has updated
        // it, and not the parent's.
        renderer_->updateDisplayedOpacity(getDisplayedOpacity());
    }
}

void ImageView::updateDisplayedColor(const Color3B& parentColor) {
    Widget::updateDisplayedColor(parentColor);
    if (renderer_) {
        renderer_->updateDisplayedColor(getDisplayedColor());
    }
}

// The image is not a child; it is drawn where the widget itself draws.
void ImageView::draw(RenderQueue& queue, const AffineTransform& worldTransform) {
    renderer_->visit(queue, worldTransform, true);
}

RefPtr<Widget> ImageView::createCloneInstance() const {
    return ImageView::create();
}

void ImageView::copySpecialProperties(const Widget& model) {
    if (const auto* image = dynamic_cast<const ImageView*>(&model)) {
        // Insets and the nine-slice flag come first because loadTexture builds the new sprite with
        // them. ignoreBeforeScale9_ has to follow setScale9Enabled, which may overwrite it with
        // this widget's own setting.
        setCapInsets(image->capInsets_);
        setScale9Enabled(image->scale9Enabled_);
        ignoreBeforeScale9_ = image->ignoreBeforeScale9_;
        loadTexture(image->textureName_, image->textureType_);
    }
}

}  // namespace engine
