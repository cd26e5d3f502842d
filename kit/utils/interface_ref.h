// InterfaceRef<I>: a generation-checked reference to a component through an
// interface it implements; it reads null once the component is gone. The
// kit's interfaces (IDamageHandler, IHealth, ICharacter) are no engine
// objects, so a plain engine::Ref cannot hold them.
#pragma once

#include "engine/core/component_cast.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace Tarrow {

template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    // The component must be an I (or null).
    explicit InterfaceRef(engine::Component* component) : m_component(component) {}
    // From the interface of a component; empty when `target` is no component.
    static InterfaceRef Of(I* target) { return InterfaceRef(dynamic_cast<engine::Component*>(target)); }

    I* Get() const {
        engine::Component* c = m_component.Get();
        return c ? engine::CastComponent<I>(*c) : nullptr;
    }
    engine::Component* GetComponent() const { return m_component.Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    engine::Ref<engine::Component> m_component;
};

// The first component on the object (not its parents) that is an I, kept by
// its component: no dynamic_cast on the way, so per-step callers may use it.
template <class I>
InterfaceRef<I> FindOn(const engine::SceneObject& object) {
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        if (engine::CastComponent<I>(object.ComponentAt(i))) return InterfaceRef<I>(&object.ComponentAt(i));
    return {};
}

// The first component that is an I on the object, else on its nearest ancestor that has one.
template <class I>
InterfaceRef<I> FindInParent(const engine::SceneObject& object) {
    for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (InterfaceRef<I> found = FindOn<I>(t->GetObject())) return found;
    return {};
}

}  // namespace Tarrow
