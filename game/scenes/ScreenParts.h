#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {
class Label;
class Node;
class Scale9Sprite;
class Sprite;
}  // namespace engine
class CButton;

// Small pieces the home, levels, stages and stage-complete screens share.

inline constexpr const char* kBoldFont = "fonts/MuseoSansRounded-1000.ttf";
inline constexpr const char* kBodyFont = "fonts/MuseoSansRounded-900.ttf";
inline constexpr const char* kHomeTitleFont = "fonts/HWTArtzRegular.ttf";
inline constexpr engine::Color3B kDarkTextColor{68, 10, 0};

// The text for `key` in the current language.
std::string localized(const std::string& key);

// Adds `child` to `parent`, placed at a fraction of the parent's size.
void addChildAt(engine::Node* parent, engine::Node* child, engine::Vec2 normalized, int z = 0);

// A popup frame drawn nine-sliced around its middle fifth; null when the frame is missing.
// One localised line of a tutorial panel's text: its key, size and height
// (a fraction of the panel), in the dark body font, centred.
struct PanelLine {
    const char* key;
    float size;
    float y;
};
void addPanelLines(engine::Node* panel, std::initializer_list<PanelLine> lines);

engine::RefPtr<engine::Scale9Sprite> createPanel(const std::string& frame, engine::Size size);

// The tutorials' OK button: "ok_btn.png" with the caption "kOk" (42), pressed
// scale 1.05, named "tutorial_ok"; clicks go to `onClick`.
engine::RefPtr<CButton> createTutorialOkButton(const std::function<void(engine::Node*)>& onClick);

// Titles: outline (179, 100, 16) of width 3 and shadow (156, 99, 0) at (0, −4).
void applyTitleStyle(engine::Label* label);

// The tutorial arrow, anchored at the middle of its lower edge and turned by
// `rotation` degrees, bobbing by `step` and back forever, 0.4 s each way.
engine::RefPtr<engine::Sprite> createBobbingArrow(engine::Vec2 position, float rotation,
                                                  engine::Vec2 step);
inline constexpr float kArrowBobSec = 0.4f;
