#pragma once

#include "engine/scene/Sprite.h"
#include "game/play/GridPos.h"

// One board cell. Its occupied type tells what covers it (HEX_TYPE_NONE when
// free); a rewardable cell shows the bee-coin disc and bee until collected.
class HexCell : public engine::Sprite {
  public:
    static engine::RefPtr<HexCell> create(GridPos gridPos);
    bool init() override;
    const char* getTypeName() const override { return "HexCell"; }

    virtual GridPos getGridPos() const { return gridPos_; }
    virtual int getOccupiedType() const { return occupiedType_; }
    virtual void setOccupiedType(int type) { occupiedType_ = type; }

    bool isRewardable() const { return rewardable_; }
    // Turning the flag on adds the "reward" disc and its "bee"; turning it off
    // leaves them for the reward animation to take away.
    void setRewardable(bool on);
    // The cell's visual centre in the board's coordinates: tiles aim here.
    engine::Vec2 getPosition() const;

  private:
    explicit HexCell(GridPos gridPos) : gridPos_(gridPos) {}

    GridPos gridPos_;
    int occupiedType_ = -1;
    bool rewardable_ = false;
};
