// The SDL keycode of each engine key the window reports.
#pragma once

#include <SDL.h>

#include "engine/input/key.h"

namespace app {

// Key::None for keys the engine does not track.
engine::Key KeyFromSdl(SDL_Keycode code);

}  // namespace app
