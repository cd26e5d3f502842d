/*
 * Finds the parts of a class description by name, numbers the classes and keeps the registry of
 * them. Lookups scan from the front and give null when nothing matches. The registry holds
 * pointers, not copies, so a registered description must stay alive and in place.
 */
#include "engine/core/class_info.h"

#include <map>

namespace engine {

const FieldInfo* ClassInfo::FindField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* ClassInfo::FindOperation(std::string_view n) const {
    for (const auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

// The argument count is part of the match, so one name may stand for a routine without an argument
// and another with one.
const RoutineInfo* ClassInfo::FindRoutine(std::string_view n, int argumentCount) const {
    for (const auto& r : routines)
        if (r.name == n && r.argumentCount == argumentCount) return &r;
    return nullptr;
}

// With no count given, the routine described first under that name wins.
const RoutineInfo* ClassInfo::FindRoutine(std::string_view n) const {
    for (const auto& r : routines)
        if (r.name == n) return &r;
    return nullptr;
}

const EventInfo* ClassInfo::FindEvent(std::string_view n, int argumentCount) const {
    for (const auto& e : events)
        if (e.name == n && e.argumentCount == argumentCount) return &e;
    return nullptr;
}

namespace {
// Set to zero before any dynamic initialisation, so ids handed out during static registration
// count correctly.
uint32_t g_classCount = 0;

std::map<std::string, const ClassInfo*, std::less<>>& Classes() {
    static std::map<std::string, const ClassInfo*, std::less<>> classes;
    return classes;
}
}  // namespace

uint32_t NextClassId() {
    return ++g_classCount;
}

uint32_t DescribedClassCount() {
    return g_classCount;
}

bool ClassRegistry::Add(const ClassInfo& info) {
    Classes()[info.name] = &info;
    return true;
}

const ClassInfo* ClassRegistry::Find(std::string_view name) {
    auto& c = Classes();
    auto it = c.find(name);
    return it == c.end() ? nullptr : it->second;
}

// The map is sorted, so the result comes in order of name, not of registration.
std::vector<const ClassInfo*> ClassRegistry::All() {
    std::vector<const ClassInfo*> out;
    for (const auto& [name, info] : Classes()) out.push_back(info);
    return out;
}

}  // namespace engine
