// A small built-in scene that exercises the engine loop (used by the run
// command until the game's own scenes exist).
#pragma once

#include "engine/core/runtime.h"

namespace app {
// Builds the demo, runs `frames` frames at 60 per second and prints what happened.
int RunDemo(engine::Runtime& runtime, int frames);
}
