#pragma once

#include <functional>

#include "engine/base/Ref.h"

namespace engine {
class Action;
class Label;
class Node;
}  // namespace engine
class FavoScene;

// The celebrations the stage-complete and level-complete screens share.

// Buttons, coins and panels: from scale 0 and opacity 0, after `delay`, swell to
// 1.15 while fading in, dip to 0.95, settle at 1.
void runPopIn(engine::Node* node, float delay);
inline constexpr float kPopInSec = 0.3f + 0.2f + 0.1f;

// The star burst's turn: by kStarBurstStepDegrees at the end of every
// kStarBurstStepSec, forever. Its angle is always the whole steps of time
// since it started (the time left over at each step goes to the next, so
// nothing drifts), and between two steps it is still, so nothing under or
// over it needs drawing again.
engine::RefPtr<engine::Action> createStarBurstTurn();
inline constexpr float kStarBurstStepSec = 0.033333335f;
inline constexpr float kStarBurstStepDegrees = 1;

// Every letter of a title dips and tilts, then springs back, after `delay`.
void runLetterBounce(engine::Label* label, float delay);

// Twelve bee coins fly from the reward coin (0.5 w, 0.29 h of the content
// layer) to the top bar's counter, one every 2/30 s from `startDelay` on. At
// `startDelay` the one-shot "sound_delay" plays "Hex_Coins" and runs `atStart`;
// the top bar's bee flutters at 0.7 T and "notif_1" goes out at T. Returns T.
float runCoinFlight(FavoScene& screen, float startDelay, std::function<void()> atStart = {});
inline constexpr int kFlightCoinCount = 12;
inline constexpr float kFlightCoinIntervalSec = 0.06666667f;
inline constexpr float kFlightSec = 0.8f;
