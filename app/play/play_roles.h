// The two roles of a play that the runners drive without knowing which game
// is played: the pilot that feeds a frame's input, and the watcher that
// reports what a player would notice and decides when the play is over.
// The zombie shooter's Autopilot and Reporter take them in the game's
// scenes, the kit's KitAutopilot and KitReporter in the kit's level
// (play_choice.h picks).
#pragma once

#include <string_view>
#include <vector>

#include "app/play/input_script.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"

namespace app {

class Pilot {
public:
    virtual ~Pilot() = default;
    // Feeds this frame's input; returns what it fed (for recording), valid
    // until the next call.
    virtual const std::vector<ScriptEvent>& Feed(engine::Runtime& rt, engine::Input& input) = 0;
    // What it is doing now, in a few words.
    virtual std::string_view Goal() const = 0;
};

class PlayWatcher {
public:
    virtual ~PlayWatcher() = default;
    // Looks at the runtime after a frame and reports what changed.
    virtual void Watch(engine::Runtime& rt) = 0;
    // The play has reached its end and settled: the runner may stop.
    virtual bool Over(const engine::Runtime& rt) const = 0;
    virtual int ExitStatus() const = 0;
    virtual void PrintSummary(double wallSeconds) const = 0;
};

}  // namespace app
