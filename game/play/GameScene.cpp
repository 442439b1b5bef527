/*
 * Builds and runs the puzzle screen: a hex board, a tray of pieces to drag onto it and a hint
 * button. init reads the puzzle through the managers, sizes board and tray, fills them and packs
 * the tray, each step relying on the gameConfig, boardScale and layers set by the ones before.
 * pieces and hintLayers are keyed by tile type, which links a piece to its hint. Each movable tile
 * gets a touch listener that leads back to the scene. onEnter starts the timers, onExit may show
 * an ad, and clicks are told apart by the sender's name.
 */
#include "game/play/GameScene.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <limits>
#include <map>

#include "engine/actions/Actions.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scheduler/Scheduler.h"
#include "game/app/GameManager.h"
#include "game/app/PlatformBridge.h"
#include "game/content/ChallengeManager.h"
#include "game/content/LevelManager.h"
#include "game/content/PuzzleManager.h"
#include "game/play/BestFitRectManager.h"
#include "game/play/BoardLayout.h"
#include "game/play/GridTranslation.h"
#include "game/scenes/HandOver.h"
#include "game/services/LocalizationManager.h"
#include "game/services/SoundManager.h"
#include "game/ui/CButton.h"
#include "game/ui/CLabel.h"
#include "game/ui/FrameAnimation.h"
#include "game/ui/ShineSweep.h"

namespace {

using engine::Vec2;

constexpr const char* kTitleFont = "fonts/MuseoSansRounded-1000.ttf";
const engine::Color4B kBadgeOutline{179, 100, 16, 255};
constexpr const char* kPlayTimerKey = "in_puzzle";
constexpr const char* kHintShakeKey = "hint_shake";
constexpr float kFrameSec = 0.033333335f;

}  // namespace

engine::RefPtr<GameScene> GameScene::createScene(const GameConfig& config) {
    auto scene = engine::RefPtr<GameScene>::adopt(new GameScene(config));
    if (!scene->init()) {
        return nullptr;
    }
    scene->setTag(kSceneTag);
    return scene;
}

GameScene::~GameScene() = default;

std::string GameScene::titleText() const {
    LocalizationManager* texts = LocalizationManager::create();
    char title[128];
    // Level and stage are stored from 0 and shown from 1: level 0, stage 4 reads "1 - 5".
    if (gameConfig.mode == 0) {
        std::snprintf(title, sizeof title, "%s %d - %d",
                      texts->getLocalizedString("kLevel", false).c_str(), gameConfig.level + 1,
                      gameConfig.stage + 1);
    } else {
        std::snprintf(title, sizeof title, "%s %d",
                      texts->getLocalizedString("kStage", false).c_str(), gameConfig.stage + 1);
    }
    return title;
}

bool GameScene::readPuzzle() {
    return gameConfig.mode == 0
               ? LevelManager::getInstance()->parseLevelFile(gameConfig.level, gameConfig.stage)
               : ChallengeManager::getInstance()->parseChallengeFile(gameConfig.stage);
}

bool GameScene::init() {
    if (!FavoScene::init()) {
        return false;
    }
    GameManager::getInstance()->setLastPlayedGameConfig(gameConfig);
    const std::string title = titleText();
    // An unreadable puzzle still yields a scene, but one without title plate, board, tray or
    // pieces; returning false would make createScene return null.
    if (!readPuzzle()) {
        return true;
    }
    buildTitlePlate(title);
    const auto [rows, columns] = PuzzleManager::getInstance()->getGridSize();
    // Stored before the layout, since layoutBoardAndTray and generateBoard take the grid size from
    // gameConfig.
    gameConfig.gridRows = rows;
    gameConfig.gridColumns = columns;
    // The order is fixed: the hint button is placed by the tray's size, the pieces need both
    // layers, and layoutTray packs the finished pieces around the button.
    layoutBoardAndTray();
    buildHintButton();
    generateBoard();
    layoutTray();
    return true;
}

void GameScene::buildTitlePlate(const std::string& title) {
    auto plate = engine::Scale9Sprite::createWithSpriteFrameName("s9_rounded_1.png",
                                                                 engine::Rect(33, 0, 0.25f, 61.5f));
    if (!plate) {
        return;
    }
    plate->setPreferredSize({221, 61.5f});
    plate->setColor(engine::Color3B(68, 10, 0));
    plate->setPosition(visibleSize.width * 0.5f, topBarHeight - 1.75f);
    navBar->addChild(plate);
    auto label = CLabel::create(title, 22, kTitleFont);
    label->setColor(engine::Color3B(249, 247, 247));
    label->setNormalizedPosition({0.5f, 0.26f});
    plate->addChild(label);
}

