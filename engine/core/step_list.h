// A dense list of the components that take one kind of per-step call.
// Removal leaves a hole that is closed after the walk, so the list can
// change while it is being walked; order is the order of joining.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/assert.h"

namespace engine {

class Component;

class StepList {
public:
    explicit StepList(int kind) : m_kind(kind) {}
    void Add(Component& c);
    void Remove(Component& c);
    size_t Size() const { return m_items.size(); }
    Component* At(size_t i) const {
        ENGINE_ASSERT(i < m_items.size(), "StepList::At index out of range");
        return m_items[i];
    }
    // Closes the holes left by removals.
    void Compact();
    void Reserve(size_t n) { m_items.reserve(n); }

private:
    int m_kind;
    std::vector<Component*> m_items;
    bool m_holes = false;
};

}  // namespace engine
