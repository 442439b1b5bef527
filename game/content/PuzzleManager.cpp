#include "game/content/PuzzleManager.h"

#include <memory>
#include <optional>

#include <rapidjson/document.h>

#include "engine/services/FileUtils.h"
#include "engine/services/Platform.h"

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
    if (!row.IsArray()) {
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

// Rows first, the grid type last; every row at least as long as the first.
std::optional<Puzzle> readPuzzle(const rapidjson::Document& doc) {
    if (!doc.IsArray() || doc.Size() < 2 || !doc[doc.Size() - 1].IsInt()) {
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
    instance().reset();
}

bool PuzzleManager::parsePuzzle(const std::string& name) {
    stageData_.clear();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(name);
    if (path.empty() || !files->isFileExist(path)) {
        engine::platform().messageBox("Puzzle Data: json not exist", kErrorTitle);
        return false;
    }
    rapidjson::Document doc;
    const std::string text = files->getStringFromFile(path);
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
    gridSize_ = {int(stageData_.size()), int(stageData_.front().size())};
    gridType_ = puzzle->gridType;
    return true;
}
