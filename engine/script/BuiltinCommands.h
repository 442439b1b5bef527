#pragma once

#include <map>
#include <string>

#include "engine/script/ScriptCommand.h"

namespace engine {

// The commands every script may use, by name:
//   wait SECONDS                     let that much frame time pass
//   tap NAME | NAME#TAG | X Y        a tap on the node's centre or a point (design points)
//   drag X1 Y1 X2 Y2 [SECONDS]       finger down, moved every frame, lifted (0.25 s by default)
//   back                             the back key
//   screenshot FILE.png              through the backend's hook; skipped with a note without one
//   dump FILE.json                   the running scene as JSON (SceneDump.h)
//   expect NAME [SECONDS]            fails unless the node is shown within the time (5 s by
//   default) quit                             ends the script
// A tap or expect of a name takes the first visible running node (NodeSearch.h).
std::map<std::string, CommandFactory> builtinCommands();

inline constexpr float kDefaultDragSec = 0.25f;
inline constexpr float kDefaultExpectSec = 5.0f;

}  // namespace engine
