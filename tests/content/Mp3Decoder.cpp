/*
 * Decodes a whole MP3 file into memory as floats through libmpg123. The library is initialised
 * once per process; each call then configures a handle, opens the file, asks for its format and
 * reads block by block until the stream ends. A failure at any step returns nothing, and the
 * deleter closes the handle on every way out.
 */
#include "Mp3Decoder.h"

#include <mpg123.h>

#include <memory>

namespace {

struct HandleCloser {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};

}  // namespace

std::optional<DecodedSound> decodeMp3File(const std::string& path) {
    static const int initialised = mpg123_init();
    if (initialised != MPG123_OK) {
        return std::nullopt;
    }
    int error = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleCloser> handle(mpg123_new(nullptr, &error));
    if (!handle ||
        mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_FORCE_FLOAT | MPG123_GAPLESS, 0) !=
            MPG123_OK ||
        mpg123_open(handle.get(), path.c_str()) != MPG123_OK) {
        return std::nullopt;
    }
    DecodedSound sound;
    int encoding = 0;
    // The loop below reinterprets raw bytes as float, which holds only for this encoding.
    if (mpg123_getformat(handle.get(), &sound.sampleRate, &sound.channels, &encoding) !=
            MPG123_OK ||
        encoding != MPG123_ENC_FLOAT_32) {
        return std::nullopt;
    }
    std::vector<unsigned char> buffer(mpg123_outblock(handle.get()));
    for (;;) {
        size_t done = 0;
        const int result = mpg123_read(handle.get(), buffer.data(), buffer.size(), &done);
        const auto* floats = reinterpret_cast<const float*>(buffer.data());
        // done counts bytes, so 4608 bytes add 1152 floats. Inserting before testing result keeps
        // samples that arrive together with MPG123_DONE.
        sound.samples.insert(sound.samples.end(), floats, floats + done / sizeof(float));
        if (result == MPG123_DONE) {
            break;
        }
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
            return std::nullopt;
        }
    }
    if (sound.samples.empty()) {
        return std::nullopt;
    }
    return sound;
}