void GameScene::layoutBoardAndTray() {
    const float vh = visibleSize.height;
    const float tb = topBarHeight;
    const float gridW = BoardLayout::gridWidth(gameConfig.gridColumns);
    const float gridH = BoardLayout::gridHeight(gameConfig.gridRows);
    // The height left for the board between 55% of the screen and the top bar, less 40 points.
    // With a height of 1136 and a bar of 90 this is 1136 - 90 - 624.8 - 40 = 381.2.
    const float avail = vh - tb - vh * 0.55f - 40;
    const float fw = gridW > kTrayWidth ? kTrayWidth / gridW : 1.0f;
    float bh = avail;
    float fh = 1.0f;
    // A grid too tall keeps its full height as content and is scaled down instead. Five rows need
    // 4 * 78 + 104 = 416, so with 381.2 available the factor is about 0.92.
    if (avail < gridH) {
        bh = gridH;
        fh = avail / gridH;
    }
    // One factor serves both directions, so the hexes keep their shape; the tighter of width and
    // height decides.
    boardScale = std::min(fw, fh);
    const float bw = std::max(kTrayWidth, gridW);
    // The anchor is the centre, so adding half the scaled height puts the board's lower edge at
    // 55% of the screen height.
    float centreY = vh * 0.55f + bh * boardScale * 0.5f;
    if (screenHeightType == 5) {
        centreY -= tb * 0.33f;
    }

    auto board = engine::LayerColor::create(engine::Color4B(255, 255, 0, 0), bw, bh);
    board->setIgnoreAnchorPointForPosition(false);
    board->setAnchorPoint({0.5f, 0.5f});
    board->setPosition(visibleSize.width * 0.5f, centreY);
    board->setScale(boardScale);
    contentLayer->addChild(board);
    boardLayer = board.get();

    // Read after position and scale are set, because the bounding box reflects both. The tray then
    // reaches from the top of the banner area to 40 points below the board.
    const float boardBottom = boardLayer->getBoundingBox().getMinY();
    auto tray = engine::LayerColor::create(engine::Color4B(255, 255, 255, 0), kTrayWidth,
                                           boardBottom - bannerAreaHeight - 40);
    tray->setIgnoreAnchorPointForPosition(false);
    tray->setAnchorPoint({0.5f, 0});
    tray->setPosition(visibleSize.width * 0.5f, bannerAreaHeight);
    contentLayer->addChild(tray);
    trayLayer = tray.get();
}

void GameScene::buildHintButton() {
    auto hint = CButton::create("hint_bounce_0.png");
    if (!hint) {
        return;
    }
    // The name does two jobs: BestFitRectManager looks up the tray's child "hint" to keep its area
    // free, and onClick picks the action by it. Renaming the button breaks both.
    hint->setName("hint");
    hint->setAnchorPoint({0.5f, 0.5f});
    const engine::Size tray = trayLayer->getContentSize();
    hint->setPosition(tray.width * 0.88f, tray.height * 0.1f);
    hint->addClickListener([this](engine::Node* sender) { onClick(sender); }, "hint");
    trayLayer->addChild(hint, 1);

    addShineSweep(hint.get(), {"hex_white.png", 1.3f, "hint_shine.png",
                               hint->getContentSize().width + 30, 12.0f, 0.7666667f});
    // The badge must be attached before layoutTray runs, since the area reserved for the button
    // includes the boxes of its children.
    addHintBadge(hint.get());
}

// The cost badge of the hint button (and of the tutorial's copy of it).
void GameScene::addHintBadge(engine::Node* button) const {
    auto badge = engine::Sprite::createWithSpriteFrameName("hint_badge.png");
    if (!badge) {
        return;
    }
    badge->setName("badge");
    badge->setPosition(60, 150);
    button->addChild(badge);
    auto cost = CLabel::create(std::to_string(hintCost), 21, kTitleFont);
    cost->setColor(engine::Color3B(250, 247, 245));
    cost->enableOutline(kBadgeOutline, 1);
    cost->enableShadow(kBadgeOutline, {0, -2}, 0);
    cost->setNormalizedPosition({0.5f, 0.5f});
    cost->setAutoScale(30);
    badge->addChild(cost);
}

float GameScene::trayPieceScale() const {
    // Pieces lie smaller in the tray than on the board, at 0.7 at most: a board scale of 1 gives
    // 0.7, one of 0.8 gives 0.68.
    return std::min(0.7f, boardScale * 0.85f);
}

