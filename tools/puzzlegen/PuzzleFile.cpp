/*
 * Converts puzzles, level lists and week lists to JSON text and back. The writers build the text
 * by hand, which fixes the layout at one row, level or week per line. The parsers share
 * parseDocument for syntax and the root array, then check each element before using it. On the
 * first problem they set `error` and return nothing, so a caller gets a complete result or none.
 * Whether the numbers make sense as game content is left to the callers.
 */
#include "PuzzleFile.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cstddef>
#include <sstream>

namespace {

std::string joined(const std::vector<int>& numbers) {
    std::ostringstream out;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        out << (i == 0 ? "" : ", ") << numbers[i];
    }
    return out.str();
}

bool parseDocument(const std::string& text, rapidjson::Document& document, std::string& error) {
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError()) {
        error = std::string("not JSON: ") + rapidjson::GetParseError_En(document.GetParseError()) +
                " at offset " + std::to_string(document.GetErrorOffset());
        return false;
    }
    if (!document.IsArray()) {
        error = "the root is not an array";
        return false;
    }
    return true;
}

// An empty array gives an empty vector, not a failure; parsePuzzle rejects empty rows itself,
// while parseWeeks lets an empty week through.
std::optional<std::vector<int>> intArray(const rapidjson::Value& value) {
    if (!value.IsArray()) {
        return std::nullopt;
    }
    std::vector<int> numbers;
    for (const rapidjson::Value& item : value.GetArray()) {
        // IsInt also turns away 3.0 and numbers too large for an int, so GetInt below is valid.
        if (!item.IsInt()) {
            return std::nullopt;
        }
        numbers.push_back(item.GetInt());
    }
    return numbers;
}

}  // namespace

// A 2 by 3 board of grid type 1 comes out as two arrays of three numbers followed by a bare 1.
std::string puzzleText(const Puzzle& puzzle) {
    std::ostringstream out;
    out << "[\n";
    for (int r = 0; r < puzzle.rows; ++r) {
        const auto begin = puzzle.values.begin() + static_cast<std::ptrdiff_t>(r) * puzzle.columns;
        // Each row can end in a comma because the grid type follows the last one.
        out << "  [" << joined(std::vector<int>(begin, begin + puzzle.columns)) << "],\n";
    }
    out << "  " << puzzle.gridType << "\n]\n";
    return out.str();
}

std::string levelsText(const std::vector<int>& stageCounts) {
    std::ostringstream out;
    out << "[\n";
    for (std::size_t i = 0; i < stageCounts.size(); ++i) {
        out << "  {\"stages_count\": " << stageCounts[i] << "}"
            << (i + 1 < stageCounts.size() ? ",\n" : "\n");
    }
    out << "]\n";
    return out.str();
}

std::string weeksText(const std::vector<std::vector<int>>& weeks) {
    std::ostringstream out;
    out << "[\n";
    for (std::size_t i = 0; i < weeks.size(); ++i) {
        out << "  [" << joined(weeks[i]) << "]" << (i + 1 < weeks.size() ? ",\n" : "\n");
    }
    out << "]\n";
    return out.str();
}

// Cell values are not range-checked here; puzzleFaults reports a value such as 21 with its
// position.
std::optional<Puzzle> parsePuzzle(const std::string& text, std::string& error) {
    rapidjson::Document document;
    if (!parseDocument(text, document, error)) {
        return std::nullopt;
    }
    const auto& root = document.GetArray();
    // One row and the grid type are the minimum, which also guarantees that rows.front() exists
    // after the loop.
    if (root.Size() < 2) {
        error = "fewer than two root elements";
        return std::nullopt;
    }
    const rapidjson::Value& gridType = root[root.Size() - 1];
    if (!gridType.IsInt() || (gridType.GetInt() != 0 && gridType.GetInt() != 1)) {
        error = "the last element is not a grid type 0 or 1";
        return std::nullopt;
    }
    std::vector<std::vector<int>> rows;
    // Stops one short of the end, since the last element is the grid type.
    for (rapidjson::SizeType r = 0; r + 1 < root.Size(); ++r) {
        std::optional<std::vector<int>> row = intArray(root[r]);
        if (!row) {
            error = "row " + std::to_string(r) + " is not an array of integers";
            return std::nullopt;
        }
        // Puzzle stores one column count for the whole board, so each row must be as long as row
        // 0.
        if (row->empty() || (!rows.empty() && row->size() != rows.front().size())) {
            error = "row " + std::to_string(r) + " is empty or differs in length from row 0";
            return std::nullopt;
        }
        rows.push_back(std::move(*row));
    }
    const auto rowCount = static_cast<int>(rows.size());
    const auto columnCount = static_cast<int>(rows.front().size());
    // CellSet has room for 10 rows of 9 columns; a tenth column would share its index with the
    // start of the next row.
    if (rowCount > kMaxRows || columnCount > kMaxColumns) {
        error = "board of " + std::to_string(rowCount) + " rows and " +
                std::to_string(columnCount) + " columns is too large";
        return std::nullopt;
    }
    Puzzle puzzle(rowCount, columnCount, gridType.GetInt(), kNoCell);
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < columnCount; ++c) {
            puzzle.set({r, c}, rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
        }
    }
    return puzzle;
}

std::optional<std::vector<int>> parseLevels(const std::string& text, std::string& error) {
    rapidjson::Document document;
    if (!parseDocument(text, document, error)) {
        return std::nullopt;
    }
    std::vector<int> stageCounts;
    for (const rapidjson::Value& level : document.GetArray()) {
        // The order matters: HasMember needs an object, and operator[] needs the member to exist.
        if (!level.IsObject() || !level.HasMember("stages_count") ||
            !level["stages_count"].IsInt()) {
            // The count of levels accepted so far is the zero-based index of the failing one.
            // parseWeeks numbers its messages the same way.
            error =
                "level " + std::to_string(stageCounts.size()) + " has no integer \"stages_count\"";
            return std::nullopt;
        }
        stageCounts.push_back(level["stages_count"].GetInt());
    }
    return stageCounts;
}

std::optional<std::vector<std::vector<int>>> parseWeeks(const std::string& text,
                                                        std::string& error) {
    rapidjson::Document document;
    if (!parseDocument(text, document, error)) {
        return std::nullopt;
    }
    std::vector<std::vector<int>> weeks;
    for (const rapidjson::Value& week : document.GetArray()) {
        std::optional<std::vector<int>> numbers = intArray(week);
        if (!numbers) {
            error = "week " + std::to_string(weeks.size()) + " is not an array of integers";
            return std::nullopt;
        }
        weeks.push_back(std::move(*numbers));
    }
    return weeks;
}
