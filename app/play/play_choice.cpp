/*
 * Both factories put the same question to the runtime as it stands at the call, so the pilot and
 * the watcher match only when both are made while the same kind of scene is loaded.
 */
#include "app/play/play_choice.h"

#include "app/play/autopilot.h"
#include "app/play/kit_autopilot.h"
#include "app/play/kit_reporter.h"
#include "app/play/reporter.h"
#include "kit/weaponview/tarrow_input_manager.h"

namespace app {

bool IsKitLevel(const engine::Runtime& rt) {
    return rt.FindComponent<Tarrow::TarrowInputManager>(true) != nullptr;
}

std::unique_ptr<Pilot> MakePilot(const engine::Runtime& rt) {
    if (IsKitLevel(rt)) return std::make_unique<KitAutopilot>();
    return std::make_unique<Autopilot>();
}

std::unique_ptr<PlayWatcher> MakeWatcher(const engine::Runtime& rt, std::FILE* events) {
    if (IsKitLevel(rt)) return std::make_unique<KitReporter>(events);
    return std::make_unique<Reporter>(events);
}

}  // namespace app
