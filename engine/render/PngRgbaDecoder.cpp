#include "engine/render/PngRgbaDecoder.h"

#include <libdeflate.h>

#include <array>
#include <cstring>
#include <memory>
#include <string_view>

namespace engine {
namespace {

constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kChunkFrameBytes = 12;  // length, type, CRC
constexpr size_t kHeaderBytes = 13;
constexpr uint32_t kLargestChunk = 0x7FFFFFFF;
constexpr size_t kBytesPerPixel = 4;
constexpr uint8_t kBitDepth = 8;
constexpr uint8_t kColourTypeRgba = 6;

// Chunks that change no pixel of an RGBA image; any other is libpng's to read.
constexpr std::array<std::string_view, 5> kHarmlessChunks{"tEXt", "zTXt", "iTXt", "tIME", "pHYs"};

uint32_t readBigEndian(const uint8_t* bytes) {
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) |
           uint32_t(bytes[3]);
}

struct Header {
    uint32_t width = 0;
    uint32_t height = 0;
};

bool readHeader(const uint8_t* body, uint32_t length, int maxSidePixels, Header& header) {
    if (length != kHeaderBytes) {
        return false;
    }
    header.width = readBigEndian(body);
    header.height = readBigEndian(body + 4);
    const uint8_t bitDepth = body[8];
    const uint8_t colourType = body[9];
    const uint8_t compression = body[10];
    const uint8_t filterMethod = body[11];
    const uint8_t interlace = body[12];
    return header.width > 0 && header.height > 0 && header.width <= uint32_t(maxSidePixels) &&
           header.height <= uint32_t(maxSidePixels) && bitDepth == kBitDepth &&
           colourType == kColourTypeRgba && compression == 0 && filterMethod == 0 && interlace == 0;
}

// The compressed image data: the IDAT chunks' bodies, which must follow one
// another, joined. False for anything this decoder leaves to libpng.
bool readChunks(const uint8_t* data, size_t size, int maxSidePixels, Header& header,
                std::vector<uint8_t>& compressed) {
    if (size < kSignature.size() || std::memcmp(data, kSignature.data(), kSignature.size()) != 0) {
        return false;
    }
    size_t offset = kSignature.size();
    bool haveHeader = false;
    bool idatSeen = false;
    bool idatOver = false;
    while (true) {
        if (size - offset < kChunkFrameBytes) {
            return false;  // no IEND
        }
        const uint32_t length = readBigEndian(data + offset);
        if (length > kLargestChunk || length > size - offset - kChunkFrameBytes) {
            return false;
        }
        const uint8_t* type = data + offset + 4;
        const uint8_t* body = type + 4;
        if (libdeflate_crc32(0, type, size_t(length) + 4) != readBigEndian(body + length)) {
            return false;
        }
        const std::string_view name(reinterpret_cast<const char*>(type), 4);
        offset += kChunkFrameBytes + length;
        if (!haveHeader) {
            if (name != "IHDR" || !readHeader(body, length, maxSidePixels, header)) {
                return false;
            }
            haveHeader = true;
            continue;
        }
        if (name == "IDAT") {
            if (idatOver) {
                return false;
            }
            idatSeen = true;
            compressed.insert(compressed.end(), body, body + length);
            continue;
        }
        idatOver = idatSeen;
        if (name == "IEND") {
            return idatSeen;
        }
        bool harmless = false;
        for (const std::string_view chunk : kHarmlessChunks) {
            harmless = harmless || name == chunk;
        }
        if (!harmless) {
            return false;
        }
    }
}

// The five PNG predictors over one row, in place; `above` is the row above
// (zeros for the first). Paeth works on all four channels of a pixel at once,
// in 16-bit lanes: that is what makes it quick, since each pixel needs the one
// to its left done first.
using Lanes = int16_t __attribute__((vector_size(16)));
using LaneBytes = uint8_t __attribute__((vector_size(8)));

Lanes loadPixel(const uint8_t* pixel) {
    LaneBytes bytes{};
    std::memcpy(&bytes, pixel, kBytesPerPixel);
    return __builtin_convertvector(bytes, Lanes);
}

void storePixel(uint8_t* pixel, Lanes lanes) {
    const LaneBytes bytes = __builtin_convertvector(lanes, LaneBytes);
    std::memcpy(pixel, &bytes, kBytesPerPixel);
}

Lanes absolute(Lanes lanes) {
    return lanes < 0 ? -lanes : lanes;
}

void unpaeth(uint8_t* row, const uint8_t* __restrict above, size_t bytes) {
    Lanes left{};
    Lanes upperLeft{};
    for (size_t x = 0; x < bytes; x += kBytesPerPixel) {
        const Lanes up = loadPixel(above + x);
        const Lanes upMinusCorner = up - upperLeft;
        const Lanes leftMinusCorner = left - upperLeft;
        const Lanes towardsLeft = absolute(upMinusCorner);
        const Lanes towardsUp = absolute(leftMinusCorner);
        const Lanes towardsCorner = absolute(upMinusCorner + leftMinusCorner);
        const Lanes predicted = (towardsLeft <= towardsUp && towardsLeft <= towardsCorner)
                                    ? left
                                    : (towardsUp <= towardsCorner ? up : upperLeft);
        left = (loadPixel(row + x) + predicted) & 0xFF;
        storePixel(row + x, left);
        upperLeft = up;
    }
}

bool unfilterRow(uint8_t filter, uint8_t* row, const uint8_t* __restrict above, size_t bytes) {
    constexpr size_t bpp = kBytesPerPixel;
    switch (filter) {
        case 0:
            return true;
        case 1:
            for (size_t x = bpp; x < bytes; ++x) {
                row[x] = uint8_t(row[x] + row[x - bpp]);
            }
            return true;
        case 2:
            for (size_t x = 0; x < bytes; ++x) {
                row[x] = uint8_t(row[x] + above[x]);
            }
            return true;
        case 3:
            for (size_t x = 0; x < bpp; ++x) {
                row[x] = uint8_t(row[x] + (above[x] >> 1));
            }
            for (size_t x = bpp; x < bytes; ++x) {
                row[x] = uint8_t(row[x] + ((row[x - bpp] + above[x]) >> 1));
            }
            return true;
        case 4:
            unpaeth(row, above, bytes);
            return true;
        default:
            return false;
    }
}

}  // namespace

