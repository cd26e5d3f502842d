/*
 * Each component stores its own index in the list, so joining and leaving need no search.
 */
#include "engine/core/step_list.h"

#include "engine/core/component.h"

namespace engine {

void StepList::Add(Component& c) {
    int32_t& slot = c.m_stepSlot[m_kind];
    if (slot >= 0) return;
    slot = static_cast<int32_t>(m_items.size());
    m_items.push_back(&c);
}

void StepList::Remove(Component& c) {
    int32_t& slot = c.m_stepSlot[m_kind];
    if (slot < 0) return;
    // Erasing here would shift later entries under a running walk, so walkers meet a null instead.
    m_items[static_cast<size_t>(slot)] = nullptr;
    slot = -1;
    m_holes = true;
}

void StepList::Compact() {
    if (!m_holes) return;
    size_t out = 0;
    for (Component* c : m_items) {
        if (!c) continue;
        // With [A, null, B], B's slot goes from 2 to 1.
        c->m_stepSlot[m_kind] = static_cast<int32_t>(out);
        m_items[out++] = c;
    }
    m_items.resize(out);
    m_holes = false;
}

}  // namespace engine
