// The script of a scripted run, as the desktop game loads it (with the game's
// own commands): every line is checked before the game starts.
#include "engine/script/ScriptRunner.h"
#include "game/play/SolveCommand.h"
#include "tests/fuzz/FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ScriptRunner runner;
    registerGameScriptCommands(runner);
    const std::string text(FuzzEnvironment::text(data, size));
    if (!runner.load(text, "fuzz.txt")) {
        volatile size_t length = runner.getError().size();
        (void)length;
    }
    return 0;
}
