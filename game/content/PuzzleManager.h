#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Reads one puzzle file at a time and keeps its rows and grid type until the
// next read. A file that is missing or breaks the format (or the content
// limits) is reported in the platform's message box and leaves the rows empty
// (the old size and type stay).
class PuzzleManager {
  public:
    using Rows = std::vector<std::vector<int>>;

    static PuzzleManager* getInstance();
    static void destroyInstance();
    virtual ~PuzzleManager() = default;

    bool parsePuzzle(const std::string& name);
    // The same for the file's text: its rows and grid type, or the format
    // message and empty rows. Files over the limits of ContentLimits.h are
    // malformed.
    bool parsePuzzleText(std::string_view text);

    virtual int getGridType() const { return gridType_; }
    virtual std::pair<int, int> getGridSize() const { return gridSize_; }
    virtual Rows getStageData() const { return stageData_; }

  private:
    PuzzleManager() = default;

    int gridType_ = 0;
    std::pair<int, int> gridSize_{0, 0};
    Rows stageData_;
};
