#pragma once

#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {
class Node;
class ScrollView;
}  // namespace engine
class CButton;

// The honeycomb of numbered stage cells that the stages screen and the
// challenges screen share: how the cells fill rows, and how each cell looks.
// A cell is a button named "stage" whose tag is its 0-based stage; the stage
// area (a scroll view) holds it, with its shadow and ground sprites.

enum class StageLook { Current, Completed, BeeReward, Locked };

// The number of cells in each row, top row first: greedy rows taking
// `evenRowCapacity` and `oddRowCapacity` cells in turn.
std::vector<int> splitIntoHoneycombRows(int stageCount, int evenRowCapacity, int oddRowCapacity);

// A cell button in the colours of level `levelLook`, with its outline and the
// stage number: the look of the stage to play next.
engine::RefPtr<CButton> createCurrentStageButton(int levelLook, int stage);

// Adds to the stage area, centred on `at`: the cell's shadow, its ground and the
// button in `look` (the current look in the colours of level `levelLook`),
// which reports clicks to `onClick`. A bee-reward cell's shine waits a while of
// its own, drawn from the shared random generator.
CButton* addStageCell(engine::ScrollView* area, engine::Vec2 at, int stage, StageLook look,
                      int levelLook, const std::function<void(engine::Node*)>& onClick);
