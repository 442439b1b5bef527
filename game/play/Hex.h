#pragma once

#include "engine/scene/Sprite.h"
#include "game/play/GridPos.h"

inline constexpr int HEX_TYPE_NONE = -1;
inline constexpr int HEX_TYPE_BLOCKED = 22;

// One six-sided tile: of a piece, of a hint overlay, or a fixed blocked tile on
// the board. Its artwork and outline colour follow type + colour offset. The
// outline and shadow children are made on first use and kept.
class Hex : public engine::Sprite {
  public:
    static engine::RefPtr<Hex> create(int type, GridPos gridPos, int colorOffsetIdx);
    bool init() override;
    const char* getTypeName() const override { return "Hex"; }

    void setOutlineEnabled(bool on);
    void setShadowEnabled(bool on);

    virtual GridPos getGridPos() const { return gridPos_; }
    virtual int getType() const { return type_; }
    virtual int getColorOffsetIdx() const { return colorOffsetIdx_; }
    virtual engine::Vec2 getBoardPosition() const { return boardPosition_; }
    virtual void setBoardPosition(engine::Vec2 position) { boardPosition_ = position; }
    virtual engine::Vec2 getOptionsPosition() const { return optionsPosition_; }
    virtual void setOptionsPosition(engine::Vec2 position) { optionsPosition_ = position; }

  protected:
    Hex(int type, GridPos gridPos, int colorOffsetIdx)
        : type_(type), gridPos_(gridPos), colorOffsetIdx_(colorOffsetIdx) {}

  private:
    // Finds the named child, or makes it once from `frame` (hidden, centred).
    engine::Sprite* decoration(const char* name, const char* frame, int z);

    int type_;
    GridPos gridPos_;
    int colorOffsetIdx_;
    engine::Vec2 boardPosition_;
    engine::Vec2 optionsPosition_;
};
