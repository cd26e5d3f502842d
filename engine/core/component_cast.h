// Is-a tests of components by their class description, for the lookups that
// run every frame (components of an object, of its children or parents, of
// the scene). A component's description names its exact class, so whether
// it is a T, and where its T part sits, is the same for every component of
// that class. The answer is worked out once per (class, T), by a cast on the
// first component of that class that is asked, and kept in a table of T's
// indexed by class id; every later test is one table read. T may be a
// component class (described or not) or an interface that is no component;
// the answers are those of a cast: derived classes are a T, and so are
// classes that take T in by multiple inheritance.
//
// Single-threaded, like the rest of the engine. A class description built by
// hand (class id 0) is never cached: it is cast every time.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"

namespace engine {
namespace detail {

class CastTable {
public:
    // Byte offset from a component's Component part to its T part, or kNotA.
    using Probe = void* (*)(Component&);
    static constexpr int32_t kUnknown = INT32_MIN;
    static constexpr int32_t kNotA = INT32_MIN + 1;

    int32_t Offset(Component& c, uint32_t classId, Probe probe) {
        if (classId < m_offsets.size()) {
            const int32_t known = m_offsets[classId];
            if (known != kUnknown) return known;
        }
        return Learn(c, classId, probe);
    }

    // Gives every table room for every class described so far, so that a
    // table's first answers do not allocate mid-play (the runtime calls it
    // when it takes in a scene).
    static void PrepareAll();

private:
    friend struct CastTableLink;
    int32_t Learn(Component& c, uint32_t classId, Probe probe);
    std::vector<int32_t> m_offsets;
    CastTable* m_next = nullptr;  // the list of every table, for PrepareAll
};

// Puts a table on the list of every table, before main.
struct CastTableLink {
    explicit CastTableLink(CastTable& table);
};

// The one cast per (class, T): a pointer to the T part, or null.
template <class T>
void* ProbeFor(Component& c) {
    return const_cast<std::remove_cv_t<T>*>(dynamic_cast<T*>(&c));
}

template <class T>
constinit inline CastTable g_castTable{};
template <class T>
inline CastTableLink g_castTableLink{g_castTable<T>};

}  // namespace detail

// The component as a T, or null when its class is not a T.
template <class T>
T* CastComponent(Component& c) {
    using Plain = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<Plain, Component>) {
        return &c;
    } else {
        static_cast<void>(&detail::g_castTableLink<Plain>);  // makes the link, so that the table is listed
        const int32_t offset = detail::g_castTable<Plain>.Offset(c, c.Class().id, &detail::ProbeFor<Plain>);
        if (offset == detail::CastTable::kNotA) return nullptr;
        if constexpr (std::is_base_of_v<Component, Plain>)
            return static_cast<Plain*>(&c);  // a downcast the table has vouched for
        else
            return reinterpret_cast<Plain*>(reinterpret_cast<char*>(&c) + offset);
    }
}

template <class T>
const T* CastComponent(const Component& c) {
    return CastComponent<const T>(const_cast<Component&>(c));
}

}  // namespace engine
