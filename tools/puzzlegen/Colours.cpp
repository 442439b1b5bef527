#include "Colours.h"

#include <algorithm>
#include <map>
#include <optional>

#include "LookAlikes.h"

namespace {

bool looksLikeAny(int type, const std::vector<int>& set) {
    return std::ranges::any_of(
        set, [type](int other) { return tilepalette::tileColoursLookAlike(type, other); });
}

bool contains(const std::vector<int>& set, int type) {
    return std::find(set.begin(), set.end(), type) != set.end();
}

// Colours for `count` pieces, no two alike, holding as many of `own` as it
// can: `own` as far as it goes without a look-alike, then the lowest others.
// When that comes out short, the first such set of all of them, by search.
std::optional<std::vector<int>> coloursFor(const std::vector<int>& own, std::size_t count) {
    std::vector<int> colours;
    for (const int type : own) {
        if (!looksLikeAny(type, colours)) {
            colours.push_back(type);
        }
    }
    for (int type = 0; type < kPieceTypeLimit && colours.size() < count; ++type) {
        if (!contains(own, type) && !looksLikeAny(type, colours)) {
            colours.push_back(type);
        }
    }
    if (colours.size() == count) {
        return colours;
    }
    // Rare: the pieces' own colours shut each other out. Search the sets of
    // `count`, the pieces' own colours tried first.
    std::vector<int> order = own;
    for (int type = 0; type < kPieceTypeLimit; ++type) {
        if (!contains(own, type)) {
            order.push_back(type);
        }
    }
    std::vector<int> set;
    const auto search = [&](const auto& self, std::size_t from) -> bool {
        if (set.size() == count) {
            return true;
        }
        for (std::size_t i = from; i < order.size() && set.size() + (order.size() - i) >= count;
             ++i) {
            if (!looksLikeAny(order[i], set)) {
                set.push_back(order[i]);
                if (self(self, i + 1)) {
                    return true;
                }
                set.pop_back();
            }
        }
        return false;
    };
    if (search(search, 0)) {
        return set;
    }
    return std::nullopt;
}

}  // namespace

void keepLookAlikesApart(Puzzle& puzzle) {
    const std::vector<PieceTiles> pieces = collectPieces(puzzle);
    std::vector<int> own;
    for (const PieceTiles& piece : pieces) {
        own.push_back(piece.type);
    }
    const std::optional<std::vector<int>> colours = coloursFor(own, pieces.size());
    if (!colours) {
        return;
    }
    // Pieces whose colour stays keep it; the others take the new colours in order.
    std::vector<int> fresh;
    for (const int type : *colours) {
        if (!contains(own, type)) {
            fresh.push_back(type);
        }
    }
    std::map<int, int> renamed;
    std::size_t next = 0;
    for (const int type : own) {
        if (!contains(*colours, type)) {
            renamed[type] = fresh[next++];
        }
    }
    for (int& value : puzzle.values) {
        if (const auto found = renamed.find(value); found != renamed.end()) {
            value = found->second;
        }
    }
}

std::vector<std::string> lookAlikeFaults(const Puzzle& puzzle) {
    const std::vector<PieceTiles> pieces = collectPieces(puzzle);
    std::vector<std::string> faults;
    for (std::size_t a = 0; a < pieces.size(); ++a) {
        for (std::size_t b = a + 1; b < pieces.size(); ++b) {
            if (tilepalette::tileColoursLookAlike(pieces[a].type, pieces[b].type)) {
                faults.push_back("pieces " + std::to_string(pieces[a].type) + " and " +
                                 std::to_string(pieces[b].type) + " look alike");
            }
        }
    }
    return faults;
}