OptionLayer* GameScene::addPiece(int type) {
    auto piece = OptionLayer::create(type, boardScale, trayPieceScale());
    // Puts the piece at the board's lower-left corner, going through world space because board and
    // tray have different positions and scales. layoutTray moves it to its place in the tray
    // later.
    piece->setPosition(trayLayer->convertToNodeSpace(boardLayer->convertToWorldSpace({0, 0})));
    trayLayer->addChild(piece);
    // This entry keeps the piece alive for callers that use the returned raw pointer, and marks
    // its type as taken.
    pieces[type] = piece;
    return piece.get();
}

void GameScene::generateBoard() {
    PuzzleManager* puzzle = PuzzleManager::getInstance();
    gridType = puzzle->getGridType();
    const int rows = gameConfig.gridRows;
    const int columns = gameConfig.gridColumns;
    const PuzzleManager::Rows data = puzzle->getStageData();
    // Positions are in the board's unscaled coordinates; boardScale acts through the layer itself.
    const Vec2 origin = BoardLayout::gridOrigin(boardLayer->getContentSize(), rows, columns);

    std::map<int, std::vector<engine::RefPtr<Hex>>> tilesOfPiece;  // in board order
    for (int r = 0; r < rows && r < int(data.size()); ++r) {
        const int parity = isShiftedRow(r, gridType) ? 1 : 0;
        const int readable = std::min(columns, int(data[size_t(r)].size()));
        for (int c = 0; c < readable; ++c) {
            const int value = data[size_t(r)][size_t(c)];
            // A hole in the grid gets no entry in cells, so a position missing from that map is
            // not part of the board.
            if (value == HEX_TYPE_NONE) {
                continue;
            }
            // For row 1, column 2 of a shifted row this is the origin plus (2 * 90 + 45, -78),
            // that is (225, -78).
            const Vec2 at = BoardLayout::cellPosition(origin, r, c, parity);
            auto shadow = engine::Sprite::createWithSpriteFrameName("hex_cell_shadow_pop_in_0.png");
            auto cell = HexCell::create({r, c});
            if (!shadow || !cell) {
                continue;
            }
            shadow->setPosition(at + Vec2(0, -BoardLayout::kCellShadowDrop));
            boardLayer->addChild(shadow, 0);
            cell->setPosition(at);
            boardLayer->addChild(cell, 1);
            cells[{r, c}] = cell;
            // Cell and shadow run with the same frame count and frame time, so they pop in
            // together.
            cell->runAction(
                engine::Animate::create(frameAnimation("hex_cell_pop_in_%d.png", 15, kFrameSec)));
            shadow->runAction(engine::Animate::create(
                frameAnimation("hex_cell_shadow_pop_in_%d.png", 15, kFrameSec)));

            auto tile = Hex::create(value, {r, c}, 0);
            if (!tile) {
                continue;
            }
            tile->setPosition(at + Vec2(0, BoardLayout::kTileLift));
            // A blocked tile is fixed: it joins no piece, gets no touch listener and no hint, and
            // its cell counts as occupied from the start.
            if (value == HEX_TYPE_BLOCKED) {
                boardLayer->addChild(tile, 2);
                tile->setOutlineEnabled(true);
                cell->setOccupiedType(HEX_TYPE_BLOCKED);
                continue;
            }
            // The hint layer needs a tile of its own, because the first one goes to the piece and
            // a node has one parent.
            auto hintTile = Hex::create(value, {r, c}, 0);
            hintTile->setPosition(tile->getPosition());
            // The first tile of a type creates its piece and its hint layer together, so the
            // hintLayers lookup below finds an entry for every type that gets this far.
            if (pieces.find(value) == pieces.end()) {
                addPiece(value);
                auto hint = HintLayer::create(value);
                boardLayer->addChild(hint, 2);
                hintLayers[value] = hint;
            }
            tilesOfPiece[value].push_back(tile);
            hintLayers[value]->addHex(hintTile);
        }
    }
    // Each piece takes its tiles at once: its size is measured once, not per tile.
    for (auto& [type, tiles] : tilesOfPiece) {
        pieces[type]->addHexes(tiles);
        for (const auto& tile : tiles) {
            addTouchEventsToHex(tile.get());
        }
    }
    // The decoy comes after the real pieces, as it needs a type none of them uses, and before the
    // trimming loop, so that it is trimmed like the others.
    if (gameConfig.mode == 0 &&
        LevelManager::getInstance()->isDifficultyIncreased(gameConfig.level, gameConfig.stage)) {
        addExtraOptionLayer();
    }
    // Must precede layoutTray, which measures pieces by their content size.
    for (auto& [type, piece] : pieces) {
        piece->trimEmptySpace();
    }
    addRewardsIfApplicable();
}

