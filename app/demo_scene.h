// A small built-in scene that exercises the engine loop (used by the run
// command until the game's own scenes exist), and the headless runner.
#pragma once

#include "engine/core/runtime.h"

namespace app {
// Runs `frames` frames at 60 per second on the loaded scene and prints what happened.
int RunHeadless(engine::Runtime& runtime, int frames);
}  // namespace app