bool decodeRgbaPng(const uint8_t* data, size_t size, int maxSidePixels, std::vector<uint8_t>& rgba,
                   int& width, int& height) {
    Header header;
    std::vector<uint8_t> compressed;
    if (data == nullptr || !readChunks(data, size, maxSidePixels, header, compressed)) {
        return false;
    }
    const size_t rowBytes = size_t(header.width) * kBytesPerPixel;
    // Each row comes with its filter byte first.
    std::vector<uint8_t> pixels((rowBytes + 1) * header.height);
    const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)>
        inflater(libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
    // Without a count of bytes out, the stream must fill the rows exactly.
    if (!inflater ||
        libdeflate_zlib_decompress(inflater.get(), compressed.data(), compressed.size(),
                                   pixels.data(), pixels.size(), nullptr) != LIBDEFLATE_SUCCESS) {
        return false;
    }
    // Row y moves down by y + 1 bytes (the filter bytes before it), then is
    // unfiltered where it stays; the row above is final by then.
    const std::vector<uint8_t> zeros(rowBytes);
    const uint8_t* above = zeros.data();
    for (size_t y = 0; y < header.height; ++y) {
        uint8_t* row = pixels.data() + y * rowBytes;
        const uint8_t filter = pixels[y * (rowBytes + 1)];
        std::memmove(row, row + y + 1, rowBytes);
        if (!unfilterRow(filter, row, above, rowBytes)) {
            return false;
        }
        above = row;
    }
    pixels.resize(rowBytes * header.height);
    rgba = std::move(pixels);
    width = int(header.width);
    height = int(header.height);
    return true;
}

}  // namespace engine
