#pragma once

// Content has limits: a puzzle or level file beyond them is malformed and is
// reported like any other, so no count a damaged file makes up ever decides
// how much is built or how long a loop runs. They are far above the game's
// own content (20 levels of at most 30 stages, boards of at most 9 × 10 with
// at most 12 pieces) and keep every sum in range.
inline constexpr int kMaxLevels = 200;
inline constexpr int kMaxStagesPerLevel = 200;
inline constexpr int kMaxGridRows = 20;
inline constexpr int kMaxGridColumns = 20;
inline constexpr int kMaxPiecesPerPuzzle = 40;
