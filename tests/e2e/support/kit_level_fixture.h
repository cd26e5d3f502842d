// The kit's first-person level on the real assets, started in a game
// session whose log lines above information level are kept, from the
// scene's own loading on, so that a test can ask for a clean run.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/play/session.h"
#include "engine/input/input.h"

namespace e2e_support {

inline constexpr const char* kKitLevel = "Scene";

class KitLevelFixture : public ::testing::Test {
protected:
    void StartLevel(uint32_t seed = 1, const char* scene = kKitLevel) {
        app::SessionOptions options;
        options.startSceneName = scene;
        options.seed = seed;
        session = std::make_unique<app::GameSession>(options);
        rt = &session->Runtime();
        rt->GetLog().AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level != engine::LogLevel::Info) problems.emplace_back(text);
        });
        std::string error;
        ASSERT_TRUE(session->Start(error)) << error;
        input = &rt->GetService<engine::Input>();
    }
    void Step(int frames = 1) { rt->Steps(frames, 1.0f / 60.0f); }
    void Simulate(float seconds) { rt->Simulate(seconds); }
    void Tap(engine::Key key) {
        input->PressKey(key);
        Step();
        input->ReleaseKey(key);
        Step();
    }
    void Click(int button = 0) {
        input->PointerDown(button);
        Step();
        input->PointerUp(button);
        Step();
    }
    engine::SceneObject& Find(std::string_view name) {
        engine::SceneObject* o = rt->FindObject(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    engine::SceneObject& Player() { return *rt->FindObjectWithTag("Player"); }

    // Before the session: its log sink writes here until the session is gone.
    std::vector<std::string> problems;
    std::unique_ptr<app::GameSession> session;
    engine::Runtime* rt = nullptr;
    engine::Input* input = nullptr;
};

}  // namespace e2e_support
