// SharedInstance<T>: the one component of the running scene that is a T (a
// kit class or an interface one implements), found by searching the scene
// on first use and kept until it is destroyed. How kit parts reach the
// single instances of other parts (the HUD, the weapons manager, the player
// camera) without holding them: while no such component exists, Find
// answers null and the caller does nothing.
#pragma once

#include "engine/core/component_cast.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"

namespace Tarrow {

template <class T>
class SharedInstance {
public:
    static T* Find(engine::Runtime& runtime) {
        engine::Component* kept = m_instance.Get();
        // The search walks the scene, so it runs only while none is kept.
        if (!kept || kept->GetObject().GetRuntime() != &runtime) {
            kept = Search(runtime);
            m_instance = kept;
        }
        return kept ? engine::CastComponent<T>(*kept) : nullptr;
    }

private:
    static engine::Component* Search(const engine::Runtime& runtime) {
        for (const auto& o : runtime.Objects()) {
            if (!o->ActiveInHierarchy()) continue;
            for (size_t i = 0; i < o->ComponentCount(); ++i)
                if (engine::CastComponent<T>(o->ComponentAt(i))) return &o->ComponentAt(i);
        }
        return nullptr;
    }
    static inline engine::Ref<engine::Component> m_instance;
};

}  // namespace Tarrow
