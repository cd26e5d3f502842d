#include "engine/core/data.h"

namespace engine {

void Data::Set(std::string key, Data d) {
    for (auto& m : m_members)
        if (m.first == key) {
            m.second = std::move(d);
            return;
        }
    m_members.emplace_back(std::move(key), std::move(d));
}

const Data* Data::Find(std::string_view key) const {
    for (const auto& m : m_members)
        if (m.first == key) return &m.second;
    return nullptr;
}

const char* Data::KindName(Kind k) {
    switch (k) {
        case Kind::Null: return "null";
        case Kind::Bool: return "a bool";
        case Kind::Number: return "a number";
        case Kind::String: return "a string";
        case Kind::Array: return "an array";
        case Kind::Object: return "an object";
    }
    return "?";
}

}  // namespace engine
