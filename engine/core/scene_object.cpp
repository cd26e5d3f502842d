#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/runtime.h"

namespace engine {
namespace {

// One stack of child ids shared by every nested refresh (each uses its own
// range of it), so that activation allocates nothing once it has warmed up.
std::vector<ObjectId>& ActivationWalk() {
    thread_local std::vector<ObjectId> walk;
    return walk;
}

}  // namespace

SceneObject::SceneObject(std::string name) : m_name(std::move(name)) {
    auto t = std::unique_ptr<Component>(new Transform());
    t->m_object = this;
    t->m_class = &ClassOf<Transform>();
    m_transform = static_cast<Transform*>(t.get());
    m_components.push_back(std::move(t));
}

SceneObject::~SceneObject() {
    // Children are owned elsewhere; make sure none points back here.
    for (Transform* c : m_transform->m_children) c->m_parent = nullptr;
    m_transform->DetachFromParent();
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        if (m_runtime)
            m_runtime->GetLog().Warning("Layer " + std::to_string(layer) + " of '" + m_name +
                                        "' is outside 0..31; clamped");
        layer = std::clamp(layer, 0, 31);
    }
    m_layer = layer;
}

void SceneObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    if (m_runtime && !m_dead) RefreshActivation();
}

Component& SceneObject::AddComponent(const ClassInfo& cls) {
    if (!cls.create) throw std::logic_error("class " + cls.name + " cannot be created from its description");
    std::unique_ptr<Component> c = cls.create();
    c->m_object = this;
    c->m_class = &cls;
    Component& ref = *c;
    m_components.push_back(std::move(c));
    if (m_runtime && m_activeInHierarchy) {
        ref.m_created = true;
        m_runtime->Guarded(ref, [&ref] { ref.Created(); });
        if (ref.m_enabled && m_activeInHierarchy && !ref.m_running && !ref.m_destroyed) {
            ref.m_running = true;
            m_runtime->Guarded(ref, [&ref] { ref.Enabled(); });
            if (ref.m_running) m_runtime->ComponentStartsRunning(ref);
        }
    }
    return ref;
}

void SceneObject::RefreshActivation() {
    const Transform* parent = m_transform->Parent();
    const bool want =
        m_runtime && !m_dead && m_activeSelf && (!parent || parent->GetObject().m_activeInHierarchy);
    if (want == m_activeInHierarchy) return;
    // The steps may re-parent children, so the children that follow are the
    // ones this object had before the first step. A child that left since
    // refreshes against its new parent; one that arrived was refreshed by
    // its re-parenting. Ids, not pointers, in case a child went for good.
    std::vector<ObjectId>& walk = ActivationWalk();
    const size_t begin = walk.size();
    for (const Transform* c : m_transform->m_children) walk.push_back(c->GetObject().Id());
    const size_t end = walk.size();
    RunActivation(want);
    for (size_t i = begin; i < end; ++i)
        if (auto* child = static_cast<SceneObject*>(Object::Resolve(walk[i]))) child->RefreshActivation();
    walk.resize(begin);
}

void SceneObject::RunActivation(bool active) {
    m_activeInHierarchy = active;
    Runtime& rt = *m_runtime;
    for (size_t i = 0; i < m_components.size() && m_activeInHierarchy == active; ++i) {
        Component& c = *m_components[i];
        if (c.m_destroyed) continue;
        if (active) {
            if (!c.m_created) {
                c.m_created = true;
                rt.Guarded(c, [&c] { c.Created(); });
            }
            if (c.m_enabled && !c.m_running && m_activeInHierarchy) {
                c.m_running = true;
                rt.Guarded(c, [&c] { c.Enabled(); });
                if (c.m_running) rt.ComponentStartsRunning(c);
            }
        } else if (c.m_running) {
            c.m_running = false;
            rt.ComponentStopsRunning(c);
            rt.Guarded(c, [&c] { c.Disabled(); });
        }
    }
    if (!active) rt.ActivationChanged(*this, false);
}

SceneObject& ObjectTree::Add(std::string name, SceneObject* parent) {
    auto o = std::make_unique<SceneObject>(std::move(name));
    SceneObject& ref = *o;
    if (parent) ref.GetTransform().SetParent(&parent->GetTransform(), false);
    objects.push_back(std::move(o));
    return ref;
}

}  // namespace engine
