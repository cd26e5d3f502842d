#include "engine/core/component_cast.h"

#include <algorithm>

namespace engine::detail {

namespace {
constinit CastTable* g_firstTable = nullptr;
}

CastTableLink::CastTableLink(CastTable& table) {
    table.m_next = g_firstTable;
    g_firstTable = &table;
}

void CastTable::PrepareAll() {
    const size_t size = size_t{DescribedClassCount()} + 1;  // ids run 1..count
    for (CastTable* t = g_firstTable; t; t = t->m_next)
        if (t->m_offsets.size() < size) t->m_offsets.resize(size, kUnknown);
}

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
