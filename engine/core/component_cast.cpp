#include "engine/core/component_cast.h"

#include <algorithm>

namespace engine::detail {

int32_t CastTable::Learn(Component& c, uint32_t classId, Probe probe) {
    const void* part = probe(c);
    const int32_t offset =
        part ? static_cast<int32_t>(static_cast<const char*>(part) - reinterpret_cast<const char*>(&c))
             : kNotA;
    if (classId == 0) return offset;  // a hand-made description: nothing to key the answer on
    // Room for every class described so far, so that the table grows a few times at most.
    if (classId >= m_offsets.size())
        m_offsets.resize(std::max<size_t>(DescribedClassCount(), classId + 1), kUnknown);
    m_offsets[classId] = offset;
    return offset;
}

}  // namespace engine::detail
