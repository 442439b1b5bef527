// The tray as the player sees it, for every puzzle of the set on the window
// shapes the game meets: the tile hexagons as drawn (tray tile scale, piece
// scale), never over another piece's, never over the hint button or its price
// badge, and all inside the tray.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "game/play/BestFitRectManager.h"
#include "tests/game/play/GameSceneTest.h"
#include "tests/game/play/ReferenceTrayPacker.h"

namespace {

using engine::Vec2;

// The drawn tile: a pointy-topped hexagon of circumradius 51 points centred in
// its 90 x 104 frame (the outline ring ends there too).
constexpr float kTileRadius = 51;
// Hexagons closer than this count as touching, not overlapping.
constexpr float kTolerance = 0.01f;

using Polygon = std::vector<Vec2>;

float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// The tile's hexagon in world coordinates, through every scale on the way.
Polygon drawnHexagon(const Hex* tile) {
    const engine::Size frame = tile->getContentSize();
    Polygon corners;
    for (int k = 0; k < 6; ++k) {
        const float angle = float(M_PI) / 2 + float(k) * float(M_PI) / 3;
        corners.push_back(
            tile->convertToWorldSpace({frame.width / 2 + kTileRadius * std::cos(angle),
                                       frame.height / 2 + kTileRadius * std::sin(angle)}));
    }
    return corners;
}

// How far two convex polygons overlap along the axis that separates them best
// (0 or less when they do not overlap).
float overlapDepth(const Polygon& a, const Polygon& b) {
    float depth = std::numeric_limits<float>::max();
    for (const Polygon* shape : {&a, &b}) {
        for (size_t i = 0; i < shape->size(); ++i) {
            const Vec2 edge = (*shape)[(i + 1) % shape->size()] - (*shape)[i];
            const Vec2 axis = Vec2(-edge.y, edge.x) / edge.length();
            // The polygon's extent along the axis: (lowest, highest).
            auto project = [&](const Polygon& p) {
                std::pair<float, float> extent{std::numeric_limits<float>::max(),
                                               -std::numeric_limits<float>::max()};
                for (const Vec2& v : p) {
                    extent.first = std::min(extent.first, dot(v, axis));
                    extent.second = std::max(extent.second, dot(v, axis));
                }
                return extent;
            };
            const auto [aLo, aHi] = project(a);
            const auto [bLo, bHi] = project(b);
            depth = std::min(depth, std::min(aHi, bHi) - std::max(aLo, bLo));
        }
    }
    return depth;
}

// How far a convex polygon reaches into a disc.
float overlapDepth(const Polygon& p, Vec2 centre, float radius) {
    bool inside = true;
    float nearest = std::numeric_limits<float>::max();
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i];
        const Vec2 b = p[(i + 1) % p.size()];
        const Vec2 ab = b - a;
        const float t = std::clamp(dot(centre - a, ab) / dot(ab, ab), 0.0f, 1.0f);
        nearest = std::min(nearest, centre.distance(a + ab * t));
        inside = inside && cross(ab, centre - a) >= 0;
    }
    return inside ? radius + nearest : radius - nearest;
}

Polygon corners(const engine::Rect& r) {
    return {{r.getMinX(), r.getMinY()},
            {r.getMaxX(), r.getMinY()},
            {r.getMaxX(), r.getMaxY()},
            {r.getMinX(), r.getMaxY()}};
}

engine::Rect worldBox(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    const Vec2 lo = node->getParent()->convertToWorldSpace(box.origin);
    const Vec2 hi = node->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
    return {lo, engine::Size(hi.x - lo.x, hi.y - lo.y)};
}

// The faults of one laid-out tray, in words; empty when it looks right.
std::string trayFaults(const GameScene& scene) {
    std::ostringstream faults;
    const engine::Node* hint = scene.getTrayLayer()->getChildByName("hint");
    const engine::Node* badge = hint != nullptr ? hint->getChildByName("badge") : nullptr;
    if (badge == nullptr) {
        return "no hint button with its badge";
    }
    const Polygon button = corners(worldBox(hint));
    const engine::Rect badgeBox = worldBox(badge);
    const Vec2 badgeCentre(badgeBox.getMidX(), badgeBox.getMidY());
    // The disc is 44 of the badge's 52 points.
    const float badgeRadius = badgeBox.size.width * 22 / 52;
    const engine::Rect tray = worldBox(scene.getTrayLayer());

    std::vector<std::pair<int, Polygon>> drawn;
    for (const auto& [type, piece] : scene.getPieces()) {
        for (const auto& tile : piece->getVtrHex()) {
            Polygon hexagon = drawnHexagon(tile.get());
            for (const Vec2& corner : hexagon) {
                if (!tray.containsPoint(corner)) {
                    faults << "piece " << type << " reaches out of the tray at (" << corner.x
                           << ", " << corner.y << "); ";
                    break;
                }
            }
            if (overlapDepth(hexagon, button) > kTolerance) {
                faults << "piece " << type << " covers the hint button; ";
            }
            if (overlapDepth(hexagon, badgeCentre, badgeRadius) > kTolerance) {
                faults << "piece " << type << " covers the price badge; ";
            }
            drawn.emplace_back(type, std::move(hexagon));
        }
    }
    for (size_t i = 0; i < drawn.size(); ++i) {
        for (size_t j = i + 1; j < drawn.size(); ++j) {
            if (drawn[i].first == drawn[j].first) {
                continue;
            }
            const float depth = overlapDepth(drawn[i].second, drawn[j].second);
            if (depth > kTolerance) {
                faults << "pieces " << drawn[i].first << " and " << drawn[j].first << " overlap by "
                       << depth << "; ";
            }
        }
    }
    return faults.str();
}