int GameScene::decoyPieceType(int first,
                              const std::unordered_map<int, engine::RefPtr<OptionLayer>>& pieces) {
    constexpr int kLastDecoyType = 19;
    int type = first;
    // One step more than the cycle 0 … 19 has values: a start outside it takes one to enter.
    for (int step = 0; step <= kLastDecoyType + 1; ++step) {
        // Steps through 0 to 19 and wraps round. From 18, with 19 and 0 taken, it tries 19, 0 and
        // 1 and returns 1; a start above 19 goes on at 0.
        type = type >= kLastDecoyType ? 0 : type + 1;
        if (pieces.find(type) == pieces.end()) {
            return type;
        }
    }
    // Reached when all twenty types are taken; the caller then adds no decoy.
    return HEX_TYPE_NONE;
}

// Adds a piece that the board has no cells for: the tiles of an existing piece under an unused
// type, plus one more. It gets no hint layer, so code that walks pieces must not expect a matching
// entry in hintLayers.
void GameScene::addExtraOptionLayer() {
    if (pieces.empty()) {
        return;
    }
    // The map is unordered, so which piece serves as the model is not defined by the puzzle.
    OptionLayer* first = pieces.begin()->second.get();
    const int type = decoyPieceType(first->getHexType(), pieces);
    if (type == HEX_TYPE_NONE) {
        return;
    }
    const std::vector<engine::RefPtr<Hex>> model = first->getVtrHex();
    OptionLayer* decoy = addPiece(type);
    int maxRow = 0;
    int maxCol = 0;
    Hex* anchor = nullptr;
    std::vector<engine::RefPtr<Hex>> tiles;
    for (const auto& source : model) {
        auto tile = Hex::create(type, source->getGridPos(), 0);
        tile->setPosition(source->getPosition());
        tiles.push_back(tile);
        const GridPos pos = source->getGridPos();
        if (pos.first >= maxRow) {
            maxRow = pos.first;
            if (pos.second >= maxCol) {
                maxCol = pos.second;
                anchor = source.get();
            }
        }
    }
    auto extra = Hex::create(type, {maxRow, maxCol + 1}, 0);
    extra->setPosition((anchor ? anchor->getPosition() : Vec2()) + Vec2(BoardLayout::kPitchX, 0));
    tiles.push_back(extra);
    decoy->addHexes(tiles);
    for (const auto& tile : tiles) {
        addTouchEventsToHex(tile.get());
    }
}

void GameScene::layoutTray() {
    std::vector<engine::Node*> nodes;
    for (auto& [type, piece] : pieces) {
        nodes.push_back(piece.get());
    }
    // Writes each piece's anchor and position, and its scale if the pieces had to shrink. The loop
    // below records the results as the piece's tray position and scale, so it has to come after
    // this call.
    BestFitRectManager::create()->calculateBestFitRect(trayLayer, nodes, true);
    for (auto& [type, piece] : pieces) {
        piece->setOptionsPos(piece->getPosition());
        piece->setOptionsScale(piece->getScaleX());
        const std::vector<engine::RefPtr<Hex>> tiles = piece->getVtrHex();
        // A piece of one tile is a small target for a finger, so it gets an invisible, larger tile
        // that takes touches as well. That tile is added as a plain child and not through
        // addHexes, which keeps it out of the piece's own tiles.
        if (tiles.size() != 1) {
            continue;
        }
        auto touchTile = Hex::create(type, tiles.front()->getGridPos(), 0);
        touchTile->setNormalizedPosition({0.5f, 0.5f});
        touchTile->setOpacity(0);
        // The lower screen height types get the bigger touch area.
        touchTile->setScale(screenHeightType < 3 ? 2.0f : 1.5f);
        piece->addChild(touchTile);
        addTouchEventsToHex(touchTile);
    }
}

void GameScene::addTouchEventsToHex(Hex* tile) {
    auto listener = engine::EventListenerTouchOneByOne::create();
    // A touch that one tile accepts goes no further, so overlapping tiles do not both start a
    // drag.
    listener->setSwallowTouches(true);
    // The handlers hold a bare pointer to the scene, so a tile with its listener must not outlive
    // it.
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBeganOnHex(touch, event);
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        onTouchMovedOnHex(touch, event);
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEndedOnHex(touch, event);
    };
    listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
        onTouchCancelledOnHex(touch, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, tile);
}

