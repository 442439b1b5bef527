/*
 * Turns the words of a script command into a step, a callable that takes the script context and
 * the frame's time and reports whether it is done, failed, still running or idle. Each factory
 * checks its words once and captures the parsed values in a lambda. State that must last from
 * frame to frame, such as elapsed time or a gesture under way, lives in those captures, which is
 * why some lambdas are mutable. Anything that depends on the running scene is looked up when the
 * step runs, not when it is made. builtinCommands() ties the command names to the factories.
 */
#include "engine/script/BuiltinCommands.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <variant>

#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "engine/script/NodeSearch.h"
#include "engine/script/SceneDump.h"
#include "engine/script/ScriptArguments.h"
#include "engine/script/TouchGesture.h"

namespace engine {

namespace {

// Frame times are floats; sixty of 1/60 s may fall a hair short of a second.
constexpr double kTimeSlackSec = 1e-4;

using Args = std::vector<std::string>;

// %g drops trailing zeros, so 5.0 reads "5 s" and 0.25 reads "0.25 s"; its six significant digits
// fit the buffer easily.
std::string formatSeconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

// Each factory checks the words, then hands back the step that does the work.
ScriptStep reject(std::string& error, const std::string& usage) {
    // A rejected command is an empty step plus a filled error, so each factory can return this
    // result directly.
    error = "expected " + usage;
    return {};
}

ScriptStep makeWait(const Args& args, std::string& error) {
    // The count is tested before args[0] is read; a wrong count and an unreadable number both end
    // as nullopt.
    const std::optional<float> seconds = args.size() == 1 ? parseSeconds(args[0]) : std::nullopt;
    if (!seconds) {
        return reject(error, "wait SECONDS");
    }
    // The current frame is counted before the test, so a wait of 0 ends on its first call. With
    // 0.5 s frames, a wait of 2 first returns idle(1.5), the time still to go, and is done on the
    // fourth call.
    return [seconds = double{*seconds}, elapsed = 0.0](ScriptContext&, float frameSec) mutable {
        elapsed += frameSec;
        return elapsed + kTimeSlackSec >= seconds ? StepResult::done()
                                                  : StepResult::idle(seconds - elapsed);
    };
}

ScriptStep makeTap(const Args& args, std::string& error) {
    std::variant<NodeRef, Vec2> target;
    // The number of words picks the form: two must both be numbers, one must be a node reference.
    // "tap 100 x" therefore fails instead of being tried as a name.
    const std::optional<float> x = args.size() == 2 ? parseNumber(args[0]) : std::nullopt;
    const std::optional<float> y = args.size() == 2 ? parseNumber(args[1]) : std::nullopt;
    const std::optional<NodeRef> ref = args.size() == 1 ? parseNodeRef(args[0]) : std::nullopt;
    if (x && y) {
        target = Vec2(*x, *y);
    } else if (ref) {
        target = *ref;
    } else {
        return reject(error, "tap NAME, tap NAME#TAG or tap X Y");
    }
    return
        [target, gesture = std::optional<TouchGesture>()](ScriptContext&, float frameSec) mutable {
            // The gesture is built on the first call, so a name is resolved in the scene running
            // at that moment. The point is then fixed: later frames don't follow a node that
            // moves. A missing node fails at once, without the waiting that expect does.
            if (!gesture) {
                Vec2 point;
                if (const auto* named = std::get_if<NodeRef>(&target)) {
                    const Node* node = findInRunningScene(*named);
                    if (node == nullptr) {
                        return StepResult::failed("no visible node " + named->describe());
                    }
                    point = worldCentreOf(*node);
                } else {
                    point = std::get<Vec2>(target);
                }
                gesture = TouchGesture::tap(point);
            }
            return gesture->step(frameSec) ? StepResult::done() : StepResult::running();
        };
}

ScriptStep makeDrag(const Args& args, std::string& error) {
    std::vector<float> numbers;
    for (const std::string& word : args) {
        if (const std::optional<float> number = parseNumber(word)) {
            numbers.push_back(*number);
        }
    }
    // Words that aren't numbers were skipped above, so comparing the counts catches them: "1 2 x 4
    // 5" leaves four numbers for five words. The size test must stay ahead of numbers[4], which
    // exists only with a fifth word.
    const bool wellFormed = numbers.size() == args.size() &&
                            (args.size() == 4 || (args.size() == 5 && numbers[4] >= 0));
    if (!wellFormed) {
        return reject(error, "drag X1 Y1 X2 Y2 [SECONDS]");
    }
    const float seconds = args.size() == 5 ? numbers[4] : kDefaultDragSec;
    auto gesture = TouchGesture::drag({numbers[0], numbers[1]}, {numbers[2], numbers[3]}, seconds);
    return [gesture](ScriptContext&, float frameSec) mutable {
        return gesture.step(frameSec) ? StepResult::done() : StepResult::running();
    };
}

ScriptStep makeBack(const Args& args, std::string& error) {
    if (!args.empty()) {
        return reject(error, "back");
    }
    return [](ScriptContext&, float) {
        pressBackKey();
        return StepResult::done();
    };
}

ScriptStep makeScreenshot(const Args& args, std::string& error) {
    if (args.size() != 1) {
        return reject(error, "screenshot FILE.png");
    }
    return [file = args[0]](ScriptContext& context, float) {
        // Without the hook the step still counts as done, so the same script can carry on in
        // builds that can't take screenshots.
        if (!context.screenshot) {
            context.note("screenshot " + file + " skipped: screenshots need the desktop build");
            return StepResult::done();
        }
        std::string reason;
        if (!context.screenshot(context.resolveOutputPath(file), reason)) {
            return StepResult::failed("cannot save " + file + ": " + reason);
        }
        return StepResult::done();
    };
}

ScriptStep makeDump(const Args& args, std::string& error) {
    if (args.size() != 1) {
        return reject(error, "dump FILE.json");
    }
    return [file = args[0]](ScriptContext& context, float) {
        // Checked before the file is opened, because opening truncates it; with no scene, an
        // earlier dump stays as it was.
        const Scene* scene = Director::getInstance()->getRunningScene();
        if (scene == nullptr) {
            return StepResult::failed("no running scene to dump");
        }
        std::ofstream out(context.resolveOutputPath(file), std::ios::binary | std::ios::trunc);
        out << dumpNodeTree(*scene) << '\n';
        // Closing flushes the buffered text, so the stream is tested only afterwards. That one
        // test also covers a file that couldn't be opened, since writing to it fails too.
        out.close();
        return out ? StepResult::done() : StepResult::failed("cannot write " + file);
    };
}

ScriptStep makeExpect(const Args& args, std::string& error) {
    std::optional<NodeRef> ref;
    // The default survives only when no time is given; an unreadable second word replaces it with
    // nullopt and the command is rejected.
    std::optional<float> seconds = kDefaultExpectSec;
    if (!args.empty() && args.size() <= 2) {
        ref = parseNodeRef(args[0]);
        if (args.size() == 2) {
            seconds = parseSeconds(args[1]);
        }
    }
    if (!ref || !seconds) {
        return reject(error, "expect NAME [SECONDS]");
    }
    return [ref = *ref, seconds = double{*seconds}, elapsed = 0.0](ScriptContext&,
                                                                   float frameSec) mutable {
        // The search comes before the clock, so even a limit of 0 gets one look. With a limit of 1
        // and 0.5 s frames it looks at 0, 0.5 and 1 s, and fails on that third call if the node is
        // still absent.
        if (findInRunningScene(ref) != nullptr) {
            return StepResult::done();
        }
        if (elapsed + kTimeSlackSec >= seconds) {
            return StepResult::failed("no visible node " + ref.describe() + " within " +
                                      formatSeconds(seconds));
        }
        elapsed += frameSec;
        return StepResult::running();
    };
}

ScriptStep makeQuit(const Args& args, std::string& error) {
    if (!args.empty()) {
        return reject(error, "quit");
    }
    return [](ScriptContext&, float) { return StepResult::quit(); };
}

}  // namespace

std::map<std::string, CommandFactory> builtinCommands() {
    return {
        {"wait", makeWait},
        {"tap", makeTap},
        {"drag", makeDrag},
        {"back", makeBack},
        {"screenshot", makeScreenshot},
        {"dump", makeDump},
        {"expect", makeExpect},
        {"quit", makeQuit},
    };
}

}  // namespace engine
