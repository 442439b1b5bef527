// A font file as labels use it: opened at a size, measured, kerned, and
// glyphs rasterised with and without outline, and blurred as shadows are.
// (The atlas that packs them takes any bitmap; its 4 MB page would only slow
// the fuzzing down.)
#include <cstdlib>

#include "engine/text/FontFace.h"
#include "engine/text/GlyphBlur.h"
#include "tests/fuzz/FuzzEnvironment.h"

namespace {

// Latin, a Spanish letter, a space, a zero-width space and a character fonts rarely have.
constexpr char32_t kCharacters[] = {U'A', U'g', U'\u00f1', U' ', U'\u200b', U'\u20ac'};

bool isWhole(const engine::GlyphBitmap& glyph) {
    return glyph.width >= 0 && glyph.height >= 0 &&
           glyph.coverage.size() == size_t(glyph.width) * size_t(glyph.height);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    FuzzEnvironment::get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path =
        FuzzEnvironment::get().write("font.ttf", FuzzEnvironment::text(data, size));
    engine::RefPtr<engine::FontFace> face = engine::FontFace::create(path, 24, 2);
    if (!face) {
        return 0;
    }
    volatile float sink = face->getLineHeight();
    for (const char32_t c : kCharacters) {
        sink = sink + face->getAdvance(c) + face->getKerning(U'A', c);
        for (const int outline : {0, 3}) {
            const engine::GlyphBitmap bitmap = face->rasterize(c, outline);
            if (!isWhole(bitmap) || !isWhole(engine::blurGlyph(bitmap, 4))) {
                std::abort();
            }
        }
    }
    return 0;
}
