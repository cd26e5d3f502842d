/*
 * Drives the simulation from Step, which advances the clocks and then runs starts, physics, frame
 * calls, routines, destructions and scene loads in a fixed order. Work asked for during a frame
 * waits for its place in that order: starts and destructions in queues, a scene load in the scene
 * manager. The queues hold ids, not pointers, so an entry whose target is gone is skipped.
 * Destroying has two stages: DestroyNow marks a subtree dead and runs its destroy steps, then
 * RemoveDeadObjects frees it. That removal relies on m_objects staying in rising scene order.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
Runtime* g_current = nullptr;
// Small tolerance when comparing accumulated clocks with due times, so that a
// wait of 0.7 s at 60 frames per second ends on frame 42, not 43.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Runtime::Runtime() : m_routines(*this) {
    // The runtime displaced here is remembered, so that the destructor can make it current again.
    m_previousCurrent = g_current;
    g_current = this;
    SetConsoleEcho(true);
    m_objects.reserve(1024);
    m_pendingStarts.reserve(1024);
    m_startBatch.reserve(1024);
    m_pendingDestroys.reserve(256);
    m_dueDestroys.reserve(256);
    for (StepList* list : {&m_frameList, &m_lateList, &m_physicsList}) list->Reserve(1024);
}

Runtime::~Runtime() {
    // Tear the objects down while every service still exists.
    for (size_t i = 0; i < m_objects.size(); ++i) {
        // Only roots are passed on, since DestroyNow takes the children along. The walk goes by
        // index because a destroy step may add objects to the list.
        SceneObject& o = *m_objects[i];
        if (!o.m_dead && !o.GetTransform().Parent()) DestroyNow(o);
    }
    // Objects are freed before the services, so that component destructors still find them.
    m_objects.clear();
    m_services.clear();
    if (g_current == this) g_current = m_previousCurrent;
}

Runtime* Runtime::Current() {
    return g_current;
}

// m_consoleSink doubles as the on/off state, 0 meaning no echo, so asking twice for the same
// setting changes nothing.
void Runtime::SetConsoleEcho(bool on) {
    if (on && !m_consoleSink) m_consoleSink = m_log.AddSink(Log::ConsoleSink());
    if (!on && m_consoleSink) {
        m_log.RemoveSink(m_consoleSink);
        m_consoleSink = 0;
    }
}

void Runtime::Step(float frameDelta) {
    Runtime* outer = g_current;
    g_current = this;
    // The negated comparison also catches NaN, which fails every comparison. A bad delta still
    // runs a frame, but one in which no time passes.
    if (!(frameDelta >= 0) || !std::isfinite(frameDelta)) frameDelta = 0;
    Time& t = m_time;
    ++t.frameCount;
    t.unscaledFrameDelta = frameDelta;
    t.unscaledTime += frameDelta;
    // The cap applies before the scale: with a maxFrameDelta of 0.1 and a timeScale of 2, a frame
    // of 0.5 s adds 0.2 s of game time, while the unscaled clock gets the full 0.5 s.
    t.frameDelta = std::min(frameDelta, t.maxFrameDelta) * t.timeScale;
    t.gameTime += t.frameDelta;
    // The first frame seeds the average; later ones move it a fifth of the way to the new delta,
    // so 0.010 followed by a frame of 0.020 gives 0.012.
    t.smoothDelta = t.frameCount == 1 ? t.frameDelta : t.smoothDelta + (t.frameDelta - t.smoothDelta) * 0.2f;

    RunPendingStarts();
    RunPhysicsSteps();
    for (auto& s : m_services) s.service->LatchInput();
    RunList<&Component::Frame>(m_frameList);
    m_routines.ResumeDue();
    for (auto& s : m_services) s.service->Advance(t.frameDelta);
    RunList<&Component::LateFrame>(m_lateList);
    RunDestructions();
    // A requested load waits until the component walks and destructions of this frame are over, so
    // the scene is not swapped under them.
    ApplySceneLoad();
    for (auto& s : m_services) s.service->EndFrame();
    // Gives the place back when one runtime is stepped from inside another's step.
    g_current = outer;
}

// Runs the full number of frames even after a quit request, unlike Simulate.
void Runtime::Steps(int frames, float frameDelta) {
    for (int i = 0; i < frames; ++i) Step(frameDelta);
}

void Runtime::Simulate(float seconds, float frameDelta) {
    // The tolerance keeps rounding in the summed clock from costing one extra frame. Unscaled time
    // is used, so a timeScale of 0 does not hold up the end.
    const double end = m_time.unscaledTime + seconds - kTimeEpsilon;
    while (m_time.unscaledTime < end && !m_quit) Step(frameDelta);
}

void Runtime::RunPendingStarts() {
    // Start steps may enable or create more components: run until none is left.
    while (!m_pendingStarts.empty()) {
        // Components queued by a start step land in the now empty m_pendingStarts and get their
        // turn in the next pass of this same frame, while the batch being walked stays unchanged.
        m_startBatch.swap(m_pendingStarts);
        for (ObjectId id : m_startBatch) {
            auto* c = static_cast<Component*>(Object::Resolve(id));
            if (!c) continue;
            // Cleared before the checks below, so that a component disabled before its start can
            // be queued again when it is next enabled.
            c->m_startPending = false;
            if (!c->m_running || c->m_started) continue;
            // Set before the call, so a start step that throws is not run a second time.
            c->m_started = true;
            Guarded(*c, [c] { c->Started(); });
            // The start step may have disabled the component; if not, this second call puts it on
            // the step lists.
            if (c->m_running) ComponentStartsRunning(*c);
        }
        m_startBatch.clear();
    }
}

void Runtime::RunPhysicsSteps() {
    Time& t = m_time;
    m_physicsAccumulator += t.frameDelta;
    int steps = 0;
    // Time left over carries into the next frame: with a fixedDelta of 0.02, a frame of 0.05 s
    // runs two steps and keeps 0.01, and the next such frame runs three. A fixedDelta of 0 runs
    // none, as the loop would otherwise not end.
    while (m_physicsAccumulator + kTimeEpsilon >= t.fixedDelta && t.fixedDelta > 0) {
        if (steps == t.maxPhysicsStepsPerFrame) {
            m_physicsAccumulator = 0;  // drop what the cap cannot catch up
            break;
        }
        m_physicsAccumulator -= t.fixedDelta;
        t.physicsTime += t.fixedDelta;
        // The flag covers both the components' steps and the services' simulation, so code called
        // from either can tell that it is inside a physics step.
        t.inPhysicsStep = true;
        RunList<&Component::PhysicsStep>(m_physicsList);
        for (auto& s : m_services) s.service->Simulate(t.fixedDelta);
        t.inPhysicsStep = false;
        ++steps;
    }
}

template <void (Component::*Step)()>
void Runtime::RunList(StepList& list) {
    // Components that join during the walk are called from the next one.
    const size_t count = list.Size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list.At(i);
        if (!c) continue;
        try {
            (c->*Step)();
        } catch (const std::exception& e) {
            ReportError(*c, e);
        }
    }
    // Left until the walk is over, so that it cannot shift the indexes in use above.
    list.Compact();
}

// The pointer form of dynamic_cast gives null for other exceptions instead of throwing. A line
// reads like "MissingReference in Door of 'Gate': reason".
void Runtime::ReportError(Component& c, const std::exception& e) {
    const bool missing = dynamic_cast<const MissingReference*>(&e) != nullptr;
    m_log.Error(std::string(missing ? "MissingReference" : "Error") + " in " + c.ClassName() + " of '" +
                c.GetObject().Name() + "': " + e.what());
}

// Called twice in a component's early life. Before its start it is only queued, with
// m_startPending preventing a double entry; RunPendingStarts calls again once Started has run, and
// the step bits of its class then choose the lists it joins.
void Runtime::ComponentStartsRunning(Component& c) {
    if (!c.m_started) {
        if (!c.m_startPending) {
            c.m_startPending = true;
            m_pendingStarts.push_back(c.Id());
        }
        return;
    }
    const uint32_t steps = c.m_class->steps;
    if (steps & kStepFrame) m_frameList.Add(c);
    if (steps & kStepLateFrame) m_lateList.Add(c);
    if (steps & kStepPhysics) m_physicsList.Add(c);
}

// A component may be on none of these lists, for instance when it was not started yet. Its queued
// start is not withdrawn here; RunPendingStarts drops it on seeing that it no longer runs.
void Runtime::ComponentStopsRunning(Component& c) {
    m_frameList.Remove(c);
    m_lateList.Remove(c);
    m_physicsList.Remove(c);
}

void Runtime::ActivationChanged(SceneObject& object, bool active) {
    if (active) return;
    for (auto& c : object.m_components)
        if (c->m_routineCount) m_routines.StopAll(*c);
}

SceneObject& Runtime::CreateObject(std::string name, Transform* parent) {
    ObjectTree tree;
    tree.Add(std::move(name));
    return Adopt(std::move(tree), parent);
}

SceneObject& Runtime::Adopt(ObjectTree tree, Transform* parent) {
    SceneObject& root = tree.Root();
    if (parent) root.GetTransform().SetParent(parent, false);
    for (auto& o : tree.objects) {
        o->m_runtime = this;
        // Numbers rise in the order of insertion, which keeps m_objects sorted for the binary
        // search in RemoveDeadObjects.
        o->m_sceneOrder = ++m_objectsTakenIn;
        m_objects.push_back(std::move(o));
    }
    // Activation comes after the whole tree has its runtime and is listed, so that steps run by it
    // find every object of the tree.
    root.RefreshActivation();
    return root;
}

void Runtime::AdoptScene(std::vector<ObjectTree> trees) {
    std::vector<std::pair<SceneObject*, bool>> adopted;
    adopted.reserve(trees.size());
    for (ObjectTree& tree : trees) {
        SceneObject& root = tree.Root();
        // The root's own flag is noted and then switched off, so that Adopt lists the tree without
        // activating it. A root that was inactive in the scene data stays inactive at the end.
        adopted.emplace_back(&root, root.ActiveSelf());
        root.SetActive(false);
        Adopt(std::move(tree));
    }
    // Every class of the scene has its description (and id) by now.
    detail::CastTable::PrepareAll();
    for (auto [root, active] : adopted) root->SetActive(active);
}

SceneObject& Runtime::Copy(const SceneObject& source, Vec3 position, Quat rotation, Transform* parent) {
    ObjectTree tree = CopyTree(source);
    SceneObject& root = tree.Root();
    Transform& t = root.GetTransform();
    if (parent) t.SetParent(parent, false);
    t.SetPosition(position);
    t.SetRotation(rotation);
    // Parent and pose are set while the copy is still dormant, so its first steps already see the
    // final place. Adopt gets no parent because the tree is attached by now.
    return Adopt(std::move(tree));
}

SceneObject& Runtime::Copy(const SceneObject& source, Transform* parent) {
    const Transform& st = source.GetTransform();
    ObjectTree tree = CopyTree(source);
    SceneObject& root = tree.Root();
    if (parent) root.GetTransform().SetParent(parent, false);
    // Without a parent the copy keeps the original's world pose.
    if (!parent && source.IsLive()) root.GetTransform().SetPositionAndRotation(st.Position(), st.Rotation());
    return Adopt(std::move(tree));
}

void Runtime::Destroy(SceneObject& object, float delay) {
    if (object.m_dead) return;
    // Negative, NaN and infinite delays all count as 0, which means the end of this frame.
    const double at = m_time.gameTime + std::max(0.0f, std::isfinite(delay) ? delay : 0.0f);
    if (object.m_destroyScheduled && object.m_destroyAt <= at) return;  // a second request changes nothing
    object.m_destroyScheduled = true;
    // Only an earlier time gets this far, so m_destroyAt holds the earliest request. The older
    // queue entry stays and finds the object gone or dead when its time comes.
    object.m_destroyAt = at;
    m_pendingDestroys.push_back({object.Id(), at, true});
}

void Runtime::Destroy(Ref<SceneObject> object, float delay) {
    if (SceneObject* o = object.Get())
        Destroy(*o, delay);
    else
        m_log.Warning("Destroy was asked for an object that no longer exists");
}

void Runtime::Destroy(Component& component, float delay) {
    if (&component == &component.GetObject().GetTransform()) {
        Destroy(component.GetObject(), delay);  // a transform goes with its object
        return;
    }
    if (component.m_destroyed) return;
    const double at = m_time.gameTime + std::max(0.0f, std::isfinite(delay) ? delay : 0.0f);
    // Repeated requests are all queued; RunDestructions skips those that find the component
    // already destroyed.
    m_pendingDestroys.push_back({component.Id(), at, false});
}

void Runtime::RunDestructions() {
    if (m_pendingDestroys.empty()) return;
    // Destroy steps may ask for more destructions; those due now go in this frame too.
    for (;;) {
        m_dueDestroys.clear();
        const double now = m_time.gameTime + kTimeEpsilon;
        // One pass splits the queue: due requests are copied out and the rest close up. Destroy
        // steps can then add to m_pendingDestroys without disturbing the walk over the due ones.
        auto keep =
            std::remove_if(m_pendingDestroys.begin(), m_pendingDestroys.end(), [&](const PendingDestroy& d) {
                if (d.at > now) return false;
                m_dueDestroys.push_back(d);
                return true;
            });
        m_pendingDestroys.erase(keep, m_pendingDestroys.end());
        if (m_dueDestroys.empty()) break;
        for (const PendingDestroy& d : m_dueDestroys) {
            Object* target = Object::Resolve(d.id);
            if (!target) continue;
            if (d.isObject) {
                auto* o = static_cast<SceneObject*>(target);
                // A later request may have moved the time; only the earliest counts.
                if (!o->m_dead && o->m_destroyAt <= now) DestroyNow(*o);
            } else {
                auto* c = static_cast<Component*>(target);
                // The components of a dead object had their destroy steps in DestroyNow and must
                // not get them again.
                if (!c->m_destroyed && !c->GetObject().m_dead) DestroyComponentNow(*c);
            }
        }
    }
    // Freed only after the last pass, because m_deadObjects holds plain pointers that have to stay
    // valid until then.
    RemoveDeadObjects();
}

void Runtime::DestroyNow(SceneObject& object) {
    if (object.m_dead) return;
    // The subtree is switched off as a whole before any of its destroy steps runs.
    if (object.m_activeInHierarchy) {
        object.m_activeSelf = false;
        object.RefreshActivation();
    }
    // Destroy steps, depth first; then the subtree leaves the hierarchy. Its
    // objects are listed among the dead, which leave Objects() at the end of the frame.
    const size_t first = m_deadObjects.size();
    m_deadObjects.push_back(&object);
    // The list serves as its own queue, parents before children: A with children B and C, and D
    // under B, gives A, B, C, D. All are marked dead before the first destroy step, so searches
    // made in one no longer find any of them.
    for (size_t i = first; i < m_deadObjects.size(); ++i) {
        SceneObject* o = m_deadObjects[i];
        o->m_dead = true;
        const Transform& t = o->GetTransform();
        for (size_t k = 0; k < t.ChildCount(); ++k) m_deadObjects.push_back(&t.Child(k).GetObject());
    }
    const size_t end = m_deadObjects.size();  // by index: a destroy step may destroy more
    for (size_t i = first; i < end; ++i) {
        SceneObject* o = m_deadObjects[i];
        for (size_t k = 0; k < o->m_components.size(); ++k) {
            Component& c = *o->m_components[k];
            if (c.m_routineCount) m_routines.StopAll(c);
            c.m_destroyed = true;
            // A component whose creation step has not run gets no destroy step either.
            if (c.m_created) Guarded(c, [&c] { c.Destroyed(); });
            if (c.m_routineCount) m_routines.StopAll(c);  // routines started by a destroy step
        }
    }
    object.GetTransform().DetachFromParent();
}

void Runtime::DestroyComponentNow(Component& c) {
    if (c.m_running) {
        // Cleared before the Disabled call, so the component already counts as stopped while that
        // step runs.
        c.m_running = false;
        ComponentStopsRunning(c);
        Guarded(c, [&c] { c.Disabled(); });
    }
    if (c.m_routineCount) m_routines.StopAll(c);
    c.m_destroyed = true;
    if (c.m_created) Guarded(c, [&c] { c.Destroyed(); });
    if (c.m_routineCount) m_routines.StopAll(c);
    auto& list = c.GetObject().m_components;
    // This frees the component, so c must not be used after it.
    std::erase_if(list, [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void Runtime::RemoveDeadObjects() {
    if (m_deadObjects.empty()) return;
    // Objects() is in rising scene order: each dead object is found by a
    // binary search, and only the part from the first of them moves, so the
    // cost follows the dead, not the whole scene.
    m_deadSlots.clear();
    for (const SceneObject* o : m_deadObjects) {
        auto at = std::lower_bound(
            m_objects.begin(), m_objects.end(), o->m_sceneOrder,
            [](const std::unique_ptr<SceneObject>& p, uint64_t order) { return p->m_sceneOrder < order; });
        // The search gives the first object whose order is not lower, so identity is checked
        // before the slot is taken.
        if (at != m_objects.end() && at->get() == o)
            m_deadSlots.push_back(static_cast<size_t>(at - m_objects.begin()));
    }
    m_deadObjects.clear();
    if (m_deadSlots.empty()) return;
    // The dead were listed tree by tree, but the pass below needs their slots in rising order.
    std::sort(m_deadSlots.begin(), m_deadSlots.end());
    // Survivors move down over the gaps and keep their order: with slots 2 and 4 dead out of six,
    // 3 moves to 2, 5 moves to 3, and the size becomes 4. A dead object is freed when a survivor
    // is moved over it, or else by the resize.
    size_t out = m_deadSlots.front(), next = 0;
    for (size_t i = out; i < m_objects.size(); ++i) {
        if (next < m_deadSlots.size() && m_deadSlots[next] == i) {
            while (next < m_deadSlots.size() && m_deadSlots[next] == i) ++next;  // listed twice
            continue;
        }
        m_objects[out++] = std::move(m_objects[i]);
    }
    m_objects.resize(out);
}

SceneObject* Runtime::FindObject(std::string_view name) const {
    for (const auto& o : m_objects)
        if (!o->m_dead && o->Name() == name) return o.get();
    return nullptr;
}

// Inactive objects are passed over here, unlike in FindObject; the first match in scene order
// wins.
SceneObject* Runtime::FindObjectWithTag(std::string_view tag) const {
    for (const auto& o : m_objects)
        if (!o->m_dead && o->ActiveInHierarchy() && o->Tag() == tag) return o.get();
    return nullptr;
}

bool Runtime::KnownScene(int index) {
    if (index >= 0 && static_cast<size_t>(index) < m_scenes.SceneCount()) return true;
    m_log.Error("Cannot load scene " + std::to_string(index) + ": " + m_scenes.BuildListText());
    return false;
}

void Runtime::LoadScene(int index) {
    if (KnownScene(index)) m_scenes.m_requested = index;
}

void Runtime::LoadScene(std::string_view name) {
    const int index = m_scenes.IndexOf(name);
    if (index < 0) {
        m_log.Error("Cannot load scene '" + std::string(name) + "': " + m_scenes.BuildListText());
        return;
    }
    // A later request in the same frame replaces an earlier one, while an unknown name leaves the
    // earlier one standing.
    m_scenes.m_requested = index;
}

void Runtime::ApplySceneLoad() {
    if (!m_scenes.m_requested) return;
    const int index = *m_scenes.m_requested;
    // Cleared before loading, so that a request made by the new scene's first steps is kept for
    // the end of the next frame.
    m_scenes.m_requested.reset();
    // A failure has been logged and told to the load-failure listeners.
    (void)LoadSceneNow(index);
}

// The index must be in the build list, because SceneAt does not check it. The same reason goes to
// the log, the listeners and the caller.
Failure Runtime::SceneLoadFailed(int index, const std::string& why) {
    m_log.Error("Scene " + std::to_string(index) + " (" + m_scenes.SceneAt(static_cast<size_t>(index)).name +
                ") not loaded: " + why);
    m_scenes.m_loadFailures.Invoke(index, why);
    return Fail(why);
}

Result<> Runtime::LoadSceneNow(int index) {
    if (!KnownScene(index))
        return Fail("there is no scene " + std::to_string(index) + ": " + m_scenes.BuildListText());
    const SceneEntry& entry = m_scenes.SceneAt(static_cast<size_t>(index));
    // The new scene is read in full before anything of the old one goes, so
    // that a scene which cannot be read leaves the running one as it was.
    std::vector<ObjectTree> trees;
    if (entry.read) {
        Result<std::vector<ObjectTree>> read = entry.read(m_assets);
        if (!read) return SceneLoadFailed(index, read.Error());
        trees = std::move(read).Value();
    }
    // Services hear of the change while the old objects still exist.
    for (auto& s : m_services) s.service->SceneUnloading();
    // Every root not kept across loads goes, with its children.
    for (size_t i = 0; i < m_objects.size(); ++i) {
        SceneObject& o = *m_objects[i];
        // The keep flag counts on roots only; a child that has it still goes with a root that
        // lacks it.
        if (!o.m_dead && !o.GetTransform().Parent() && !o.m_keepAcrossLoads) DestroyNow(o);
    }
    RemoveDeadObjects();
    // Index, count and load time are set before the new objects are activated, so their first
    // steps see the new scene's values. A scene whose build then fails has still been counted.
    m_scenes.m_current = index;
    ++m_scenes.m_loads;
    m_time.sceneLoadTime = m_time.gameTime;
    AdoptScene(std::move(trees));
    // A scene made in code can only fail once the old one is gone.
    if (entry.build && !entry.build(*this)) return SceneLoadFailed(index, "its build failed (see the log)");
    return {};
}

}  // namespace engine
