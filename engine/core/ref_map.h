// Maps the ids of a copied tree's originals to the ids of their copies, so
// that references pointing inside the tree can be redirected. Each original
// remembers its copy under the stamp of the copy under way, so a look-up is
// one table access, whatever the size of the tree.
#pragma once

#include <cstdint>

#include "engine/core/object.h"

namespace engine {

class RefMap {
public:
    RefMap() : m_stamp(++s_stamps) {}
    RefMap(const RefMap&) = delete;
    RefMap& operator=(const RefMap&) = delete;

    void Add(ObjectId from, ObjectId to) {
        if (const Object* o = Object::Resolve(from)) {
            o->m_copyStamp = m_stamp;
            o->m_copy = to;
        }
    }
    // The copy's id when `id` is inside the copied tree, else `id` itself.
    ObjectId Map(ObjectId id) const {
        const Object* o = Object::Resolve(id);
        return o && o->m_copyStamp == m_stamp ? o->m_copy : id;
    }

private:
    static inline uint32_t s_stamps = 0;
    uint32_t m_stamp;
};

}  // namespace engine
