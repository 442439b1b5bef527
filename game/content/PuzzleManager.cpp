/*
 * Turns the JSON text of a puzzle into rows of tile values and a grid type. parsePuzzle finds the
 * file and passes its text to parsePuzzleText, which lets readPuzzle build a separate Puzzle and
 * moves it into the members once every check has passed. Callers then fetch the result through the
 * getters of the one shared instance, so a later read replaces what an earlier one left.
 */
#include "game/content/PuzzleManager.h"

#include <memory>
#include <optional>
#include <unordered_set>

#include <rapidjson/document.h>

#include "engine/services/FileUtils.h"
#include "engine/services/Platform.h"
#include "game/content/ContentLimits.h"
#include "game/play/Hex.h"

namespace {

constexpr const char* kErrorTitle = "Error!";

std::unique_ptr<PuzzleManager>& instance() {
    static std::unique_ptr<PuzzleManager> manager;
    return manager;
}

struct Puzzle {
    PuzzleManager::Rows rows;
    int gridType = 0;
};

std::optional<std::vector<int>> readRow(const rapidjson::Value& row) {
    // Checked before the reserve, so an oversized row costs no allocation.
    if (!row.IsArray() || row.Size() > rapidjson::SizeType(kMaxGridColumns)) {
        return std::nullopt;
    }
    std::vector<int> values;
    values.reserve(row.Size());
    for (const auto& value : row.GetArray()) {
        if (!value.IsInt()) {
            return std::nullopt;
        }
        values.push_back(value.GetInt());
    }
    return values;
}

// The pieces are the distinct piece types within the columns the board reads.
bool hasTooManyPieces(const PuzzleManager::Rows& rows) {
    std::unordered_set<int> types;
    const size_t columns = rows.front().size();
    for (const std::vector<int>& row : rows) {
        for (size_t c = 0; c < columns; ++c) {
            // insert().second is true just for a type not seen before, so the limit is compared
            // when the set has grown.
            if (row[c] >= 0 && row[c] != HEX_TYPE_BLOCKED && types.insert(row[c]).second &&
                int(types.size()) > kMaxPiecesPerPuzzle) {
                return true;
            }
        }
    }
    return false;
}

// Rows first, the grid type last; every row at least as long as the first.
std::optional<Puzzle> readPuzzle(const rapidjson::Document& doc) {
    // The order matters: Size() is unsigned, and the test for 2 keeps Size() - 1 from wrapping on
    // an empty array. [[0,1],[2,0],1] has size 3: two rows and grid type 1.
    if (!doc.IsArray() || doc.Size() < 2 || doc.Size() - 1 > rapidjson::SizeType(kMaxGridRows) ||
        !doc[doc.Size() - 1].IsInt()) {
        return std::nullopt;
    }
    Puzzle puzzle;
    for (rapidjson::SizeType i = 0; i + 1 < doc.Size(); ++i) {
        auto row = readRow(doc[i]);
        if (!row || (!puzzle.rows.empty() && row->size() < puzzle.rows.front().size())) {
            return std::nullopt;
        }
        puzzle.rows.push_back(std::move(*row));
    }
    if (hasTooManyPieces(puzzle.rows)) {
        return std::nullopt;
    }
    puzzle.gridType = doc[doc.Size() - 1].GetInt();
    return puzzle;
}

}  // namespace

PuzzleManager* PuzzleManager::getInstance() {
    if (!instance()) {
        instance().reset(new PuzzleManager());
    }
    return instance().get();
}

void PuzzleManager::destroyInstance() {
    // Pointers handed out by getInstance dangle after this; the next call creates a new manager.
    instance().reset();
}

bool PuzzleManager::parsePuzzle(const std::string& name) {
    // Cleared here too, because a missing file returns before parsePuzzleText is reached.
    stageData_.clear();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(name);
    if (path.empty() || !files->isFileExist(path)) {
        engine::platform().messageBox("Puzzle Data: json not exist", kErrorTitle);
        return false;
    }
    return parsePuzzleText(files->getStringFromFile(path));
}

bool PuzzleManager::parsePuzzleText(std::string_view text) {
    stageData_.clear();
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    std::optional<Puzzle> puzzle;
    if (!doc.HasParseError()) {
        puzzle = readPuzzle(doc);
    }
    if (!puzzle) {
        engine::platform().messageBox("Puzzle Data: incorrect data format", kErrorTitle);
        return false;
    }
    stageData_ = std::move(puzzle->rows);
    // front() is valid because readPuzzle accepts no puzzle without a row.
    gridSize_ = {int(stageData_.size()), int(stageData_.front().size())};
    gridType_ = puzzle->gridType;
    return true;
}
