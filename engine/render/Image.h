#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

// Decoded pixels: RGBA8, straight alpha, rows top to bottom. A plain value;
// decoding and encoding touch no shared state, so worker threads may use it.
class Image {
  public:
    // The largest side a decoded image may have: what GPUs can hold as a texture.
    static constexpr int kMaxSidePixels = 8192;

    // Reads a PNG found through FileUtils (main thread: FileUtils is not thread-safe).
    bool initWithFile(const std::string& filename);
    // Decodes PNG bytes (any bit depth and colour type; the result is RGBA8).
    // False for an image wider or higher than kMaxSidePixels.
    bool initWithData(const uint8_t* data, size_t size);
    // Takes RGBA8 pixels as they are (width × height × 4 bytes).
    bool initWithRawData(std::vector<uint8_t> rgba, int width, int height);
    // A width × height image filled with one colour.
    bool initWithColor(int width, int height, Color4B color);
    // Writes an RGBA8 PNG at exactly this path.
    bool saveToPNG(const std::string& path) const;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    const uint8_t* getData() const { return pixels_.data(); }
    uint8_t* getMutableData() { return pixels_.data(); }
    size_t getDataSize() const { return pixels_.size(); }
    // x from the left, y from the top.
    Color4B getPixel(int x, int y) const;
    void setPixel(int x, int y, Color4B color);

  private:
    std::vector<uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
