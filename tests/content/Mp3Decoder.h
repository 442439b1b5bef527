#pragma once

#include <optional>
#include <string>
#include <vector>

// A decoded MP3 file: interleaved float samples, as a player would hear them
// (libmpg123 with gapless decoding, so the encoder's delay and padding are gone).
struct DecodedSound {
    long sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;

    double seconds() const {
        return double(samples.size()) / double(channels) / double(sampleRate);
    }
};

// Nothing when the file is missing or not a decodable MP3 stream.
std::optional<DecodedSound> decodeMp3File(const std::string& path);
