// Which pilot and watcher a play gets: the kit's in a scene that holds the
// kit's input manager (its first-person level), the zombie shooter's
// otherwise. Chosen once, by the scene the play starts in.
#pragma once

#include <cstdio>
#include <memory>

#include "app/play/play_roles.h"

namespace app {

bool IsKitLevel(const engine::Runtime& rt);
std::unique_ptr<Pilot> MakePilot(const engine::Runtime& rt);
// Event lines go to `events` (may be null), the summary to standard output.
std::unique_ptr<PlayWatcher> MakeWatcher(const engine::Runtime& rt, std::FILE* events);

}  // namespace app
