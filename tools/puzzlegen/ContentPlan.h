#pragma once

#include <vector>

#include "Generator.h"
#include "Random.h"

// The shape of the content: how many levels, weeks and stages, and how a puzzle looks at a
// given point of the difficulty curve. Progress 0 is the first stage of the campaign, 1 its
// last; the weekly challenges are drawn from the upper part of the same curve.

constexpr int kLevelCount = 20;  // the level list has artwork for 20 levels
constexpr int kWeekCount = 30;

std::vector<int> levelStageCounts();  // growing from 12 to 30
std::vector<int> weekStageCounts();   // between 8 and 16

// Progress of stage `stage` in a level or week of `stageCount` stages.
double campaignProgress(int level, int stage, int stageCount);
double weeklyProgress(int stage, int stageCount);

// A random recipe at that progress. The first level has no blocked cells.
PuzzleRecipe recipeAt(double progress, bool firstLevel, Random& random);

// The search effort (as log2) the chosen candidate should come closest to.
double targetLog2Effort(double progress);

// The recipe of the tutorial's first stage: three pieces on a small board six columns wide.
PuzzleRecipe tutorialRecipe(Random& random);
