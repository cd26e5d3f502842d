// Maps the ids of a copied tree's originals to the ids of their copies, so
// that references pointing inside the tree can be redirected.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class RefMap {
public:
    void Add(ObjectId from, ObjectId to) { m_pairs.emplace_back(Key(from), to); m_sorted = false; }
    void Reserve(size_t n) { m_pairs.reserve(n); }
    // The copy's id when `id` is inside the copied tree, else `id` itself.
    ObjectId Map(ObjectId id) const {
        if (!m_sorted) {
            std::sort(m_pairs.begin(), m_pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            m_sorted = true;
        }
        const uint64_t k = Key(id);
        auto it = std::lower_bound(m_pairs.begin(), m_pairs.end(), k,
                                   [](const auto& p, uint64_t key) { return p.first < key; });
        return it != m_pairs.end() && it->first == k ? it->second : id;
    }

private:
    static uint64_t Key(ObjectId id) { return (uint64_t{id.index} << 32) | id.generation; }
    mutable std::vector<std::pair<uint64_t, ObjectId>> m_pairs;
    mutable bool m_sorted = true;
};

}  // namespace engine
