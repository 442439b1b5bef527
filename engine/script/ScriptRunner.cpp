/*
 * Turns each script line into a ready step at load time, then plays the steps one at a time as
 * update() is called. The factory map decides which command words exist, and current_ marks the
 * step in progress, moving on only when a step reports Done. Once current_ reaches the end of
 * commands_, the state stays Running until the following update(), which gives the last command
 * its frame.
 */
#include "engine/script/ScriptRunner.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/script/BuiltinCommands.h"
#include "engine/script/ScriptParser.h"

namespace engine {

ScriptRunner::ScriptRunner()
    : factories_(builtinCommands()),
      logSink_([](const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); }) {
    // The command is looked up when a note is written, not when the hook is made, so a note may be
    // written only from within a step, while current_ is a valid index.
    context_.note = [this](const std::string& message) {
        const Command& command = commands_[current_];
        logSink_(where(command.line, command.name) + message);
    };
}

void ScriptRunner::registerCommand(const std::string& name, CommandFactory factory) {
    factories_[name] = std::move(factory);
}

std::string ScriptRunner::where(int line, const std::string& command) const {
    return sourceName_ + " line " + std::to_string(line) + ": " +
           (command.empty() ? "" : command + ": ");
}

bool ScriptRunner::load(const std::string& text, const std::string& sourceName) {
    sourceName_ = sourceName;
    commands_.clear();
    current_ = 0;
    error_.clear();
    for (const ScriptLine& line : splitScriptLines(text)) {
        const auto factory = factories_.find(line.command);
        if (factory == factories_.end()) {
            return rejectLoad(where(line.number, {}) + "unknown command '" + line.command + "'");
        }
        std::string problem;
        // Factories run during loading, so bad words are found before any step runs; an empty step
        // is the sign of rejection, and `problem` holds the reason.
        ScriptStep step = factory->second(line.args, problem);
        if (!step) {
            return rejectLoad(where(line.number, line.command) + problem);
        }
        commands_.push_back({line.number, line.command, std::move(step)});
    }
    // A script of only blank lines and comments is finished without any frame.
    state_ = commands_.empty() ? State::Finished : State::Running;
    return true;
}

bool ScriptRunner::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        sourceName_ = path;
        commands_.clear();
        return rejectLoad("cannot read script " + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return load(text.str(), path);
}

bool ScriptRunner::rejectLoad(std::string message) {
    commands_.clear();
    state_ = State::Empty;
    error_ = std::move(message);
    return false;
}

ScriptRunner::State ScriptRunner::update(float frameSec) {
    quietSec_ = 0;
    if (state_ != State::Running) {
        return state_;
    }
    // The last command's frame has run by now.
    if (current_ == commands_.size()) {
        state_ = State::Finished;
        return state_;
    }
    const Command& command = commands_[current_];
    const StepResult result = command.step(context_, frameSec);
    quietSec_ = result.kind == StepResult::Kind::Running ? result.quietSec : 0;
    switch (result.kind) {
        case StepResult::Kind::Running:
            break;
        // The state stays Running: with two commands that are done at once, updates 1 and 2 raise
        // current_ to 2, and update 3 reports Finished.
        case StepResult::Kind::Done:
            ++current_;
            break;
        case StepResult::Kind::Quit:
            state_ = State::Finished;
            break;
        case StepResult::Kind::Failed:
            state_ = State::Failed;
            error_ = where(command.line, command.name) + result.error;
            break;
    }
    return state_;
}

void ScriptRunner::gameEnded() {
    if (state_ != State::Running) {
        return;
    }
    // The last step was done and only its frame was outstanding, so the script counts as complete.
    if (current_ == commands_.size()) {
        state_ = State::Finished;
        return;
    }
    state_ = State::Failed;
    error_ = "the game ended before line " + std::to_string(commands_[current_].line) + " of " +
             sourceName_ + " was done";
}

}  // namespace engine
