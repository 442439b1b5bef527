#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// What one step of a script command reports to the ScriptRunner.
struct StepResult {
    enum class Kind { Running, Done, Quit, Failed };

    static StepResult running() { return {Kind::Running, {}}; }
    // Running, with nothing to do for this much frame time (a wait): the
    // frame loop may sleep through it.
    static StepResult idle(double quietSec) { return {Kind::Running, {}, quietSec}; }
    static StepResult done() { return {Kind::Done, {}}; }
    static StepResult quit() { return {Kind::Quit, {}}; }
    static StepResult failed(std::string message) { return {Kind::Failed, std::move(message)}; }

    Kind kind = Kind::Done;
    std::string error;    // Failed only
    double quietSec = 0;  // Running only
};

// Saves the frame on screen as a PNG; false with the reason when it cannot.
using ScreenshotHook = std::function<bool(const std::string& path, std::string& error)>;

// What the runner lends its commands besides the engine itself.
struct ScriptContext {
    // Writes a line to the runner's log; the runner adds the script line it came from.
    std::function<void(const std::string& message)> note;
    // Empty where the backend cannot take screenshots (headless).
    ScreenshotHook screenshot;
    // Relative file names of `dump` and `screenshot` are taken from here ("" =
    // the working directory).
    std::string outputDirectory;

    [[nodiscard]] std::string resolveOutputPath(const std::string& file) const;
};

// A command in progress: called once before each frame, with the length of the
// frames (`frameSec`), until it reports Done, Quit or Failed. Exactly one frame
// runs after every step, so a command that is done at its first step still
// takes one frame. A step is usually a mutable lambda that keeps the
// command's progress in its captures.
using ScriptStep = std::function<StepResult(ScriptContext& context, float frameSec)>;

// Makes a command from the words after its name when the script is loaded; an
// empty step with `error` set rejects the line.
using CommandFactory =
    std::function<ScriptStep(const std::vector<std::string>& args, std::string& error)>;

}  // namespace engine
