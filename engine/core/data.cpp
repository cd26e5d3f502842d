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

std::string Data::StringOr(std::string_view key, const std::string& fallback) const {
    const Data* d = Find(key);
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
