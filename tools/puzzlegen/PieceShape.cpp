/*
 * Compares pieces by geometry rather than by board position: one function reduces a tile list to a
 * translation-free key, the other walks hex neighbours to test for a single cluster. Both depend
 * on nothing but the tiles and the grid type.
 */
#include "PieceShape.h"

#include <algorithm>

#include "HexNeighbours.h"
#include "game/play/GridTranslation.h"

std::vector<std::pair<int, int>> normalisedShape(const std::vector<GridPos>& tiles, int gridType) {
    std::vector<std::pair<int, int>> points;
    for (const GridPos& tile : tiles) {
        // Doubling the column leaves room for a half-cell row shift, so offsets stay integers.
        points.emplace_back(tile.first, 2 * tile.second + rowParity(tile.first, gridType));
    }
    std::sort(points.begin(), points.end());
    const std::pair<int, int> origin = points.empty() ? std::pair{0, 0} : points.front();
    for (auto& [row, x] : points) {
        row -= origin.first;
        x -= origin.second;
    }
    return points;
}

bool isConnected(const std::vector<GridPos>& tiles, int gridType) {
    if (tiles.empty()) {
        return false;
    }
    // Breadth-first from the first tile; `reached` doubles as the queue.
    std::vector<GridPos> reached{tiles.front()};
    const auto holds = [](const std::vector<GridPos>& list, GridPos pos) {
        return std::find(list.begin(), list.end(), pos) != list.end();
    };
    // hexNeighbours returns by value, so `reached` may reallocate inside the loop. A tile listed
    // twice would make the sizes differ and the result false.
    for (std::size_t i = 0; i < reached.size(); ++i) {
        for (const GridPos& n : hexNeighbours(reached[i], gridType)) {
            if (holds(tiles, n) && !holds(reached, n)) {
                reached.push_back(n);
            }
        }
    }
    return reached.size() == tiles.size();
}
