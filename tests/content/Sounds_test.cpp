/*
 * Checks the sound effects by decoding the MP3 files and measuring their samples. One test holds
 * the list file to kGameSounds, and the per-effect tests run once for each name in that array, so
 * a new effect must be added there to be measured. A file that fails to decode becomes a sound
 * without samples, which those tests stop at before they measure anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "ListFile.h"
#include "Mp3Decoder.h"

namespace {

// The effects the game preloads, in its order.
constexpr const char* kGameSounds[] = {
    "Hex_PickUpBlocks", "Hex_DropBlocks",  "Hex_SlotBlock",     "Hex_GetBeeBlock",
    "Hex_Intro",        "Hex_Click",       "Hex_SideBar_Open",  "Hex_SideBar_Close",
    "Hex_Popup_Open",   "Hex_Popup_Close", "Hex_StageComplete", "Hex_Coins",
    "Hex_Unlock",       "Hex_UseHint_1",   "Hex_UseHint_2",     "Hex_UseHint_3"};

constexpr long kSampleRate = 44100;
constexpr double kShortestSec = 0.04;
constexpr double kLongestSec = 3.5;
constexpr float kClipLevel = 0.99f;
constexpr float kQuietEdge = 0.01f;  // an edge this close to zero does not click

// A failed decode gives a sound whose rate and channel count are 0, for which seconds() would
// divide zero by zero. Check that samples is not empty before calling it.
DecodedSound decoded(const std::string& name) {
    const auto sound =
        decodeMp3File(std::string(COMBWORK_ASSET_DIR) + "/soundFiles/" + name + ".mp3");
    return sound.value_or(DecodedSound{});
}

float peakOf(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

// The sum is kept in double so that many small squares added to a large total are not rounded
// away.
float rmsOf(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) {
        sum += double(s) * s;
    }
    return samples.empty() ? 0.0f : float(std::sqrt(sum / double(samples.size())));
}

// Energy-weighted mean frequency of the first `seconds`, between 300 Hz and 5 kHz.
double spectralCentroid(const std::vector<float>& samples, double seconds) {
    // Half a second is 22050 samples at this rate; a shorter sound is used whole.
    const size_t n = std::min(samples.size(), size_t(seconds * kSampleRate));
    double weighted = 0;
    double total = 0;
    // A direct Fourier sum at 471 frequencies, 10 Hz apart. The cost is n terms for each of them,
    // about ten million for half a second, so keep the time span short.
    for (double hz = 300; hz <= 5000; hz += 10) {
        std::complex<double> sum = 0;
        for (size_t i = 0; i < n; ++i) {
            sum += double(samples[i]) *
                   std::polar(1.0, -2.0 * std::numbers::pi * hz * double(i) / kSampleRate);
        }
        weighted += hz * std::norm(sum);
        total += std::norm(sum);
    }
    // Silence and an empty sound have no energy to divide by and give 0.
    return total > 0 ? weighted / total : 0;
}

TEST(SoundList, NamesEveryEffectOfTheGameInPreloadOrder) {
    EXPECT_EQ(readListFile(COMBWORK_SOURCE_DIR "/assets/sounds.txt"),
              std::vector<std::string>(std::begin(kGameSounds), std::end(kGameSounds)));
}

class Sound : public ::testing::TestWithParam<const char*> {};

TEST_P(Sound, DecodesToAShortMonoEffect) {
    const DecodedSound sound = decoded(GetParam());
    ASSERT_FALSE(sound.samples.empty()) << "missing or undecodable";
    EXPECT_EQ(sound.sampleRate, kSampleRate);
    EXPECT_EQ(sound.channels, 1);
    EXPECT_GE(sound.seconds(), kShortestSec);
    EXPECT_LE(sound.seconds(), kLongestSec);
}

TEST_P(Sound, IsNormalisedAudibleAndNeverClipped) {
    const DecodedSound sound = decoded(GetParam());
    ASSERT_FALSE(sound.samples.empty());
    EXPECT_GE(peakOf(sound.samples), 0.7f);
    EXPECT_LT(peakOf(sound.samples), kClipLevel);
    // One loud spike is enough to pass the peak check, so the RMS floor makes sure the sound as a
    // whole carries some level.
    EXPECT_GT(rmsOf(sound.samples), 0.03f);
}

TEST_P(Sound, StartsAndEndsAtSilenceSoPlaybackDoesNotClick) {
    const DecodedSound sound = decoded(GetParam());
    ASSERT_GT(sound.samples.size(), 100u);
    EXPECT_LT(std::abs(sound.samples.front()), kQuietEdge);
    EXPECT_LT(std::abs(sound.samples.back()), kQuietEdge);
}

INSTANTIATE_TEST_SUITE_P(Effects, Sound, ::testing::ValuesIn(kGameSounds));

TEST(Sounds, NoTwoEffectsSoundTheSame) {
    std::vector<DecodedSound> sounds;
    for (const char* name : kGameSounds) {
        sounds.push_back(decoded(name));
    }
    for (size_t a = 0; a < sounds.size(); ++a) {
        for (size_t b = a + 1; b < sounds.size(); ++b) {
            const size_t common = std::min(sounds[a].samples.size(), sounds[b].samples.size());
            double difference = 0;
            for (size_t i = 0; i < common; ++i) {
                difference += std::abs(sounds[a].samples[i] - sounds[b].samples[i]);
            }
            const bool sameLength = sounds[a].samples.size() == sounds[b].samples.size();
            // Only sounds of equal length can count as alike, and then only if their samples
            // differ by less than 0.01 on average: for 44100 samples, a sum below 441. Two failed
            // decodes are not reported here, since 0 < 0 is false.
            EXPECT_FALSE(sameLength && difference < 0.01 * double(common))
                << kGameSounds[a] << " and " << kGameSounds[b] << " are alike";
        }
    }
}

TEST(Sounds, HintSoundsRiseWithEachFurtherHint) {
    const double first = spectralCentroid(decoded("Hex_UseHint_1").samples, 0.5);
    const double second = spectralCentroid(decoded("Hex_UseHint_2").samples, 0.5);
    const double third = spectralCentroid(decoded("Hex_UseHint_3").samples, 0.5);
    // A failed first decode would give 0 and pass the next comparison unnoticed.
    EXPECT_GT(first, 0.0);
    // The 5 % margin makes the rise more than a rounding difference: a first centroid of 1000 Hz
    // needs a second above 1050 Hz.
    EXPECT_LT(first * 1.05, second);
    EXPECT_LT(second * 1.05, third);
}

}  // namespace
