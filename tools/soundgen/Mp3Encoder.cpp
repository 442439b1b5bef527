#include "tools/soundgen/Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>

namespace soundgen {

namespace {

constexpr int kVbrQuality = 2;  // 0 best … 9 smallest; 2 is transparent for effects
constexpr int kChunk = 8192;

struct LameCloser {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

}  // namespace

std::vector<std::uint8_t> encodeMp3(const Signal& signal) {
    std::unique_ptr<lame_global_flags, LameCloser> lame(lame_init());
    if (!lame) {
        return {};
    }
    lame_set_num_channels(lame.get(), 1);
    lame_set_in_samplerate(lame.get(), kSampleRate);
    lame_set_out_samplerate(lame.get(), kSampleRate);
    lame_set_mode(lame.get(), MONO);
    lame_set_VBR(lame.get(), vbr_default);
    lame_set_VBR_q(lame.get(), kVbrQuality);
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0) {
        return {};
    }

    std::vector<std::uint8_t> mp3;
    // LAME's worst case for n samples is 1.25 n + 7200 bytes.
    std::vector<unsigned char> buffer(kChunk * 5 / 4 + 7200);
    for (std::size_t at = 0; at < signal.size(); at += kChunk) {
        const int count = int(std::min<std::size_t>(kChunk, signal.size() - at));
        const int written = lame_encode_buffer_ieee_float(lame.get(), signal.data() + at, nullptr,
                                                          count, buffer.data(), int(buffer.size()));
        if (written < 0) {
            return {};
        }
        mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + written);
    }
    const int flushed = lame_encode_flush(lame.get(), buffer.data(), int(buffer.size()));
    if (flushed < 0) {
        return {};
    }
    mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + flushed);

    // The first frame was a placeholder; now that the stream is complete, the
    // real tag (frame count, delay, padding) goes in its place.
    const std::size_t tagSize = lame_get_lametag_frame(lame.get(), buffer.data(), buffer.size());
    if (tagSize == 0 || tagSize > mp3.size()) {
        return {};
    }
    std::copy_n(buffer.begin(), tagSize, mp3.begin());
    return mp3;
}

}  // namespace soundgen
