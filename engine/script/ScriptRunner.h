#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/script/ScriptCommand.h"

namespace engine {

// Plays a script of input and checks against the running game, one command a
// line (the built-in commands are listed in BuiltinCommands.h; the game may
// register more). The runner never runs frames and never blocks: the loop
// that owns the frames (the headless TestDriver, the desktop main loop) calls
// update() once before each frame, and exactly one frame runs after every
// update that reports Running: every command takes at least one frame, the
// last one included, and `quit` ends the script at once.
//
// Errors name the script and the line ("level.txt line 4: tap: no visible
// node 'play'"): load() rejects a script with an unknown command or bad words
// before anything runs; a command that fails while running stops the script.
// Without a screenshot hook (headless) `screenshot` is skipped with a note in
// the log, so one script serves both backends. Main thread only.
class ScriptRunner {
  public:
    enum class State {
        Empty,     // nothing loaded, or the last load failed
        Running,   // commands left
        Finished,  // after `quit`, or after the last command's frames
        Failed,    // getError() says why and where
    };

    ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Adds a command (or replaces one of the same name, built-ins included).
    // Register before load(): lines are checked when the script is loaded.
    void registerCommand(const std::string& name, CommandFactory factory);

    void setScreenshotHook(ScreenshotHook hook) { context_.screenshot = std::move(hook); }
    // Where notes go; stderr by default.
    void setLogSink(std::function<void(const std::string&)> sink) { logSink_ = std::move(sink); }
    // Base of relative `dump` and `screenshot` file names; the working directory by default.
    void setOutputDirectory(std::string directory) {
        context_.outputDirectory = std::move(directory);
    }

    // `sourceName` names the script in messages. True when every line is a
    // known command with the words it needs; the runner is then Running.
    bool load(const std::string& text, const std::string& sourceName = "script");
    bool loadFile(const std::string& path);

    // One step of the current command, before a frame of `frameSec` seconds.
    State update(float frameSec);

    // The game ended on its own (say its leave popup's "exit"): the script is
    // over when every line has run, and fails naming the line it had reached
    // when some were left.
    void gameEnded();

    [[nodiscard]] State getState() const { return state_; }
    // Frame time from the last update on in which the script does nothing
    // (the rest of a wait); 0 when it acts on the next frame.
    [[nodiscard]] double getQuietTime() const { return quietSec_; }
    [[nodiscard]] const std::string& getError() const { return error_; }
    // 0 unless the script failed (or never loaded).
    [[nodiscard]] int exitCode() const { return state_ == State::Finished ? 0 : 1; }

  private:
    struct Command {
        int line = 0;
        std::string name;
        ScriptStep step;
    };

    [[nodiscard]] std::string where(int line, const std::string& command) const;
    bool rejectLoad(std::string message);

    std::map<std::string, CommandFactory> factories_;
    std::function<void(const std::string&)> logSink_;
    ScriptContext context_;
    std::string sourceName_;
    std::vector<Command> commands_;
    size_t current_ = 0;
    State state_ = State::Empty;
    double quietSec_ = 0;
    std::string error_;
};

}  // namespace engine
