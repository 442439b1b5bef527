#pragma once

#include "engine/script/ScriptCommand.h"

namespace engine {
class ScriptRunner;
}

// The script command `solve`: solves the running puzzle the way a player's
// finger would. For each piece of the solution, in turn, it touches a tile,
// moves, and drags so that the tile comes to rest over its solution cell, then
// lets go; it reads the screen to aim, and never sets game state itself. On
// the first puzzle it follows the tutorial: taps its OK and hint buttons and
// makes the drops it asks for. It fails when a piece does not land, the
// tutorial stays in the way, or no puzzle is running. `solve N` stops once N
// pieces have landed.
engine::CommandFactory makeSolveCommand();

// Adds the game's own script commands to a runner.
void registerGameScriptCommands(engine::ScriptRunner& runner);
