#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}
class FavoScene;
class CLabel;

// The pieces the stage-complete and level-complete screens build alike, each
// added to the screen's content layer and placed by fractions of its visible
// size. Their animations are in CompletionAnimations.h.

// The turning star burst behind the title (a little larger on the tallest screens).
inline constexpr const char* kStarBurstImage = "pngFiles/star_burst.png";
void addStarBurst(FavoScene& screen);

// The two bouncing title lines: the text of `firstLineKey` (with `extraKerning`)
// drops in from the top, "kComplete" swells in under it; on screens too squat
// for the second line to clear Continue both go up. Returns the second line.
CLabel* addCompletionTitle(FavoScene& screen, const std::string& firstLineKey,
                           float extraKerning = 0);

// The green Continue button, named "continue", popping in after `popInDelay`.
void addContinueButton(FavoScene& screen, float popInDelay,
                       const std::function<void(engine::Node*)>& onTap);

// A localised caption centred on a green button, with the buttons' green shadow.
void addGreenCaption(engine::Node* button, const std::string& key, float size);

// The bee coin and its "+amount" popping in. Returns the coin's bottom edge.
float addRewardCoin(FavoScene& screen, int amount);
