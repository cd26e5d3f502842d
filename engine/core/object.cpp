#include "engine/core/object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
};

// The table of live objects. Process-wide on purpose: a reference must be
// able to test its target without knowing which runtime made it. Slots are
// reused with a new generation, so the table never grows past the peak.
struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty
    uint32_t freeHead = 0;
    size_t live = 0;
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

Object::Object() {
    Table& t = TheTable();
    uint32_t index;
    if (t.freeHead != 0) {
        index = t.freeHead;
        t.freeHead = t.slots[index].nextFree;
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    Slot& s = t.slots[index];
    s.object = this;
    s.nextFree = 0;
    m_id = {index, s.generation};
    ++t.live;
}

Object::~Object() {
    Table& t = TheTable();
    Slot& s = t.slots[m_id.index];
    s.object = nullptr;
    ++s.generation;
    s.nextFree = t.freeHead;
    t.freeHead = m_id.index;
    --t.live;
}

Object* Object::Resolve(ObjectId id) {
    const Table& t = TheTable();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::LiveCount() {
    return TheTable().live;
}

}  // namespace engine
