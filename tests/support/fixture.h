// Shared test fixture: a runtime with a log capture, stepped at 60 frames per
// second, and a clean process state for every test.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/process_state.h"
#include "engine/core/runtime.h"

namespace testing_support {

class RuntimeTest : public ::testing::Test {
protected:
    RuntimeTest() : log(runtime.GetLog()) {
        engine::ProcessState::ResetAll();
        runtime.SetConsoleEcho(false);
    }
    void Step(int frames = 1, float dt = 1.0f / 60.0f) { runtime.Steps(frames, dt); }
    void Simulate(float seconds, float dt = 1.0f / 60.0f) { runtime.Simulate(seconds, dt); }
    float Dt() const { return runtime.GetTime().fixedDelta; }
    // Frames of exactly one physics step each.
    void PhysicsSteps(int n) { Step(n, Dt()); }
    engine::SceneObject& Create(std::string name = "Object", engine::Transform* parent = nullptr) {
        return runtime.CreateObject(std::move(name), parent);
    }

    engine::Runtime runtime;
    engine::LogCapture log;
};

}  // namespace testing_support
