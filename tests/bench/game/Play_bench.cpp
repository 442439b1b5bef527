// Puzzle play: setting up the largest puzzle of the set and one at the
// content limits, one frame while a piece is dragged, and the tray packer for
// 3, 10 and 20 pieces and on the trays of the 20 puzzles with the most pieces,
// beside a plain maximal-rectangles packer.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "game/app/GameManager.h"
#include "game/content/ContentLimits.h"
#include "game/play/BestFitRectManager.h"
#include "game/play/GameScene.h"
#include "tests/game/HeadlessGame.h"
#include "tests/game/play/ReferenceTrayPacker.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;

// A file that cannot be opened gives an empty text, which then fails to parse as JSON, so the
// callers pass over it.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The puzzle of the set with the most grid positions, then the most cells.
std::string largestPuzzle() {
    std::string best;
    // Starts below any real count, so the first puzzle that parses is taken. If none does, the
    // result is an empty text.
    long bestPositions = -1;
    long bestCells = -1;
    for (const auto& file :
         fs::directory_iterator(fs::path(COMBWORK_ASSET_DIR) / "puzzleFiles" / "set")) {
        const std::string text = readFile(file.path());
        rapidjson::Document puzzle;
        if (puzzle.Parse(text.c_str()).HasParseError() || !puzzle.IsArray() || puzzle.Size() < 2) {
            continue;
        }
        // The last element of a puzzle is not a row of the grid, so a document of 9 elements has 8
        // rows. The size check above makes sure of at least one row.
        const rapidjson::SizeType rows = puzzle.Size() - 1;
        // The first row's length stands for all rows, so positions are rows times that width,
        // whether or not a position holds a cell.
        const long positions = long(rows) * long(puzzle[0].Size());
        long cells = 0;
        for (rapidjson::SizeType r = 0; r < rows; ++r) {
            for (const auto& value : puzzle[r].GetArray()) {
                // The blocked tile counts as a cell here, unlike in puzzlesWithTheMostPieces,
                // which leaves it out.
                cells += value.GetInt() != -1 ? 1 : 0;
            }
        }
        // On a full tie the puzzle met first stays, and the order of a directory listing is not
        // fixed.
        if (positions > bestPositions || (positions == bestPositions && cells > bestCells)) {
            best = text;
            bestPositions = positions;
            bestCells = cells;
        }
    }
    return best;
}

// The largest board the game accepts, cut into the most pieces it accepts:
// each row in two bars.
std::string puzzleAtTheLimits() {
    std::string text = "[";
    for (int r = 0; r < kMaxGridRows; ++r) {
        text += "[";
        for (int c = 0; c < kMaxGridColumns; ++c) {
            // Row r gives pieces 2r and 2r + 1, so row 3 is cut into 6 and 7. From 22 on the
            // numbers move up by one to step over the blocked tile: row 10 keeps 20 and 21, row 11
            // becomes 23 and 24.
            const int piece = 2 * r + (2 * c >= kMaxGridColumns ? 1 : 0);
            // 22 is the blocked tile, not a piece.
            text += (c ? "," : "") + std::to_string(piece < 22 ? piece : piece + 1);
        }
        text += "],";
    }
    // The closing 0 takes the place of the element after the rows, and it also makes the comma
    // left by the last row valid JSON.
    return text + "0]";
}

