// ComponentExtensions: delayed and looped actions, showing, hiding and
// destroying an object later, copies of templates now or later, and routines
// that run on an object of their own.
//
// Every delayed action is owned by a timer object (an object with only an
// EmptyMono, under the level-cache root), never by the object it acts on:
// it runs even when that object has been deactivated or destroyed in the
// meantime, and only a scene change, which takes the timer objects away,
// drops it. Whatever such an action or routine works on must therefore be
// reached through engine::Ref's, never through pointers kept from the call
// (see action.h). Waits and delayed destruction run on game time: with the
// time scale at 0 nothing scheduled here happens.
//
// The operations take the component they act on (obj; obj's object is the
// scene object it is attached to) and return it, so that calls chain.
#pragma once

#include <concepts>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/math/types.h"
#include "kit/utils/action.h"
#include "kit/utils/coroutine_loop_data.h"
#include "kit/utils/empty_mono.h"

namespace Tarrow {

template <class C>
concept SceneComponent = std::derived_from<C, engine::Component>;

class ComponentExtensions {
public:
    // Runs the action once, `delay` seconds of game time from now, from a
    // timer object "actionTimerOf_<obj's name>-td<delay>" that goes 0.1 s
    // after the action's time. Never inside this call.
    template <SceneComponent C>
    static C& RunAction(C& obj, const Action& action, float delay) {
        RunActionNamed(RuntimeFor(obj), obj.Name(), action, delay);
        return obj;
    }
    // The same with an action taking one value; val is taken now.
    template <SceneComponent C, class F, class V>
    requires std::is_invocable_v < std::decay_t<F>
    &, std::decay_t<V>& > static C& RunAction(C& obj, F action, V val, float delay) {
        if (Action::IsMissing(action)) return obj;
        return RunAction(
            obj, Action([action = std::move(action), val = std::move(val)]() mutable { action(val); }),
            delay);
    }

    // Runs call now and then every `interval` seconds, `loops` times (0 or
    // less: until stopped), from a timer object "loopTimerOf_<obj's
    // name>-td<loops registered so far>" that the loop's end or stop destroys.
    template <SceneComponent C>
    static C& RunActionAsLoop(C& obj, const Action& call, float interval, int loops) {
        RunLoopNamed(RuntimeFor(obj), obj.Name(), call, interval, loops);
        return obj;
    }
    // Stops the earliest registered loop whose action equals call: its timer
    // object is destroyed and its routine stopped at once. No match: nothing.
    template <SceneComponent C>
    static C& StopLoopedAction(C& obj, const Action& call) {
        StopLoopedAction(call);
        return obj;
    }
    static void StopLoopedAction(const Action& call);

    // Deactivates / activates obj's object after delay, if it still exists then.
    template <SceneComponent C>
    static C& HideGameObject(C& obj, float delay) {
        SetActiveLater(obj, false, delay);
        return obj;
    }
    template <SceneComponent C>
    static C& ShowGameObject(C& obj, float delay) {
        SetActiveLater(obj, true, delay);
        return obj;
    }
    // Hides after hideDelay and shows again hideDelay + showDelay after this call.
    template <SceneComponent C>
    static C& HideGameObjectOnTime(C& obj, float hideDelay, float showDelay) {
        HideGameObject(obj, hideDelay);
        return ShowGameObject(obj, hideDelay + showDelay);
    }

    // Has the engine destroy obj's object after delay; with an on-destroy
    // action, also runs that (through RunAction) at the same time, before
    // the object goes.
    template <SceneComponent C>
    static C& DestroyGameObject(C& obj, float delay) {
        RuntimeFor(obj).Destroy(obj.GetObject(), delay);
        return obj;
    }
    template <SceneComponent C>
    static C& DestroyGameObject(C& obj, float delay, const Action& onDestroy) {
        DestroyGameObject(obj, delay);
        return RunAction(obj, onDestroy, delay);
    }

    // A copy of a template (or a live object) made now, at the scene root.
    static engine::SceneObject& SpawnCopy(const engine::SceneObject& original, engine::Vec3 position,
                                          engine::Quat rotation);
    // The template component's whole object is copied; returns the copy's matching component.
    template <SceneComponent C>
    static C& SpawnCopy(const C& original, engine::Vec3 position, engine::Quat rotation) {
        return RuntimeFor(original).Copy(original, position, rotation);
    }
    // The same after delay, through RunAction; nobody receives the copy.
    static void SpawnCopyWithDelay(const engine::SceneObject& original, engine::Vec3 position,
                                   engine::Quat rotation, float delay);
    template <SceneComponent C>
    static void SpawnCopyWithDelay(const C& original, engine::Vec3 position, engine::Quat rotation,
                                   float delay) {
        SpawnCopyWithDelay(original.GetObject(), position, rotation, delay);
    }

    // Starts the routine on a new timer object "coroutineOf-<obj's name>",
    // which stays until its scene goes. The routine must not refer to obj
    // (or its `this`) other than through engine::Ref's.
    template <SceneComponent C>
    static C& StartCoroutineOnCopy(C& obj, engine::Routine routine) {
        SpawnEmptyMonoObject(RuntimeFor(obj), "coroutineOf-" + obj.Name()).StartRoutine(std::move(routine));
        return obj;
    }

    // A new object with one EmptyMono, moved under the level-cache root: a
    // timer object for a routine that must outlive the object it works on.
    static EmptyMono& SpawnEmptyMonoObject(engine::Runtime& runtime, std::string name);

private:
    static void RunActionNamed(engine::Runtime& runtime, const std::string& targetName, Action action,
                               float delay);
    static void RunLoopNamed(engine::Runtime& runtime, const std::string& targetName, Action call,
                             float interval, int loops);
    static void SetActiveLater(const engine::Component& obj, bool active, float delay);
    // obj's runtime; for a template, the running one.
    static engine::Runtime& RuntimeFor(const engine::Component& obj) { return RuntimeFor(obj.GetObject()); }
    static engine::Runtime& RuntimeFor(const engine::SceneObject& object);
};

}  // namespace Tarrow
