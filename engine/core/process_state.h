// Process-wide state (the class-wide tables and shared instances that
// survive scene loads) registers a reset here, so that tests and runners can
// start from a fresh process state without a new process.
#pragma once

#include <functional>

namespace engine {

class ProcessState {
public:
    // Registers a function that puts one piece of process-wide state back to its start.
    static bool OnReset(std::function<void()> reset);
    // Runs every registered reset.
    static void ResetAll();
};

}  // namespace engine
