/*
 * Gives each delayed or repeated action a timer object of its own and runs it there as a routine
 * on that object's EmptyMono. One-shot actions, among them later showing, hiding and copying, go
 * through RunActionNamed and are not registered: their timer object is simply scheduled to go
 * shortly after the action. Loops go through RunLoopNamed into the registry
 * CoroutineLoopData::corLoopList, where both a loop's own end and an outside stop find the timer
 * by comparing actions.
 */
#include "kit/utils/component_extensions.h"

#include "engine/math/format.h"
#include "kit/utils/level_cache.h"

namespace Tarrow {

namespace {

// The routines run on timer objects and take everything by value: nothing
// in their frames points at the object they were started for.
engine::Routine InvokeAfter(Action action, float delay) {
    co_await engine::WaitSeconds{delay};
    action();
}

engine::Routine Loop(Action call, float interval, int loops) {
    if (interval < 0) interval = 0;
    for (int runs = 1;; ++runs) {
        call();
        // The test comes after the call, so loops = 3 runs at once, after one interval and after
        // two, then ends without a third wait. With loops at 0 or less it never holds.
        if (loops >= 1 && runs >= loops) {
            ComponentExtensions::StopLoopedAction(call);
            co_return;
        }
        co_await engine::WaitSeconds{interval};
    }
}

}  // namespace

engine::Runtime& ComponentExtensions::RuntimeFor(const engine::SceneObject& object) {
    if (engine::Runtime* rt = object.GetRuntime()) return *rt;
    if (engine::Runtime* rt = engine::Runtime::Current()) return *rt;
    throw engine::MissingReference("no running scene for '" + object.Name() + "'");
}

EmptyMono& ComponentExtensions::SpawnEmptyMonoObject(engine::Runtime& runtime, std::string name) {
    engine::SceneObject& timer = runtime.CreateObject(std::move(name));
    EmptyMono& mono = timer.AddComponent<EmptyMono>();
    LevelCache::MoveToCache(timer);
    return mono;
}

void ComponentExtensions::RunActionNamed(engine::Runtime& runtime, const std::string& targetName,
                                         Action action, float delay) {
    // Checked before the timer object is made, so an empty action leaves nothing behind.
    if (!action) return;
    EmptyMono& timer =
        SpawnEmptyMonoObject(runtime, "actionTimerOf_" + targetName + "-td" + engine::FormatFloat(delay));
    // With a delay of 2 the object is due to go at 2.1 s, after the routine's own time.
    runtime.Destroy(timer.GetObject(), delay + 0.1f);
    timer.StartRoutine(InvokeAfter(std::move(action), delay));
}

void ComponentExtensions::RunLoopNamed(engine::Runtime& runtime, const std::string& targetName, Action call,
                                       float interval, int loops) {
    if (!call) return;
    // The routine gets a copy because call itself is moved into the record below; the loop's end
    // finds that record only if the two compare equal.
    engine::Routine loop = Loop(call, interval, loops);
    EmptyMono& timer =
        SpawnEmptyMonoObject(runtime, "loopTimerOf_" + targetName + "-td" +
                                          std::to_string(CoroutineLoopData::corLoopList().size()));
    CoroutineLoopData::StartNew(std::move(call), std::move(loop), timer);
}

void ComponentExtensions::StopLoopedAction(const Action& call) {
    auto& list = CoroutineLoopData::corLoopList();
    for (auto it = list.begin(); it != list.end(); ++it) {
        // Nothing reads call after the match: a loop that ends itself passes the action held in
        // its own routine's frame, and that routine is stopped below.
        if (!(it->call == call)) continue;
        if (EmptyMono* timer = it->copyObj.Get()) {
            // Stopped now, so that a stop made early in a frame is not
            // followed by one more run before the destruction takes effect.
            timer->StopRoutine(it->theEnum);
            RuntimeFor(*timer).Destroy(timer->GetObject());
        }
        list.erase(it);
        return;
    }
}

// HideGameObjectOnTime(obj, 1, 2) comes here twice, with false for 1 s and true for 3 s. The
// second still runs although the object is inactive by then, because its timer is a separate
// object.
void ComponentExtensions::SetActiveLater(const engine::Component& obj, bool active, float delay) {
    auto target = engine::Ref<engine::SceneObject>(obj.GetObject());
    RunActionNamed(RuntimeFor(obj), obj.Name(), Action([target, active] {
                       if (engine::SceneObject* o = target.Get()) o->SetActive(active);
                   }),
                   delay);
}

engine::SceneObject& ComponentExtensions::SpawnCopy(const engine::SceneObject& original,
                                                    engine::Vec3 position, engine::Quat rotation) {
    return RuntimeFor(original).Copy(original, position, rotation);
}

void ComponentExtensions::SpawnCopyWithDelay(const engine::SceneObject& original, engine::Vec3 position,
                                             engine::Quat rotation, float delay) {
    const auto source = engine::Ref<engine::SceneObject>::FromId(original.Id());
    RunActionNamed(RuntimeFor(original), original.Name(),
                   Action([source, position, rotation] { SpawnCopy(*source, position, rotation); }), delay);
}

}  // namespace Tarrow
