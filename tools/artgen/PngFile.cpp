/*
 * Turns RGBA images into PNG files and back through libpng, reporting failure as a false or empty
 * result with a reason in `error`. The work that can raise a libpng error is written as plain step
 * functions that guarded() runs, with inputs and outputs passed through a context pointer. Both
 * readers share withPngReader(), which opens the file, reads the header and then calls either the
 * full decoder or the size reader. The libpng structs are destroyed after guarded() returns, on
 * success and on error alike, while the FILE is closed when its owner goes out of scope.
 */
#include "PngFile.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace artgen {

namespace {

// unique_ptr skips its deleter for null, so a failed fopen does not reach fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Returning false lets callers write `return ok || report(...)`; a null `error` drops the reason.
bool report(std::string* error, std::string why) {
    if (error != nullptr) {
        *error = std::move(why);
    }
    return false;
}

using PngStep = void (*)(png_structp, png_infop, void*);

// Runs `step` under libpng's error handler. libpng reports errors by longjmp, so this
// frame and `step` hold nothing with a destructor.
bool guarded(png_structp png, png_infop info, PngStep step, void* context) {
    // setjmp gives 0 when first called and a non-zero value when libpng jumps back here, so a
    // failed step comes out as false.
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    step(png, info, context);
    return true;
}

// Opens a PNG, reads its header and hands the reader to `step`.
bool withPngReader(const std::filesystem::path& file, std::string* error, PngStep step,
                   void* context) {
    FilePtr f(std::fopen(file.c_str(), "rb"));
    if (!f) {
        return report(error, "cannot open " + file.string());
    }
    png_byte signature[8];
    if (std::fread(signature, 1, 8, f.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        return report(error, file.string() + " is not a PNG");
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        // A null `info` covers both failed allocations; libpng's destroy call accepts a reader
        // that is itself null.
        png_destroy_read_struct(&png, nullptr, nullptr);
        return report(error, "out of memory reading " + file.string());
    }
    struct Job {
        std::FILE* file;
        PngStep step;
        void* context;
    } job{f.get(), step, context};
    bool ok = guarded(
        png, info,
        [](png_structp p, png_infop i, void* j) {
            auto* jobPtr = static_cast<Job*>(j);
            png_init_io(p, jobPtr->file);
            // The 8 signature bytes are already consumed, and libpng would otherwise look for them
            // again at the current position.
            png_set_sig_bytes(p, 8);
            png_read_info(p, i);
            jobPtr->step(p, i, jobPtr->context);
        },
        &job);
    png_destroy_read_struct(&png, &info, nullptr);
    return ok || report(error, file.string() + " is a damaged PNG");
}

struct WriteJob {
    std::FILE* file;
    const RgbaImage* image;
};

void encode(png_structp png, png_infop info, void* context) {
    auto* job = static_cast<WriteJob*>(context);
    const RgbaImage& image = *job->image;
    png_init_io(png, job->file);
    // Level 6 with the adaptive filters: sheets are mostly flat colour and compress well
    // without the slow top levels.
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, image.pixel(0, y));
    }
    png_write_end(png, nullptr);
}

struct ReadJob {
    RgbaImage* image;
};

void decode(png_structp png, png_infop info, void* context) {
    RgbaImage& image = *static_cast<ReadJob*>(context)->image;
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    // Seven passes for an Adam7 image, one otherwise; later passes fill gaps in the same rows, so
    // the buffer must persist between them.
    int passes = png_set_interlace_handling(png);
    // Applies the conversions requested above, so rows come out at 4 bytes per pixel. The buffer
    // size below relies on that: 100 x 50 needs 20000 bytes.
    png_read_update_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < image.height; ++y) {
            png_read_row(png, image.pixels.data() + static_cast<size_t>(y) * image.width * 4,
                         nullptr);
        }
    }
}

void readSize(png_structp png, png_infop info, void* context) {
    auto* size = static_cast<IntSize*>(context);
    size->width = static_cast<int>(png_get_image_width(png, info));
    size->height = static_cast<int>(png_get_image_height(png, info));
}

}  // namespace

bool writePng(const std::filesystem::path& file, const RgbaImage& image, std::string* error) {
    FilePtr f(std::fopen(file.c_str(), "wb"));
    if (!f) {
        return report(error, "cannot write " + file.string());
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return report(error, "out of memory writing " + file.string());
    }
    WriteJob job{f.get(), &image};
    bool ok = guarded(png, info, encode, &job);
    png_destroy_write_struct(&png, &info);
    return ok || report(error, "failed writing " + file.string());
}

std::optional<RgbaImage> readPng(const std::filesystem::path& file, std::string* error) {
    // Lives outside the guarded frame, so its pixel buffer is still destroyed normally after a
    // libpng jump.
    RgbaImage image;
    ReadJob job{&image};
    if (!withPngReader(file, error, decode, &job)) {
        return std::nullopt;
    }
    return image;
}

std::optional<IntSize> readPngSize(const std::filesystem::path& file, std::string* error) {
    IntSize size;
    if (!withPngReader(file, error, readSize, &size)) {
        return std::nullopt;
    }
    return size;
}

}  // namespace artgen
