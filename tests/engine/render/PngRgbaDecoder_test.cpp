/*
 * Holds decodeRgbaPng to one rule: it either gives exactly the pixels libpng gives, or returns
 * false and leaves the file to libpng. Test files come from encode(), which drives libpng's
 * writer, or from ChunkWriter, which can also build malformed ones. A file then goes through
 * decodeRgbaPng, through libpngDecode as the reference, and through imageDecode, which shows what
 * a user of Image gets. Image must agree with libpng whether or not the quick path took the file.
 */
#include "engine/render/PngRgbaDecoder.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace engine {
namespace {

using Bytes = std::vector<uint8_t>;

// Pixels with long runs, small steps and wild jumps, so every predictor meets
// ties and wrap-arounds; the same every run.
Bytes testPixels(int width, int height, int channels) {
    // The seed depends only on the size, and the standard fixes mt19937's sequence, so a failing
    // case can be repeated with the same bytes.
    std::mt19937 random(uint32_t(width * 7919 + height));
    Bytes pixels(size_t(width) * size_t(height) * size_t(channels));
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Rows are counted in bytes, and the three patterns take turns by row. A predictor that
        // looks at the row above therefore meets a different kind of data there.
        const size_t row = i / (size_t(width) * size_t(channels));
        switch (row % 3) {
            case 0:
                pixels[i] = uint8_t(random());
                break;
            case 1:
                pixels[i] = uint8_t(random() % 3);
                break;
            default:
                pixels[i] = uint8_t(i % 7 == 0 ? 255 : 128 + random() % 2);
        }
    }
    return pixels;
}

// The defaults describe a file the quick path takes: 8-bit RGBA, not interlaced, with no extra
// chunks. A test case names just the fields in which it differs.
struct Encoding {
    int colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    int bitDepth = 8;
    int filters = PNG_ALL_FILTERS;
    bool interlaced = false;
    size_t idatBytes = 8192;  // libpng's chunk size: small ones make many IDATs
    bool textBefore = false;
    bool textAfter = false;
    bool gamma = false;
    bool background = false;
};

