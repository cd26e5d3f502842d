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
    engine::Routine Report() {
        for (int lap = 1;; ++lap) {
            co_await engine::WaitSeconds{360.0f / speed};
            GetRuntime().GetLog().Info("lap " + std::to_string(lap) + " at " +
                                       engine::FormatVec(GetTransform().Position()));
        }
    }
};

}  // namespace

int RunDemo(engine::Runtime& runtime, int frames) {
    runtime.Scenes().AddScene({"Demo", [](engine::Runtime& rt) {
                                   rt.CreateObject("Walker").AddComponent<DemoWalker>();
                                   return true;
                               }});
    runtime.LoadSceneNow(0);
    runtime.Steps(frames, 1.0f / 60.0f);
    std::printf("demo: %d frames, %.2f s of game time\n", frames, runtime.GetTime().gameTime);
    return 0;
}

}  // namespace app
