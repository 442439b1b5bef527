#include "tools/soundgen/Effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "tools/soundgen/Room.h"
#include "tools/soundgen/Voices.h"

namespace soundgen {

namespace {

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
double note(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

constexpr std::array<Partial, 1> kPure{{{1.0, 1.0, 10.0}}};
constexpr std::array<Partial, 2> kRound{{{1.0, 1.0, 10.0}, {2.0, 0.25, 0.05}}};

// Picking a piece up: a light upward bloop with a tiny wooden tick.
Signal pickUpBlocks() {
    Signal out = glide({330.0, 700.0, 0.13, 0.004, 0.05}, kRound);
    mixInto(out, marimba(note(84), 0.08), 0.0, 0.25f);
    return out;
}

// A piece sliding back into its tray slot: a soft falling bloop that lands.
Signal dropBlocks() {
    Signal out = glide({620.0, 300.0, 0.14, 0.006, 0.06}, kRound);
    mixInto(out, woodBlock(260.0, 0.12), 0.09, 0.5f);
    return out;
}

// A piece settling on the board: a firm, satisfying wooden "tock".
Signal slotBlock() {
    Signal out = woodBlock(440.0, 0.2);
    mixInto(out, marimba(880.0, 0.25), 0.0, 0.35f);
    mixInto(out, glide({160.0, 70.0, 0.12, 0.002, 0.035}, kPure), 0.0, 0.6f);
    return out;
}

// Collecting a bee coin: the bee takes off with a buzz, the coin rings twice.
Signal getBeeBlock() {
    Signal out = buzz(230.0, 0.28, 7);
    for (float& s : out) {
        s *= 0.35f;
    }
    mixInto(out, chime(note(88), 0.5), 0.05, 0.8f);
    mixInto(out, chime(note(95), 0.6), 0.13, 0.8f);
    mixInto(out, sparkle(0.3, 40.0, 3000.0, 7000.0, 8), 0.13, 0.25f);
    return inRoom(out, 0.3f);
}

// Entering the home screen: a sunny marimba run into a chord, and a bee
// buzzing past.
Signal intro() {
    Signal out;
    constexpr std::array<int, 4> kRun{67, 72, 76, 79};
    for (std::size_t i = 0; i < kRun.size(); ++i) {
        mixInto(out, marimba(note(kRun[i]), 0.6), 0.11 * double(i), 0.7f);
    }
    for (int chordNote : {72, 76, 79}) {
        mixInto(out, marimba(note(chordNote), 1.0), 0.48, 0.35f);
    }
    mixInto(out, chime(note(84), 1.2), 0.48, 0.7f);
    mixInto(out, buzz(250.0, 0.7, 3), 0.6, 0.18f);
    mixInto(out, chime(note(91), 0.9), 1.05, 0.4f);
    mixInto(out, sparkle(0.6, 30.0, 2500.0, 6500.0, 4), 0.5, 0.2f);
    return inRoom(out, 0.35f);
}

// Any button: a short, soft wooden pop.
Signal click() {
    Signal out = marimba(note(86), 0.06);
    mixInto(out, glide({900.0, 600.0, 0.04, 0.001, 0.012}, kPure), 0.0, 0.4f);
    return out;
}

// The side menu sliding in (0.25 s) and out (0.2 s): airy sweeps up and down.
Signal sideBarOpen() {
    Signal out = whoosh(400.0, 2800.0, 0.28, 0.65, 11);
    mixInto(out, glide({300.0, 520.0, 0.25, 0.05, 0.2}, kPure), 0.0, 0.15f);
    return out;
}

Signal sideBarClose() {
    Signal out = whoosh(2600.0, 380.0, 0.22, 0.4, 12);
    mixInto(out, glide({500.0, 300.0, 0.2, 0.03, 0.15}, kPure), 0.0, 0.15f);
    return out;
}

// Popups: two quick bubbles rising as the panel pops up, falling as it leaves.
Signal popupOpen() {
    Signal out = glide({420.0, 840.0, 0.07, 0.003, 0.05}, kRound);
    mixInto(out, glide({630.0, 1260.0, 0.09, 0.003, 0.06}, kRound), 0.06, 0.7f);
    mixInto(out, marimba(1260.0, 0.12), 0.13, 0.2f);
    return out;
}

Signal popupClose() {
    Signal out = glide({840.0, 420.0, 0.07, 0.003, 0.05}, kRound);
    mixInto(out, glide({630.0, 315.0, 0.09, 0.003, 0.06}, kRound), 0.06, 0.7f);
    return out;
}

// Stage complete: a brass pick-up into a bright held C major chord.
Signal stageComplete() {
    Signal out;
    constexpr std::array<int, 3> kPickUp{67, 72, 76};
    for (std::size_t i = 0; i < kPickUp.size(); ++i) {
        mixInto(out, brass(note(kPickUp[i]), 0.13), 0.14 * double(i), 0.6f);
        mixInto(out, marimba(note(kPickUp[i] + 12), 0.3), 0.14 * double(i), 0.25f);
    }
    for (int chordNote : {72, 76, 79, 84}) {
        mixInto(out, brass(note(chordNote), 1.0), 0.42, 0.3f);
    }
    mixInto(out, chime(note(96), 1.0), 0.42, 0.3f);
    mixInto(out, sparkle(0.9, 35.0, 2500.0, 7000.0, 5), 0.42, 0.2f);
    return inRoom(out, 0.35f);
}

// Coins flying to the counter: twelve rings, one per coin, as they leave.
Signal coins() {
    constexpr std::array<int, 6> kPentatonic{88, 91, 93, 96, 98, 100};
    constexpr double kCoinIntervalSec = 0.06666667;  // the coins leave 2/30 s apart
    std::mt19937 rng(21);
    std::uniform_int_distribution<std::size_t> pick(0, kPentatonic.size() - 1);
    std::uniform_real_distribution<float> level(0.5f, 0.7f);
    Signal out;
    for (int k = 0; k < 12; ++k) {
        mixInto(out, chime(note(kPentatonic[pick(rng)]), 0.35), kCoinIntervalSec * k, level(rng));
    }
    mixInto(out, sparkle(0.9, 25.0, 3000.0, 7500.0, 22), 0.0, 0.2f);
    return inRoom(out, 0.25f);
}

// Level unlocked, timed to the levels screen's animation: the finished
// emblem swells (0 s), the lock clicks open (4/3 s) and the new emblem pops
// in (4/3 + 1/2 s).
Signal unlock() {
    constexpr double kLockOpensSec = 4.0 / 3.0;
    constexpr double kEmblemPopsSec = kLockOpensSec + 0.5;
    Signal out = marimba(note(79), 0.5);
    mixInto(out, chime(note(86), 0.6), 0.05, 0.5f);
    mixInto(out, woodBlock(1800.0, 0.08), kLockOpensSec, 0.6f);
    mixInto(out, woodBlock(1200.0, 0.1), kLockOpensSec + 0.12, 0.8f);
    mixInto(out, glide({200.0, 90.0, 0.1, 0.002, 0.03}, kPure), kLockOpensSec + 0.12, 0.3f);
    constexpr std::array<int, 4> kRise{79, 83, 86, 91};
    for (std::size_t i = 0; i < kRise.size(); ++i) {
        mixInto(out, chime(note(kRise[i]), 0.5), kEmblemPopsSec + 0.06 * double(i), 0.6f);
    }
    mixInto(out, sparkle(0.5, 30.0, 2500.0, 7000.0, 9), kEmblemPopsSec + 0.02, 0.25f);
    return inRoom(out, 0.25f);
}

// Hints: a shimmering chime run; each further hint of a puzzle starts a third
// higher and runs one note longer (G, B, D: the three together make a chord).
Signal useHint(int number) {
    constexpr std::array<int, 3> kRoots{79, 83, 86};
    constexpr std::array<int, 5> kRun{0, 4, 7, 12, 16};
    const int root = kRoots[std::size_t(number - 1)];
    Signal out = whoosh(1500.0, 5000.0, 0.35, 0.5, unsigned(30 + number));
    for (float& s : out) {
        s *= 0.15f;
    }
    for (int i = 0; i < number + 2; ++i) {
        mixInto(out, chime(note(root + kRun[std::size_t(i)]), 0.5), 0.07 * i,
                0.55f + 0.05f * float(i));
    }
    mixInto(out, sparkle(0.4, 30.0, 3000.0, 8000.0, unsigned(40 + number)), 0.1, 0.2f);
    return inRoom(out, 0.3f);
}

constexpr std::array<Effect, 16> kEffects{{
    {"Hex_PickUpBlocks", pickUpBlocks},
    {"Hex_DropBlocks", dropBlocks},
    {"Hex_SlotBlock", slotBlock},
    {"Hex_GetBeeBlock", getBeeBlock},
    {"Hex_Intro", intro},
    {"Hex_Click", click},
    {"Hex_SideBar_Open", sideBarOpen},
    {"Hex_SideBar_Close", sideBarClose},
    {"Hex_Popup_Open", popupOpen},
    {"Hex_Popup_Close", popupClose},
    {"Hex_StageComplete", stageComplete},
    {"Hex_Coins", coins},
    {"Hex_Unlock", unlock},
    {"Hex_UseHint_1", [] { return useHint(1); }},
    {"Hex_UseHint_2", [] { return useHint(2); }},
    {"Hex_UseHint_3", [] { return useHint(3); }},
}};

}  // namespace

std::span<const Effect> allEffects() {
    return kEffects;
}

const Effect* findEffect(std::string_view name) {
    const auto* const found = std::find_if(kEffects.begin(), kEffects.end(),
                                           [&](const Effect& e) { return e.name == name; });
    return found == kEffects.end() ? nullptr : &*found;
}

}  // namespace soundgen