// Every puzzle file of the built set, 1 … n.
int puzzleCount() {
    int count = 0;
    while (std::filesystem::exists(std::string(COMBWORK_ASSET_DIR) + "/puzzleFiles/set/" +
                                   std::to_string(count + 1) + ".json")) {
        ++count;
    }
    return count;
}

class TrayLayoutTest : public GameSceneTest, public ::testing::WithParamInterface<engine::Size> {};

TEST_P(TrayLayoutTest, EveryPuzzleOfTheSetLaysOutItsPiecesApartAndClearOfTheHintButton) {
    const int puzzles = puzzleCount();
    ASSERT_GT(puzzles, 400);
    // One level holding the whole set, so stage i opens puzzle i + 1.
    writeFixture("puzzleFiles/levels.json",
                 "[{\"stages_count\": " + std::to_string(puzzles) + "}]");
    start(GetParam());
    GameManager::getInstance()->setTutorialCompleted();
    int faulty = 0;
    for (int stage = 0; stage < puzzles; ++stage) {
        GameConfig config;
        config.stage = stage;
        const auto scene = GameScene::createScene(config);
        ASSERT_NE(scene, nullptr);
        ASSERT_FALSE(scene->getPieces().empty()) << "puzzle " << stage + 1;
        const std::string faults = trayFaults(*scene);
        if (!faults.empty() && ++faulty <= 5) {
            ADD_FAILURE() << "puzzle " << stage + 1 << ": " << faults;
        }
    }
    EXPECT_EQ(faulty, 0) << "puzzles with a faulty tray, of " << puzzles;
}

// The game's packer drops only the free rectangles a placement can have made
// redundant; laying out every tray from the same start, the packer that
// compares every pair must give the very same slots, scales and passes.
TEST_P(TrayLayoutTest, EveryPuzzleOfTheSetPacksAsComparingAllFreeRectanglePairsDoes) {
    const int puzzles = puzzleCount();
    ASSERT_GT(puzzles, 400);
    writeFixture("puzzleFiles/levels.json",
                 "[{\"stages_count\": " + std::to_string(puzzles) + "}]");
    start(GetParam());
    GameManager::getInstance()->setTutorialCompleted();
    reference::Packer allPairs(reference::Prune::AllPairs);
    int differing = 0;
    int shrunk = 0;
    for (int stage = 0; stage < puzzles; ++stage) {
        GameConfig config;
        config.stage = stage;
        const auto scene = GameScene::createScene(config);
        ASSERT_NE(scene, nullptr);
        const int passes = BestFitRectManager::create()->getPassCount();
        std::vector<engine::Node*> nodes;
        for (const auto& [type, piece] : scene->getPieces()) {
            nodes.push_back(piece.get());
        }
        ASSERT_FALSE(nodes.empty()) << "puzzle " << stage + 1;
        reference::TrayInput input = reference::readTray(*scene->getTrayLayer(), nodes);
        // Pieces start at the tray scale of the board, as the scene builds them.
        input.scales.assign(nodes.size(), std::min(0.7f, scene->getBoardScale() * 0.85f));
        const reference::TrayResult expected = allPairs.pack(input);
        std::ostringstream faults;
        if (passes != expected.passes) {
            faults << passes << " passes, not " << expected.passes << "; ";
        }
        size_t i = 0;
        for (const auto& [type, piece] : scene->getPieces()) {
            if (piece->getOptionsPos() != expected.centres[i] ||
                piece->getOptionsScale() != expected.scales[i]) {
                faults << "piece " << type << " at (" << piece->getOptionsPos().x << ", "
                       << piece->getOptionsPos().y << ") scale " << piece->getOptionsScale()
                       << ", not (" << expected.centres[i].x << ", " << expected.centres[i].y
                       << ") scale " << expected.scales[i] << "; ";
            }
            ++i;
        }
        shrunk += expected.scales.front() < input.scales.front() ? 1 : 0;
        if (!faults.str().empty() && ++differing <= 5) {
            ADD_FAILURE() << "puzzle " << stage + 1 << ": " << faults.str();
        }
    }
    EXPECT_EQ(differing, 0) << "puzzles laid out differently, of " << puzzles;
    // Shrinking passes are part of what is compared on the smaller shapes.
    RecordProperty("shrunk", shrunk);
}

INSTANTIATE_TEST_SUITE_P(Windows, TrayLayoutTest,
                         ::testing::Values(engine::Size(800, 1280), engine::Size(450, 720),
                                           engine::Size(1080, 2340), engine::Size(1440, 3200)));

}  // namespace