// libpng's own writer: an encoder independent of the decoder under test.
Bytes encode(int width, int height, const Encoding& encoding) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Bytes out;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp writer, png_bytep data, size_t length) {
            // The pointer is the &out handed to png_set_write_fn. libpng delivers the file in many
            // pieces, so each one is appended.
            auto* sink = static_cast<Bytes*>(png_get_io_ptr(writer));
            sink->insert(sink->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), encoding.bitDepth,
                 encoding.colourType,
                 encoding.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A single flag asks for that filter on the rows, while a mask of several lets libpng choose
    // among them row by row.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, encoding.filters);
    png_set_compression_buffer_size(png, encoding.idatBytes);
    int channels = 4;
    if (encoding.colourType == PNG_COLOR_TYPE_RGB) {
        channels = 3;
    } else if (encoding.colourType == PNG_COLOR_TYPE_GRAY) {
        channels = 1;
    } else if (encoding.colourType == PNG_COLOR_TYPE_PALETTE) {
        // A palette image stores one index byte per pixel. All 256 entries are filled because
        // testPixels can produce any byte value; index 200, for example, stands for {200, 55,
        // 100}.
        channels = 1;
        std::vector<png_color> palette(256);
        for (int i = 0; i < 256; ++i) {
            palette[size_t(i)] = {png_byte(i), png_byte(255 - i), png_byte(i / 2)};
        }
        png_set_PLTE(png, info, palette.data(), 256);
    }
    if (encoding.gamma) {
        // The fixed-point value is scaled by 100000, so this is gamma 1.0. libpng's simplified
        // reader converts such a file to sRGB for 8-bit output, so the stored bytes are not the
        // pixels it returns.
        png_set_gAMA_fixed(png, info, 100000);
    }
    if (encoding.background) {
        png_color_16 colour{0, 10, 20, 30, 0};
        png_set_bKGD(png, info, &colour);
    }
    char key[] = "Title";
    char words[] = "made by a test";
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = key;
    text.text = words;
    // Text set before png_write_info is written ahead of the image data; text set after it, as
    // with textAfter below, is written by png_write_end behind the image data.
    if (encoding.textBefore) {
        png_set_text(png, info, &text, 1);
    }
    png_write_info(png, info);
    // PNG stores 16-bit samples with the high byte first; the swap tells libpng that the rows
    // arrive with the low byte first.
    if (encoding.bitDepth == 16) {
        png_set_swap(png);
    }
    const int bytesPerSample = encoding.bitDepth / 8;
    // testPixels is given bytes per pixel as its channel count: 16-bit RGBA has 4 × 2 = 8, so a
    // row 19 pixels wide takes 152 bytes.
    const Bytes pixels = testPixels(width, height, channels * bytesPerSample);
    const size_t rowBytes = size_t(width) * size_t(channels * bytesPerSample);
    std::vector<png_bytep> rows;
    for (int y = 0; y < height; ++y) {
        rows.push_back(const_cast<png_bytep>(pixels.data() + size_t(y) * rowBytes));
    }
    // png_write_image makes the Adam7 passes itself, so interlaced files need no loop here. The
    // rows point into pixels, which must stay alive until this call is done.
    png_write_image(png, rows.data());
    if (encoding.textAfter) {
        png_set_text(png, info, &text, 1);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// What Image did before the quick path: libpng's simplified reader, RGBA out.
std::optional<Bytes> libpngDecode(const Bytes& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) {
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    // Four bytes per pixel, and the row stride of 0 passed below means rows without padding. The
    // buffer can therefore be compared directly with the other decoders' output.
    Bytes pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    return pixels;
}

// Copies the pixels out, since the Image ends with this function. A failed load becomes nullopt,
// which compares equal to a nullopt from libpngDecode, so "neither reads it" counts as agreement.
std::optional<Bytes> imageDecode(const Bytes& file) {
    Image image;
    if (!image.initWithData(file.data(), file.size())) {
        return std::nullopt;
    }
    return Bytes(image.getData(), image.getData() + image.getDataSize());
}

struct QuickCase {
    const char* name;
    int width;
    int height;
    Encoding encoding;
};

class QuickPath : public testing::TestWithParam<QuickCase> {};

TEST_P(QuickPath, DecodesToLibpngsPixelsExactly) {
    const QuickCase& c = GetParam();
    SCOPED_TRACE(c.name);
    const Bytes file = encode(c.width, c.height, c.encoding);
    ASSERT_FALSE(file.empty());
    const std::optional<Bytes> expected = libpngDecode(file);
    ASSERT_TRUE(expected.has_value());

    Bytes rgba;
    int width = 0;
    int height = 0;
    // Called directly because imageDecode alone could not show which path ran: falling back to
    // libpng would give the same pixels.
    ASSERT_TRUE(decodeRgbaPng(file.data(), file.size(), Image::kMaxSidePixels, rgba, width, height))
        << "the quick path should take this file";
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    EXPECT_TRUE(rgba == *expected) << "pixels differ from libpng's";
    EXPECT_EQ(imageDecode(file), expected);
}

INSTANTIATE_TEST_SUITE_P(
    PngRgbaDecoder, QuickPath,
    testing::Values(
        QuickCase{"no filter", 37, 23, Encoding{.filters = PNG_FILTER_NONE}},
        QuickCase{"sub", 37, 23, Encoding{.filters = PNG_FILTER_SUB}},
        QuickCase{"up", 37, 23, Encoding{.filters = PNG_FILTER_UP}},
        QuickCase{"average", 37, 23, Encoding{.filters = PNG_FILTER_AVG}},
        QuickCase{"paeth", 37, 23, Encoding{.filters = PNG_FILTER_PAETH}},
        QuickCase{"every filter, chosen per row", 129, 64, Encoding{.filters = PNG_ALL_FILTERS}},
        QuickCase{"one pixel", 1, 1, Encoding{.filters = PNG_FILTER_PAETH}},
        QuickCase{"one column", 1, 9, Encoding{.filters = PNG_FILTER_PAETH | PNG_FILTER_AVG}},
        QuickCase{"one row", 50, 1, Encoding{.filters = PNG_FILTER_AVG}},
        QuickCase{"many small IDAT chunks", 90, 40, Encoding{.idatBytes = 64}},
        QuickCase{"text before and after the image", 20, 20,
                  Encoding{.textBefore = true, .textAfter = true}}));

struct DeclinedCase {
    const char* name;
    Encoding encoding;
};

class LibpngPath : public testing::TestWithParam<DeclinedCase> {};

// The quick path leaves the file alone, and the image is still libpng's.
TEST_P(LibpngPath, DeclinesAndTheImageIsLibpngs) {
    const DeclinedCase& c = GetParam();
    SCOPED_TRACE(c.name);
    const Bytes file = encode(19, 11, c.encoding);
    ASSERT_FALSE(file.empty());
    Bytes rgba;
    int width = 0;
    int height = 0;
    EXPECT_FALSE(
        decodeRgbaPng(file.data(), file.size(), Image::kMaxSidePixels, rgba, width, height));
    const std::optional<Bytes> expected = libpngDecode(file);
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(imageDecode(file), expected);
}

// Each case changes one property of an otherwise acceptable file, so the decline can be put down
// to that property. Text chunks are accepted by the quick path in the cases above, while gAMA and
// bKGD make it decline.
INSTANTIATE_TEST_SUITE_P(
    PngRgbaDecoder, LibpngPath,
    testing::Values(DeclinedCase{"rgb", Encoding{.colourType = PNG_COLOR_TYPE_RGB}},
                    DeclinedCase{"grey", Encoding{.colourType = PNG_COLOR_TYPE_GRAY}},
                    DeclinedCase{"palette", Encoding{.colourType = PNG_COLOR_TYPE_PALETTE}},
                    DeclinedCase{"16-bit rgba", Encoding{.bitDepth = 16}},
                    DeclinedCase{"interlaced", Encoding{.interlaced = true}},
                    DeclinedCase{"gamma 1.0", Encoding{.gamma = true}},
                    DeclinedCase{"a chunk it does not know", Encoding{.background = true}}));

// A PNG put together chunk by chunk, for files libpng's writer would never make.
class ChunkWriter {
  public:
    ChunkWriter() : bytes_{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'} {}
    // The IHDR body is 13 bytes: width, height, then bit depth 8, the colour type (6 is RGBA), and
    // zeros for compression, filter method and no interlacing.
    ChunkWriter& header(uint32_t width, uint32_t height, uint8_t colourType = 6) {
        Bytes body;
        putBigEndian(body, width);
        putBigEndian(body, height);
        body.insert(body.end(), {8, colourType, 0, 0, 0});
        return chunk("IHDR", body);
    }
    // Rows of filter byte + RGBA pixels, compressed as one zlib stream.
    ChunkWriter& imageData(const Bytes& scanlines) {
        // size goes in as the room available, with compressBound giving the worst case, and comes
        // back as the length used, to which the buffer is then cut.
        uLongf size = compressBound(uLong(scanlines.size()));
        Bytes compressed(size);
        compress(compressed.data(), &size, scanlines.data(), uLong(scanlines.size()));
        compressed.resize(size);
        return chunk("IDAT", compressed);
    }
    // A chunk is length, type, body and CRC. The length counts the body alone, while the CRC
    // covers type and body, which is why those two are joined first. type must have at least four
    // characters.
    ChunkWriter& chunk(const char* type, const Bytes& body) {
        putBigEndian(bytes_, uint32_t(body.size()));
        Bytes typed(type, type + 4);
        typed.insert(typed.end(), body.begin(), body.end());
        bytes_.insert(bytes_.end(), typed.begin(), typed.end());
        putBigEndian(bytes_, uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
        return *this;
    }
    ChunkWriter& end() { return chunk("IEND", {}); }
    // The reference points into the writer, so the result of a chain on a temporary ChunkWriter
    // has to be copied within the same statement, as the tests do.
    const Bytes& bytes() const { return bytes_; }

  private:
    static void putBigEndian(Bytes& out, uint32_t value) {
        out.insert(out.end(), {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8),
                               uint8_t(value)});
    }
    Bytes bytes_;
};

// Two rows of three pixels, the first with no filter, the second "up".
Bytes scanlines(uint8_t secondFilter = 2, size_t rows = 2) {
    // Each line is 13 bytes, the filter byte and 12 channel bytes. With "up", the second row's
    // stored bytes are differences: byte 1 is stored as 43 and decodes to 43 + 3 = 46.
    Bytes lines;
    for (size_t row = 0; row < rows; ++row) {
        lines.push_back(row == 0 ? 0 : secondFilter);
        for (uint8_t i = 0; i < 12; ++i) {
            lines.push_back(uint8_t(row * 40 + size_t(i) * 3));
        }
    }
    return lines;
}

// Flips one bit and leaves the chunk's CRC as it was, so the two no longer match. at must lie
// within the file.
Bytes flipped(Bytes file, size_t at) {
    file[at] ^= 0x10;
    return file;
}

// keep must not exceed the file's size, or resize would add zero bytes instead of cutting.
Bytes cut(Bytes file, size_t keep) {
    file.resize(keep);
    return file;
}

struct DamagedCase {
    const char* name;
    Bytes file;
    bool libpngReadsIt;
};

// Files the quick path must not take as they are: it declines each one, and
// what the game gets (an image or none) is what libpng makes of the file.
TEST(PngRgbaDecoder, DamagedOrOddFilesAreLeftToLibpng) {
    const Bytes good = ChunkWriter().header(3, 2).imageData(scanlines()).end().bytes();
    // Signature 8, the whole IHDR chunk 4 + 4 + 13 + 4 = 25, then the IDAT chunk's length and
    // type, 8: the compressed data starts at byte 41.
    const size_t firstIdatByte = 8 + 25 + 8;
    // The header flip hits byte 19, the low byte of the width, turning 3 into 19. Cutting 12 bytes
    // removes exactly the IEND chunk (4 + 4 + 0 + 4), so the pixels are still complete and libpng
    // reads them. Filter 5 is the first number past PNG's filters 0 to 4.
    const std::vector<DamagedCase> cases{
        {"a byte of the image data changed", flipped(good, firstIdatByte + 3), false},
        {"a header byte changed", flipped(good, 8 + 8 + 3), false},
        {"cut in the image data", cut(good, firstIdatByte + 5), false},
        {"cut before the end chunk", cut(good, good.size() - 12), true},
        {"a filter that does not exist",
         ChunkWriter().header(3, 2).imageData(scanlines(5)).end().bytes(), false},
        {"fewer rows than the header says",
         ChunkWriter().header(3, 3).imageData(scanlines()).end().bytes(), false},
        {"more rows than the header says",
         ChunkWriter().header(3, 1).imageData(scanlines()).end().bytes(), true},
        {"wider than a texture can be",
         ChunkWriter().header(Image::kMaxSidePixels + 1, 1).imageData(scanlines()).end().bytes(),
         false},
        {"no image data", ChunkWriter().header(3, 2).end().bytes(), false},
        {"image data before the header",
         ChunkWriter().imageData(scanlines()).header(3, 2).end().bytes(), false},
        {"image data split by another chunk",
         ChunkWriter()
             .header(3, 2)
             .imageData(scanlines())
             .chunk("tEXt", {'a', 0, 'b'})
             .imageData(scanlines())
             .end()
             .bytes(),
         true},
        {"no signature", Bytes(good.begin() + 8, good.end()), false},
        {"empty", Bytes{}, false},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes rgba;
        int width = 0;
        int height = 0;
        EXPECT_FALSE(decodeRgbaPng(c.file.data(), c.file.size(), Image::kMaxSidePixels, rgba, width,
                                   height));
        const std::optional<Bytes> libpng = libpngDecode(c.file);
        // Checks the table's own claim about libpng, so that a case expected to yield an image
        // cannot pass merely because both readers fail.
        EXPECT_EQ(libpng.has_value(), c.libpngReadsIt);
        EXPECT_EQ(imageDecode(c.file), libpng);
    }
    // The file they all started from is the quick path's.
    Bytes rgba;
    int width = 0;
    int height = 0;
    // Without this check the loop would also pass if the quick path declined everything
    // ChunkWriter builds; accepting the undamaged file ties the declines to the changes made.
    ASSERT_TRUE(
        decodeRgbaPng(good.data(), good.size(), Image::kMaxSidePixels, rgba, width, height));
    EXPECT_EQ(rgba, libpngDecode(good));
}

}  // namespace
}  // namespace engine
