/*
 * Looks up members of a parsed record by a linear search over its keys, which the typed getters
 * share.
 */
#include "engine/assets/data_node.h"

namespace engine {

const DataNode* DataNode::Find(std::string_view key) const {
    if (kind != Kind::Object) return nullptr;
    // Relies on items being at least as long as keys; if a key is repeated, its first member is
    // the one found.
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return &items[i];
    return nullptr;
}

std::string DataNode::StringOr(std::string_view key, std::string fallback) const {
    const DataNode* n = Find(key);
    return n && n->kind == Kind::String ? n->text : fallback;
}

double DataNode::NumberOr(std::string_view key, double fallback) const {
    const DataNode* n = Find(key);
    return n && n->kind == Kind::Number ? n->number : fallback;
}

bool DataNode::BoolOr(std::string_view key, bool fallback) const {
    const DataNode* n = Find(key);
    return n && n->kind == Kind::Bool ? n->boolean : fallback;
}

}  // namespace engine
