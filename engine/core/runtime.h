// Runtime: owns the simulated clock, the live scene objects, the scene
// manager, the timed routines, the log, the random source and the platform
// services. Tests and runners create one and step it frame by frame.
//
// One frame (Step):
//   1. pending start steps;
//   2. physics steps that the accumulated game time allows: components'
//      PhysicsStep, then each service's Simulate (simulation and contacts);
//   3. input latch and UI pointer dispatch (services' LatchInput);
//   4. per-frame calls (Frame);
//   5. timed routines resumed;  then services' Advance;
//   6. late per-frame calls (LateFrame);
//   7. destructions that are due; a requested scene load;
//   8. services' EndFrame (the window draws after Step returns).
// Every component call is guarded: an exception thrown in it is logged at
// error level naming the class and the object, and the frame goes on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/log.h"
#include "engine/core/result.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/service.h"
#include "engine/core/step_list.h"
#include "engine/core/time.h"
#include "engine/math/random.h"

namespace engine {

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime that is stepping right now (the most recently created one
    // otherwise); for process-wide helpers that have no object at hand.
    static Runtime* Current();

    // --- Frames.
    void Step(float frameDelta);
    void Steps(int frames, float frameDelta);
    // Steps whole frames of frameDelta until `seconds` of unscaled time have passed.
    void Simulate(float seconds, float frameDelta = 1.0f / 60.0f);

    Time& GetTime() { return m_time; }
    const Time& GetTime() const { return m_time; }
    Log& GetLog() { return m_log; }
    // Whether log lines are echoed to standard error (on at first).
    void SetConsoleEcho(bool on);
    Random& GetRandom() { return m_random; }
    SceneManager& Scenes() { return m_scenes; }
    RoutineScheduler& Routines() { return m_routines; }
    AssetStore& Assets() { return m_assets; }

    // --- Objects.
    // A new root object (or a child of parent), active, with only a transform.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Moves a dormant tree into the runtime and activates it; returns its root.
    SceneObject& Adopt(ObjectTree tree, Transform* parent = nullptr);
    // Moves a scene's dormant trees in, every one before any is activated, so
    // that a component's first steps find every object of its scene.
    void AdoptScene(std::vector<ObjectTree> trees);
    // Copies a template or a live object at a world position and rotation;
    // the copy's creation and enable steps run inside this call.
    SceneObject& Copy(const SceneObject& source, Vec3 position, Quat rotation, Transform* parent = nullptr);
    SceneObject& Copy(const SceneObject& source, Transform* parent = nullptr);
    // Copies a component's whole object (a template's or a live one) and
    // returns the copy's component that was copied from it.
    template <class T>
    requires std::is_base_of_v<Component, T> T& Copy(const T& component, Vec3 position, Quat rotation,
                                                     Transform* parent = nullptr) {
        SceneObject& copy = Copy(component.GetObject(), position, rotation, parent);
        return static_cast<T&>(CopiedComponent(component, copy));
    }
    // Destroys at the end of the frame in which `delay` seconds of game time have passed.
    void Destroy(SceneObject& object, float delay = 0);
    void Destroy(Component& component, float delay = 0);
    void Destroy(Ref<SceneObject> object, float delay = 0);

    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return m_objects; }
    // First live object with that name (active or not), or null.
    SceneObject* FindObject(std::string_view name) const;
    SceneObject* FindObjectWithTag(std::string_view tag) const;
    // First component of type T on an active object (or any object).
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (const auto& o : m_objects) {
            if (o->m_dead || (!includeInactive && !o->ActiveInHierarchy())) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : m_objects) {
            if (o->m_dead || (!includeInactive && !o->ActiveInHierarchy())) continue;
            o->GetComponents(out);
        }
        return out;
    }

    // --- Scenes and quitting.
    // Requests a load at the end of the frame; unknown scenes log one error.
    void LoadScene(int index);
    void LoadScene(std::string_view name);
    // Loads at once (start-up, tests). A scene that is unknown or cannot be
    // read fails with the reason, and the running scene stays as it was.
    Result<> LoadSceneNow(int index);
    void RequestQuit() { m_quit = true; }
    bool QuitRequested() const { return m_quit; }

    // --- Services.
    template <class S, class... A>
    S& AddService(A&&... args) {
        auto s = std::make_unique<S>(std::forward<A>(args)...);
        S& ref = *s;
        m_services.push_back({std::type_index(typeid(S)), std::move(s)});
        return ref;
    }
    template <class S>
    S* FindService() const {
        for (const auto& e : m_services)
            if (e.type == std::type_index(typeid(S))) return static_cast<S*>(e.service.get());
        return nullptr;
    }
    // The service; throws MissingReference when it was never added.
    template <class S>
    S& GetService() const {
        if (S* s = FindService<S>()) return *s;
        throw MissingReference("the runtime has no " + TypeNameOf(typeid(S)) + " service");
    }

    // --- Called by components and the engine (not by game code).
    // Runs f() guarded: an exception is logged naming c's class and object.
    template <class F>
    void Guarded(Component& c, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            ReportError(c, e);
        }
    }
    // A guard for Listeners::InvokeGuarded: what a listener throws is
    // reported against c, and the other listeners still run.
    auto GuardFor(Component& c) {
        return [this, &c](auto& call) { Guarded(c, call); };
    }
    void ReportError(Component& c, const std::exception& e);
    void ComponentStartsRunning(Component& c);
    void ComponentStopsRunning(Component& c);
    void ActivationChanged(SceneObject& object, bool active);

private:
    void RunPendingStarts();
    void RunPhysicsSteps();
    template <void (Component::*Step)()>
    void RunList(StepList& list);
    void RunDestructions();
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& c);
    void RemoveDeadObjects();
    void ApplySceneLoad();
    // True for an index of the build list; logs one error otherwise.
    bool KnownScene(int index);
    // Logs a failed load of a scene in the build list and tells the listeners.
    Failure SceneLoadFailed(int index, const std::string& why);

    struct ServiceEntry {
        std::type_index type;
        std::unique_ptr<Service> service;
    };
    struct PendingDestroy {
        ObjectId id;
        double at;
        bool isObject;  // a scene object, else a component
    };

    AssetStore m_assets;  // destroyed after the objects that refer to assets
    Time m_time;
    double m_physicsAccumulator = 0;
    Log m_log;
    Random m_random;
    SceneManager m_scenes;
    RoutineScheduler m_routines;
    std::vector<std::unique_ptr<SceneObject>> m_objects;
    uint64_t m_objectsTakenIn = 0;  // gives each object its scene order
    std::vector<ObjectId> m_pendingStarts;
    std::vector<ObjectId> m_startBatch;
    std::vector<PendingDestroy> m_pendingDestroys;
    std::vector<PendingDestroy> m_dueDestroys;
    StepList m_frameList{0}, m_lateList{1}, m_physicsList{2};
    std::vector<ServiceEntry> m_services;
    int m_consoleSink = 0;
    bool m_quit = false;
    std::vector<SceneObject*> m_deadObjects;  // destroyed, still in m_objects until the end of the frame
    std::vector<size_t> m_deadSlots;
    Runtime* m_previousCurrent = nullptr;
};

}  // namespace engine
