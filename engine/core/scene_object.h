// SceneObject: a named, tagged object of a scene with its transform and its
// components, which it owns. Its place in the hierarchy is its transform's.
// Objects are created, copied and destroyed through the Runtime; an object
// built outside the runtime (a template) is dormant: its components never run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/component.h"
#include "engine/core/component_cast.h"
#include "engine/core/transform.h"

namespace engine {

class Runtime;

class SceneObject : public Object {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool HasTag(std::string_view tag) const { return m_tag == tag; }
    // Layer 0..31; out-of-range values are clamped with a warning.
    int Layer() const { return m_layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    // Activation and deactivation run the components' steps at once.
    void SetActive(bool active);

    Transform& GetTransform() { return *m_transform; }
    const Transform& GetTransform() const { return *m_transform; }
    // The runtime this object lives in; null for a dormant (template) object.
    Runtime* GetRuntime() const { return m_runtime; }
    bool IsLive() const { return m_runtime != nullptr; }
    bool IsDestroyScheduled() const { return m_destroyScheduled; }
    // Rises with each object the runtime takes in: the order of Runtime::Objects().
    uint64_t SceneOrder() const { return m_sceneOrder; }

    // Components in attachment order; index 0 is the transform.
    size_t ComponentCount() const { return m_components.size(); }
    Component& ComponentAt(size_t i) const {
        ENGINE_ASSERT(i < m_components.size(), "SceneObject::ComponentAt index out of range");
        return *m_components[i];
    }

    // Adds a component; on an object active in the hierarchy it is created and
    // enabled at once.
    template <class T>
    T& AddComponent() {
        return static_cast<T&>(AddComponent(ClassOf<T>()));
    }
    Component& AddComponent(const ClassInfo& cls);

    // T is a component class or an interface; derived classes count (see component_cast.h).
    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (T* t = CastComponent<T>(*c)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : m_components)
            if (T* t = CastComponent<T>(*c)) out.push_back(t);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;

    // Marks a root object to survive scene loads.
    void SetKeepAcrossLoads(bool keep) { m_keepAcrossLoads = keep; }
    bool KeepsAcrossLoads() const { return m_keepAcrossLoads; }

private:
    friend class Runtime;
    friend class Transform;
    friend class ObjectTree;

    // Recomputes active-in-hierarchy for this subtree and runs the steps of what changed.
    void RefreshActivation();
    void RunActivation(bool nowActive);

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_keepAcrossLoads = false;
    bool m_destroyScheduled = false;
    bool m_dead = false;
    double m_destroyAt = 0;
    uint64_t m_sceneOrder = 0;
    Runtime* m_runtime = nullptr;
    Transform* m_transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
};

// A tree of objects that is not (yet) in a runtime: a template, or a copy or
// a scene being built. objects[0] is the root; children follow their parents.
class ObjectTree {
public:
    ObjectTree() = default;
    ObjectTree(ObjectTree&&) = default;
    ObjectTree& operator=(ObjectTree&&) = default;

    // Adds an object under parent (or as the root when parent is null and the tree is empty).
    SceneObject& Add(std::string name, SceneObject* parent = nullptr);
    SceneObject& Root() const { return *objects.front(); }
    bool Empty() const { return objects.empty(); }

    std::vector<std::unique_ptr<SceneObject>> objects;
};

// Deep copy of the subtree under `source` into a new dormant tree: names,
// tags, layers, active flags, local poses and every component's fields.
// References into the copied subtree are redirected to the copies.
ObjectTree CopyTree(const SceneObject& source);
// The component of `copy`, a copy of original's object, that was copied from
// `original` (the one at the same place in the attachment order).
Component& CopiedComponent(const Component& original, const SceneObject& copy);

// --- Component template helpers that need SceneObject.

template <class T>
T* Component::GetComponent() const {
    return m_object->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_object->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return m_object->GetComponentInParent<T>();
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && IsLive() && !m_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    const Transform& tr = *m_transform;
    for (size_t i = 0; i < tr.ChildCount(); ++i)
        if (T* t = tr.Child(i).GetObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && IsLive() && !m_activeInHierarchy) return;
    GetComponents(out);
    const Transform& tr = *m_transform;
    for (size_t i = 0; i < tr.ChildCount(); ++i)
        tr.Child(i).GetObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const Transform* t = m_transform; t; t = t->Parent())
        if (T* c = t->GetObject().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
