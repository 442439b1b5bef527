#pragma once

#include <vector>

#include "engine/scene/Node.h"
#include "game/play/Hex.h"

enum enumPlacedArea {
    PLACED_AREA_BOARD = 0,    // every tile over a free cell: placed on the board
    PLACED_AREA_OPTIONS = 1,  // back to the tray slot
    PLACED_AREA_INVALID = 2,  // refused: back to where the drag began
};

// One draggable piece: its tiles, its two homes (tray slot and board spot) and
// two scales, and every animation and sound of being picked up, dragged,
// dropped, returned and placed. Where a drop lands is the game scene's call;
// the piece is told through onTouchEnded. Owned by the tray node; holds a
// reference on each of its tiles.
class OptionLayer : public engine::Node {
  public:
    static engine::RefPtr<OptionLayer> create(int hexType, float boardScale, float optionsScale);
    const char* getTypeName() const override { return "OptionLayer"; }

    void addHex(Hex* tile);
    // addHex for each tile in turn, with the content size measured once at the end.
    void addHexes(const std::vector<engine::RefPtr<Hex>>& tiles);
    void removeHex(Hex* tile);
    void calculateContentSize();
    void trimEmptySpace();

    void setOutlineEnabled(bool on);
    void setShadowEnabled(bool on);
    void setChildScale(float scale);
    void setOptionsAttributes();
    void setBoardAttributes();
    // Pauses or resumes the touch listeners of each tile.
    void setTouchEnabled(bool enabled);

    void onTouchBegan();
    void onTouchMoved(float ignored, engine::Vec2 delta);
    void onTouchEnded(enumPlacedArea area);
    void showAnimHOver();
    void showAnimPlace();

    virtual int getHexType() const { return hexType_; }
    virtual std::vector<engine::RefPtr<Hex>> getVtrHex() const { return vtrHex_; }
    virtual float getOptionsScale() const { return optionsScale_; }
    virtual void setOptionsScale(float scale) { optionsScale_ = scale; }
    virtual int getLastPlacedArea() const { return lastPlacedArea_; }
    virtual bool getIsAnimRunning() const { return isAnimRunning_; }
    virtual engine::Vec2 getOptionsPos() const { return optionsPos_; }
    virtual void setOptionsPos(engine::Vec2 position) { optionsPos_ = position; }

    float getBoardScale() const { return boardScale_; }
    bool isDragging() const { return isDragging_; }

    // Tile scales in the tray, while dragged and on the board.
    static constexpr float kTrayTileScale = 1.2f;
    static constexpr float kDragTileScale = 1.15f;
    static constexpr float kBoardTileScale = 1.0f;
    static constexpr float kLift = 100;
    static constexpr float kReturnSec = 0.2f;
    static constexpr float kPlaceSec = 0.26666668f;
    static constexpr float kWobbleStepSec = 1.0f / 3.0f;

  private:
    OptionLayer(int hexType, float boardScale, float optionsScale)
        : hexType_(hexType), boardScale_(boardScale), optionsScale_(optionsScale) {}
    bool initLayer();
    // Back in the tray: drop sound, tray look, animation over.
    void finishIntoTray();

    int hexType_;
    std::vector<engine::RefPtr<Hex>> vtrHex_;
    engine::Vec2 touchBeganPos_;
    float boardScale_;
    float optionsScale_;
    int lastPlacedArea_ = PLACED_AREA_OPTIONS;
    bool isDragging_ = false;
    bool isAnimRunning_ = false;
    engine::Vec2 optionsPos_;
};
