// Fixture for the kit's resource-backed classes: a runtime whose assets come
// from a project folder (the game's own, or a small one on disk) and whose
// resources service reads that folder, with lookups run inside a frame.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/assets/resources.h"
#include "engine/core/component.h"
#include "support/fixture.h"

namespace testing_support {

// Runs a test's body in its per-frame call, once.
class FrameProbe : public engine::Component {
public:
    std::function<void()> body;
    void Frame() override {
        if (body) std::exchange(body, nullptr)();
    }
    static void Describe(engine::ClassBuilder<FrameProbe>&) {}
};

class KitResourcesTest : public RuntimeTest {
protected:
    // Loads the folder's assets (the errors are kept) and adds resources reading from it.
    void UseProject(const std::string& folder) {
        loadErrors = engine::AssetDatabase(folder).Load(runtime);
        resources = &runtime.AddService<engine::Resources>(folder, &runtime.GetLog(), &runtime.Assets());
    }
    // Runs `body` inside the next frame's per-frame calls.
    void InFrame(std::function<void()> body) {
        if (!m_probe) m_probe = &Create("Probe").AddComponent<FrameProbe>();
        m_probe->body = std::move(body);
        Step();
    }

    std::vector<std::string> loadErrors;
    engine::Resources* resources = nullptr;

private:
    FrameProbe* m_probe = nullptr;
};

}  // namespace testing_support