void GameScene::onEnter() {
    FavoScene::onEnter();
    GameManager* game = GameManager::getInstance();
    game->setGameScreenEnterCount(game->getGameScreenEnterCount() + 1);
    if (gameConfig.mode == 1 && !ChallengeManager::getInstance()->getCurWeekChallengesStarted()) {
        ChallengeManager::getInstance()->setCurWeekChallengesStarted(true);
    }
    // Seven repeats after the first tick make eight ticks of 15 s, enough to reach the last
    // milestone at 120 s.
    schedule([this](float elapsed) { onPlayTimerTick(elapsed); }, kPlayTimerIntervalSec, 7, 0,
             kPlayTimerKey);
    schedule([this](float dt) { showHintShakeAnim(dt); }, kHintShakeIntervalSec,
             engine::kRepeatForever, 0, kHintShakeKey);
    scheduleUpdate();
}

// The scheduler reports a little more than 15 s per tick (up to a frame more,
// and more after a stall), so the total never hits a mark exactly: a mark
// counts as reached once the total is within half a tick (7.5 s) of it. Each
// milestone is reported once, in order.
void GameScene::onPlayTimerTick(float elapsed) {
    struct Milestone {
        float seconds;
        const char* event;
    };
    static constexpr Milestone kMilestones[] = {{15, "15SecondsInPuzzle"},
                                                {30, "30SecondsInPuzzle"},
                                                {60, "60SecondsInPuzzle"},
                                                {120, "120SecondsInPuzzle"}};
    constexpr float kTolerance = kPlayTimerIntervalSec / 2;
    secondsInPuzzle += elapsed;
    // A loop, because one tick after a stall can pass several marks: a first tick of 40 s reports
    // 15 and 30, whose thresholds are 7.5 and 22.5. In normal running the third tick, at about 45
    // s, reports nothing, as the 60 s mark needs 52.5.
    while (milestonesReported < int(std::size(kMilestones)) &&
           secondsInPuzzle >= kMilestones[milestonesReported].seconds - kTolerance) {
        PCTrackEvent(kMilestones[milestonesReported].event, "", 1);
        ++milestonesReported;
    }
}

void GameScene::update(float dt) {
    timeSinceTouch += dt;
}

double GameScene::getUpdateQuietTime() const {
    return std::numeric_limits<double>::infinity();
}

void GameScene::onExit() {
    unschedule(kPlayTimerKey);
    // Leaving an unsolved puzzle shows an ad in every challenge and in every level after the
    // first. In the first level it starts at stage index 5, so the first five stages are spared.
    const bool adDue = gameConfig.mode == 1 || (gameConfig.mode == 0 && gameConfig.level >= 1) ||
                       (gameConfig.mode == 0 && gameConfig.level == 0 && gameConfig.stage >= 5);
    if (!isCompleted && adDue) {
        PCShowFullscreenAd("PUZZLE_EXITED");
    }
    FavoScene::onExit();
}

void GameScene::onClick(engine::Node* sender) {
    // While interaction is switched off, all clicks are dropped here, including those the base
    // class would handle.
    if (!GameManager::getInstance()->getUserIntractionEnabled()) {
        return;
    }
    const std::string& name = sender->getName();
    if (name == "back") {
        onActionBack();
    } else if (name == "hint") {
        onActionHint();
    } else if (name == "tutorial_hint") {
        onActionHint();
        // The step advances before showTutorial so that the tutorial shown is the one after the
        // hint. The "tutorial_ok" branch leaves the step as it is.
        ++tutorialStep;
        showTutorial();
    } else if (name == "tutorial_ok") {
        SoundManager::getInstance()->playSound("Hex_Click");
        showTutorial();
    } else {
        FavoScene::onClick(sender);
    }
}

void GameScene::onActionBack() {
    // Once solved the next screen is on its way; going back now would replace
    // the stage-complete screen and its offer.
    if (isCompleted) {
        return;
    }
    SoundManager::getInstance()->playSound("Hex_Click");
    // Challenges return to their own screen, main levels to the stage list of the level being
    // played.
    GameManager::getInstance()->loadScene(
        gameConfig.mode == 1 ? createChallengesScreen() : createStagesScreen(gameConfig.level));
}

void GameScene::onBackButtonPressed(float /*dt*/) {
    // This path does not pass through onClick, so it needs its own check that interaction is
    // enabled.
    if (GameManager::getInstance()->getUserIntractionEnabled()) {
        onActionBack();
    }
}

void GameScene::onNewCustomEvent(const std::string& name) {
    // In a challenge this event goes straight to the challenges screen, even when the puzzle is
    // solved, and the base class does not see it. In the main levels it is passed on like any
    // other event.
    if (name == "notif_2" && gameConfig.mode == 1) {
        GameManager::getInstance()->loadScene(createChallengesScreen());
        return;
    }
    FavoScene::onNewCustomEvent(name);
}
