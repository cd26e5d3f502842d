/*
 * Holds a demo component and a headless runner that do not depend on each other. Each frame the
 * component turns by its speed and steps forward, while a routine launched at start logs the laps;
 * the runner steps whatever scene the runtime holds at a fixed frame time.
 */
#include "app/demo_scene.h"

#include <cstdio>

#include "engine/math/format.h"
#include "engine/math/rotation.h"

namespace app {
namespace {

// Walks in a circle and reports each lap from a timed routine.
class DemoWalker : public engine::Component {
public:
    float speed = 90;  // degrees per second
    void Started() override { StartRoutine(Report()); }
    void Frame() override {
        auto& t = GetTransform();
        t.Rotate(engine::Vec3(0, speed * GetRuntime().GetTime().frameDelta, 0));
        t.Translate(engine::kForward * (2.0f * GetRuntime().GetTime().frameDelta));
    }
    static void Describe(engine::ClassBuilder<DemoWalker>& c) {
        c.Name("DemoWalker");
        c.Field("speed", &DemoWalker::speed);
    }
    engine::Routine Report() {
        for (int lap = 1;; ++lap) {
            // Worked out anew each lap, so a changed speed counts from the next wait: 90 degrees
            // per second gives 4 seconds.
            co_await engine::WaitSeconds{360.0f / speed};
            GetRuntime().GetLog().Info("lap " + std::to_string(lap) + " at " +
                                       engine::FormatVec(GetTransform().Position()));
        }
    }
};

}  // namespace
}  // namespace app

ENGINE_REGISTER_CLASS(app::DemoWalker);

namespace app {

int RunHeadless(engine::Runtime& runtime, int frames) {
    runtime.Steps(frames, 1.0f / 60.0f);
    std::printf("headless: %d frames, %.2f s of game time\n", frames, runtime.GetTime().gameTime);
    return 0;
}

}  // namespace app