// A headless game whose level 0, stage 0 is the given puzzle (the largest of the set by default).
class LargestPuzzleGame {
  public:
    // The folder is named after the process, so two runs side by side do not disturb each other.
    // Within one process only one of these may be alive at a time: a second would write to the
    // same folder, and the first to go would remove it.
    explicit LargestPuzzleGame(const std::string& puzzle = largestPuzzle())
        : fixtures_(fs::temp_directory_path() / ("combwork-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(fixtures_ / "puzzleFiles" / "set");
        // The stream is a temporary, closed at the end of this statement, so the puzzle is fully
        // written before the game starts and reads the folder.
        std::ofstream(fixtures_ / "puzzleFiles" / "set" / "1.json") << puzzle;
        driver_ = startHeadlessGame({800, 1280}, fixtures_.string());
        if (driver_) {
            GameManager::getInstance()->setTutorialCompleted();
        }
    }
    ~LargestPuzzleGame() {
        // Members are destroyed only after this body, so without the explicit reset the folder
        // would be removed while the game still runs on it.
        driver_.reset();
        fs::remove_all(fixtures_);
    }
    // Must be checked before driver(), which dereferences the pointer without a test.
    [[nodiscard]] bool ok() const { return driver_ != nullptr; }
    engine::TestDriver& driver() { return *driver_; }

  private:
    fs::path fixtures_;
    std::unique_ptr<engine::TestDriver> driver_;
};

void BM_BoardGenerationAndTrayLayout(benchmark::State& state) {
    LargestPuzzleGame game(state.range(0) == 0 ? largestPuzzle() : puzzleAtTheLimits());
    if (!game.ok()) {
        state.SkipWithError("no sprite sheets");
        return;
    }
    size_t cells = 0;
    size_t pieces = 0;
    for (auto _ : state) {
        engine::RefPtr<GameScene> scene = GameScene::createScene(GameConfig{});
        benchmark::DoNotOptimize(scene.get());
        // Only createScene is timed. The counts are read and this reference to the scene is
        // dropped while the clock stands still; left to the end of the loop body, the release
        // would fall into the measured time.
        state.PauseTiming();
        cells = scene->getCells().size();
        pieces = scene->getPieces().size();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["cells"] = double(cells);
    state.counters["pieces"] = double(pieces);
    // Read after the loop, this is the pass count of the last scene's layout. It relies on
    // create() handing back the packer that the scene used.
    state.counters["packer_passes"] = double(BestFitRectManager::create()->getPassCount());
}
// 0: the largest puzzle of the set; 1: the largest the game accepts.
BENCHMARK(BM_BoardGenerationAndTrayLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FrameWhileDraggingAPiece(benchmark::State& state) {
    LargestPuzzleGame game;
    if (!game.ok()) {
        state.SkipWithError("no sprite sheets");
        return;
    }
    // Declared after the game, so the scene reference is released before the game is taken down.
    auto scene = GameScene::createScene(GameConfig{});
    engine::Director::getInstance()->replaceScene(scene.get());
    game.driver().advance(1);
    // Takes the first piece and its first tile, so the puzzle must have at least one piece. The
    // raw pointers are good for as long as the scene holds the piece.
    const OptionLayer* piece = scene->getPieces().begin()->second.get();
    const Hex* tile = piece->getVtrHex().front().get();
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    // A tile's position is in its parent's coordinates, so the parent, not the tile, converts it
    // to the world point where the finger goes down.
    auto touch =
        engine::Touch::create(1, tile->getParent()->convertToWorldSpace(tile->getPosition()));
    events->dispatchTouchBegan(touch.get());
    // One small move goes out before the loop, so work done only on the first move of a drag stays
    // out of the measured frames.
    touch->moveTo(touch->getLocation() + Vec2(0, 1));
    events->dispatchTouchMoved(touch.get());
    float step = 3;
    int frame = 0;
    for (auto _ : state) {
        // Back and forth over the tray and the board.
        if (++frame % 60 == 0) {
            // The turn comes before the move: 59 moves of (3, 6) reach (177, 354), the next 60 go
            // back to (-3, -6), and 60 more return to (177, 354). The drag therefore stays in the
            // same range however many iterations run.
            step = -step;
        }
        touch->moveTo(touch->getLocation() + Vec2(step, 2 * step));
        events->dispatchTouchMoved(touch.get());
        game.driver().advanceFrames(1);
    }
    // The touch is ended after the loop, so letting go of the piece is not part of the frame time.
    events->dispatchTouchEnded(touch.get());
    state.counters["cells"] = double(scene->getCells().size());
}
BENCHMARK(BM_FrameWhileDraggingAPiece)->Unit(benchmark::kMicrosecond);

// Tray boxes of common pieces at scale 1 (2 to 5 tiles), shown at the tray
// scale of a 7-row board.
constexpr float kPieceBoxes[][2] = {{180, 104}, {135, 182}, {225, 182},
                                    {270, 260}, {315, 104}, {180, 260}};
constexpr float kTrayScale = 0.54f;

void BM_TrayPacker(benchmark::State& state) {
    const auto count = size_t(state.range(0));
    auto tray = engine::Node::create();
    tray->setContentSize({760, 544});
    auto hint = engine::Node::create();
    hint->setName("hint");
    hint->setContentSize({120, 140});
    hint->setAnchorPoint({0.5f, 0.5f});
    // The centre is at (668.8, 54.4), so with its middle anchor the 120 by 140 box spans 608.8 to
    // 728.8 across and -15.6 to 124.4 upwards, reaching a little past the tray's lower edge.
    hint->setPosition(760 * 0.88f, 544 * 0.1f);
    tray->addChild(hint);
    std::vector<engine::Node*> pieces;
    for (size_t i = 0; i < count; ++i) {
        auto piece = engine::Node::create();
        // The six boxes repeat in order: 10 pieces use all six and then the first four again.
        piece->setContentSize({kPieceBoxes[i % 6][0], kPieceBoxes[i % 6][1]});
        tray->addChild(piece);
        // A plain pointer is enough because the piece is a child of the tray, which lives until
        // the end of the benchmark.
        pieces.push_back(piece.get());
    }
    BestFitRectManager* packer = BestFitRectManager::create();
    for (auto _ : state) {
        // The packer changes the pieces it lays out, so each iteration puts back the starting
        // scale and anchor. Otherwise the second iteration would start from the first one's result
        // and measure a different task. The reset is inside the measured time.
        for (engine::Node* piece : pieces) {
            piece->setScale(kTrayScale);
            piece->setAnchorPoint({0, 0});
        }
        packer->calculateBestFitRect(tray.get(), pieces, true);
    }
    state.counters["passes"] = double(packer->getPassCount());
    state.counters["margin"] = double(packer->getMargin());
    state.counters["final_scale"] = double(pieces.front()->getScaleX());
}
BENCHMARK(BM_TrayPacker)->Arg(3)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

// The puzzles of the set with the most pieces (then the most cells), as texts.
std::vector<std::string> puzzlesWithTheMostPieces(size_t count) {
    std::vector<std::pair<std::pair<size_t, long>, std::string>> ranked;
    for (const auto& file :
         fs::directory_iterator(fs::path(COMBWORK_ASSET_DIR) / "puzzleFiles" / "set")) {
        std::string text = readFile(file.path());
        rapidjson::Document puzzle;
        if (puzzle.Parse(text.c_str()).HasParseError() || !puzzle.IsArray() || puzzle.Size() < 2) {
            continue;
        }
        // A set, because a piece's number appears once for each of its cells and must count once.
        std::set<int> pieces;
        long cells = 0;
        // Stops before the last element, which is not a row.
        for (rapidjson::SizeType r = 0; r + 1 < puzzle.Size(); ++r) {
            for (const auto& value : puzzle[r].GetArray()) {
                // -1 is no cell, 22 the blocked tile.
                if (value.GetInt() != -1 && value.GetInt() != 22) {
                    pieces.insert(value.GetInt());
                    ++cells;
                }
            }
        }
        ranked.push_back({{pieces.size(), cells}, std::move(text)});
    }
    // Pairs compare by their first part and then by the second, so 12 pieces with 40 cells come
    // before 12 with 38, and both before 11 with 60.
    std::sort(ranked.begin(), ranked.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> texts;
    // A set with fewer usable puzzles than asked for gives all it has.
    for (size_t i = 0; i < ranked.size() && i < count; ++i) {
        texts.push_back(ranked[i].second);
    }
    return texts;
}

// What the packer gets for one tray of an 800x1280 game, rebuilt from plain
// nodes: the tray, a hint node covering the button and its badge, the pieces.
struct CapturedTray {
    reference::TrayInput input;
    engine::RefPtr<engine::Node> tray;
    // Children of the tray above, which keeps them alive. Moving the struct leaves the nodes where
    // they are, so these pointers stay good.
    std::vector<engine::Node*> pieces;
    reference::TrayResult game;  // the game's own layout of it
};

std::vector<CapturedTray> capturedTrays() {
    std::vector<CapturedTray> trays;
    for (const std::string& puzzle : puzzlesWithTheMostPieces(20)) {
        // Made anew for each puzzle and gone at the end of the round, which frees the shared
        // fixture folder for the next one.
        LargestPuzzleGame game(puzzle);
        if (!game.ok()) {
            // Gives up the trays captured so far too, so the caller has only an empty list to test
            // for.
            return {};
        }
        const engine::RefPtr<GameScene> scene = GameScene::createScene(GameConfig{});
        CapturedTray captured;
        std::vector<engine::Node*> nodes;
        for (const auto& [type, piece] : scene->getPieces()) {
            // Nodes, centres and scales are filled in one pass, so the same index means the same
            // piece in all three. sameLayout depends on that order.
            nodes.push_back(piece.get());
            captured.game.centres.push_back(piece->getOptionsPos());
            captured.game.scales.push_back(piece->getOptionsScale());
        }
        captured.game.passes = BestFitRectManager::create()->getPassCount();
        captured.input = reference::readTray(*scene->getTrayLayer(), nodes);
        // By now the game has laid the pieces out, so the scales are set to the starting one for
        // every piece: a board scale of 0.6 gives 0.51, while 0.9 would give 0.765 and is held at
        // 0.7.
        captured.input.scales.assign(nodes.size(), std::min(0.7f, scene->getBoardScale() * 0.85f));
        captured.tray = engine::Node::create();
        captured.tray->setContentSize(captured.input.bin);
        auto hint = engine::Node::create();
        hint->setName("hint");
        // The position set next is the rectangle's origin, so the anchor has to be the corner and
        // not the middle.
        hint->setAnchorPoint({0, 0});
        hint->setPosition(captured.input.hint.origin);
        hint->setContentSize(captured.input.hint.size);
        captured.tray->addChild(hint);
        for (const engine::Size& box : captured.input.boxes) {
            auto piece = engine::Node::create();
            piece->setContentSize(box);
            captured.tray->addChild(piece);
            captured.pieces.push_back(piece.get());
        }
        trays.push_back(std::move(captured));
    }
    return trays;
}

bool sameLayout(const reference::TrayResult& a, const reference::TrayResult& b) {
    // Lengths, order and values must all agree; no tolerance is added here, so a packer has to
    // arrive at the same numbers and not just at a similar picture.
    return a.passes == b.passes && a.centres == b.centres && a.scales == b.scales;
}

// 0: the game's packer; 1: the plain packer comparing only new free rectangles
// with the rest; 2: the plain packer comparing every pair. Each iteration lays
// out all 20 trays from their starting scales.
void BM_TrayPackerOnTheLargestPuzzles(benchmark::State& state) {
    // Captured on the first call and kept for all three arguments and for the library's repeated
    // calls. An empty result is kept as well, so the later runs are skipped too.
    static const std::vector<CapturedTray> trays = capturedTrays();
    if (trays.empty()) {
        state.SkipWithError("no sprite sheets");
        return;
    }
    const auto packer = state.range(0);
    BestFitRectManager* game = BestFitRectManager::create();
    reference::Packer plain(packer == 2 ? reference::Prune::AllPairs
                                        : reference::Prune::NewAgainstRest);
    // Takes the tray as const yet changes its nodes: the const covers the pointers, not the pieces
    // they point to.
    auto layOutWithTheGame = [&](const CapturedTray& t) {
        for (size_t i = 0; i < t.pieces.size(); ++i) {
            t.pieces[i]->setScale(t.input.scales[i]);
            t.pieces[i]->setAnchorPoint({0, 0});
        }
        game->calculateBestFitRect(t.tray.get(), t.pieces, true);
    };
    long passes = 0;
    size_t pieces = 0;
    // An unmeasured round first: the chosen packer must reproduce the game's own layout of every
    // tray, so that the three times compare the same work. The first difference ends the run.
    for (const CapturedTray& t : trays) {
        reference::TrayResult result;
        if (packer == 0) {
            layOutWithTheGame(t);
            result.passes = game->getPassCount();
            for (const engine::Node* piece : t.pieces) {
                result.centres.push_back(piece->getPosition());
                result.scales.push_back(piece->getScaleX());
            }
        } else {
            result = plain.pack(t.input);
        }
        if (!sameLayout(result, t.game)) {
            state.SkipWithError("a tray laid out differently from the game's own layout");
            return;
        }
        // Passes are added up over one round of all the trays, independent of the number of
        // iterations, while pieces keeps the largest single tray.
        passes += result.passes;
        pieces = std::max(pieces, t.pieces.size());
    }
    for (auto _ : state) {
        for (const CapturedTray& t : trays) {
            if (packer == 0) {
                layOutWithTheGame(t);
            } else {
                // The plain packer returns its layout instead of writing it to nodes, so the
                // result has to be marked as used or the work could be optimised away.
                benchmark::DoNotOptimize(plain.pack(t.input));
            }
        }
    }
    state.counters["passes"] = double(passes);
    state.counters["most_pieces"] = double(pieces);
}
BENCHMARK(BM_TrayPackerOnTheLargestPuzzles)
    ->ArgName("game_plain_allpairs")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
