/*
 * Keeps reset functions in a function-local static, built on first use, and runs them in the order
 * they were registered.
 */
#include "engine/core/process_state.h"

#include <vector>

namespace engine {
namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

bool ProcessState::OnReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return true;
}

void ProcessState::ResetAll() {
    for (auto& r : Resets()) r();
}

}  // namespace engine
