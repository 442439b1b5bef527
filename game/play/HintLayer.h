#pragma once

#include <vector>

#include "engine/scene/Node.h"
#include "game/play/Hex.h"

// The hint overlay of one piece: translucent copies of its tiles on their
// solution cells, hidden until show() reveals them row by row through growing
// circles, bottom row first. A child of the board; one per piece type.
class HintLayer : public engine::Node {
  public:
    static engine::RefPtr<HintLayer> create(int type);
    const char* getTypeName() const override { return "HintLayer"; }

    void addHex(Hex* tile);
    void show();

    virtual int getHexType() const { return hexType_; }
    virtual std::vector<engine::RefPtr<Hex>> getVtrHex() const { return vtrHex_; }
    virtual bool getIsShown() const { return isShown_; }

    static constexpr uint8_t kTileOpacity = 120;
    static constexpr float kRowDelaySec = 6 * 0.025f;
    static constexpr float kRevealSec = 0.325f;
    static constexpr float kRevealScale = 0.9f;
    static constexpr float kRevealEaseRate = 0.6f;

  private:
    explicit HintLayer(int type) : hexType_(type) {}

    int hexType_;
    std::vector<engine::RefPtr<Hex>> vtrHex_;
    bool isShown_ = false;
};
