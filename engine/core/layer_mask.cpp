/*
 * Keeps one process-wide table of 32 layer names, where the index is the layer number and an empty
 * string means unnamed. Lookups and changes go through Names(), and a reset callback restores the
 * three starting names.
 */
#include "engine/core/layer_mask.h"

#include <array>

#include "engine/core/process_state.h"

namespace engine {
namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[2] = "IgnoreQueries";
        n[5] = "UI";
        return n;
    }();
    return names;
}
[[maybe_unused]] const bool g_reset = ProcessState::OnReset([] { LayerNames::Reset(); });
}  // namespace

int LayerNames::IndexOf(std::string_view name) {
    // Unnamed slots are skipped, so an empty name gives -1; with duplicates the lowest layer wins.
    for (int i = 0; i < 32; ++i)
        if (!Names()[static_cast<size_t>(i)].empty() && Names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& LayerNames::NameOf(int layer) {
    // Static because the caller gets a reference to it.
    static const std::string none;
    return layer >= 0 && layer < 32 ? Names()[static_cast<size_t>(layer)] : none;
}

void LayerNames::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) Names()[static_cast<size_t>(layer)] = std::move(name);
}

void LayerNames::Reset() {
    Names() = {};
    Names()[0] = "Default";
    Names()[2] = "IgnoreQueries";
    Names()[5] = "UI";
}

}  // namespace engine
