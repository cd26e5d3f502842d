// LayerMask: a set of the layers 0..31, and the project's layer names that
// scene data may use in place of numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    uint32_t bits = 0xffffffffu;
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    static LayerMask Of(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
    friend bool operator==(const LayerMask&, const LayerMask&) = default;
};

// Names of layers, process-wide (set from project data; a few are named from the start:
// 0 "Default", 2 "IgnoreQueries", 5 "UI").
class LayerNames {
public:
    static int IndexOf(std::string_view name);    // -1 when unknown
    static const std::string& NameOf(int layer);  // empty when unnamed
    static void SetName(int layer, std::string name);
    static void Reset();
};

}  // namespace engine
