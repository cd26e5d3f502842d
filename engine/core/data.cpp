/*
 * Implements reading and building of parsed scene values on top of a variant. Reads are lenient
 * and give an empty result for the wrong kind, while the building methods turn a null into the
 * container they need and assert on any other mismatch. Objects are plain vectors of members, so
 * order is kept and lookups are linear.
 */
#include "engine/core/data.h"

#include "engine/core/assert.h"

namespace engine {

bool Data::Bool() const {
    const bool* b = std::get_if<bool>(&m_value);
    return b && *b;
}

double Data::Number() const {
    const double* n = std::get_if<double>(&m_value);
    return n ? *n : 0;
}

const std::string& Data::String() const {
    // A reference is returned, so the empty result has to outlive the call; one static string
    // serves all values.
    static const std::string kNone;
    const std::string* s = std::get_if<std::string>(&m_value);
    return s ? *s : kNone;
}

const std::vector<Data>& Data::Items() const {
    static const std::vector<Data> kNone;
    const auto* items = std::get_if<std::vector<Data>>(&m_value);
    return items ? *items : kNone;
}

const std::vector<Data::Member>& Data::Members() const {
    static const std::vector<Member> kNone;
    const auto* members = std::get_if<std::vector<Member>>(&m_value);
    return members ? *members : kNone;
}

std::vector<Data>& Data::MutableItems() {
    if (IsNull()) m_value = std::vector<Data>();
    ENGINE_ASSERT(IsArray(), "Data::Push on a value that is not an array");
    return std::get<std::vector<Data>>(m_value);
}

std::vector<Data::Member>& Data::MutableMembers() {
    if (IsNull()) m_value = std::vector<Member>();
    ENGINE_ASSERT(IsObject(), "Data::Set on a value that is not an object");
    return std::get<std::vector<Member>>(m_value);
}

void Data::Push(Data d) {
    MutableItems().push_back(std::move(d));
}

void Data::Set(std::string key, Data d) {
    auto& members = MutableMembers();
    for (auto& m : members)
        if (m.first == key) {
            // A replaced member keeps its place in the order.
            m.second = std::move(d);
            return;
        }
    members.emplace_back(std::move(key), std::move(d));
}

// Skips the linear search that Set makes. If a key is appended twice both members stay, and Find
// returns the first.
void Data::Append(std::string key, Data d) {
    MutableMembers().emplace_back(std::move(key), std::move(d));
}

// The pointer leads into the member vector, so adding members later can invalidate it.
const Data* Data::Find(std::string_view key) const {
    for (const auto& m : Members())
        if (m.first == key) return &m.second;
    return nullptr;
}

std::string Data::StringOr(std::string_view key, const std::string& fallback) const {
    const Data* d = Find(key);
    // Testing the kind matters because String() alone would turn a wrong kind into an empty string
    // instead of the fallback.
    return d && d->IsString() ? d->String() : fallback;
}

double Data::NumberOr(std::string_view key, double fallback) const {
    const Data* d = Find(key);
    return d && d->IsNumber() ? d->Number() : fallback;
}

bool Data::BoolOr(std::string_view key, bool fallback) const {
    const Data* d = Find(key);
    return d && d->IsBool() ? d->Bool() : fallback;
}

// The names carry their article so that they fit straight into messages such as "expected a
// string, found an array".
const char* Data::KindName(Kind k) {
    switch (k) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "a bool";
        case Kind::Number:
            return "a number";
        case Kind::String:
            return "a string";
        case Kind::Array:
            return "an array";
        case Kind::Object:
            return "an object";
    }
    return "?";
}

}  // namespace engine
