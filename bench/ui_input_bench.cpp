// Input latching and UI pointer dispatch over a HUD-sized canvas: time per
// frame, and heap allocations per steady-state frame (must be 0).
#include <benchmark/benchmark.h>

#include <cmath>

#include "alloc_counter.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_dispatcher.h"
#include "engine/ui/ui_rect.h"

namespace {

// Drives a runtime with synthetic touches and measures whole frames. The scene is built once, then
// a shared closure feeds two fingers and steps the runtime, first for warm-up and then under an
// allocation counter. Touches go in before the step of the same frame.
engine::UiRect& AddRect(engine::Runtime& rt, engine::Transform& parent, engine::Vec2 min, engine::Vec2 size) {
    auto& r = rt.CreateObject("element", &parent).AddComponent<engine::UiRect>();
    r.anchorMin = r.anchorMax = engine::Vec2(0);
    r.sizeOffset = size;
    // Turns the corner `min` into the middle of the rect: min (5, 5) with size (90, 20) gives (50,
    // 15).
    r.anchoredPosition = min + size * 0.5f;
    return r;
}

void BM_LatchAndDispatch(benchmark::State& state) {
    engine::Runtime rt;
    rt.SetConsoleEcho(false);
    auto& input = rt.AddService<engine::Input>(rt);
    rt.AddService<engine::UiDispatcher>(rt);
    input.SetScreenSize(1280, 720);
    auto& canvas = rt.CreateObject("Canvas").AddComponent<engine::Canvas>();
    // A grid of buttons with labels, and a joystick.
    for (int i = 0; i < 40; ++i) {
        const int row = i / 10, column = i % 10;
        // Four rows of ten: i = 13 is row 1, column 3, with its corner at (360, 400).
        auto& r = AddRect(rt, canvas.GetTransform(), {column * 120.0f, row * 100.0f + 300}, {100, 80});
        r.GetObject().AddComponent<engine::Image>();
        r.GetObject().AddComponent<engine::Button>().AddListener([] {});
        AddRect(rt, r.GetTransform(), {5, 5}, {90, 20}).GetObject().AddComponent<engine::Text>();
    }
    auto& stick = AddRect(rt, canvas.GetTransform(), {50, 50}, {200, 200});
    stick.GetObject().AddComponent<engine::Image>();
    stick.GetObject().AddComponent<engine::Joystick>();

    // Two fingers: one circling on the stick, one tapping buttons.
    int frame = 0;
    auto feed = [&] {
        const float a = float(frame) * 0.1f;
        if (frame == 0) input.TouchDown(1, {150, 150});
        input.TouchMove(1, {150 + 80 * std::cos(a), 150 + 80 * std::sin(a)});
        // Each press lands mid-button in row 0 and is lifted two frames later: frame 8 presses x =
        // 1010, in column 8. As the frame is a multiple of 4, only even columns are hit.
        if (frame % 4 == 0) input.TouchDown(2, {float(frame % 10) * 120 + 50, 340});
        if (frame % 4 == 2) input.TouchUp(2);
        ++frame;
        rt.Step(1.0f / 60.0f);
    };
    for (int i = 0; i < 120; ++i) feed();  // warm up: reserves and first-use tables

    uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        feed();
        allocations += scope.Count();
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0;
    // A single allocation in the measured frames fails the run, even where the average per frame
    // is close to zero.
    if (allocations > 0) state.SkipWithError("steady-state frames allocated");
}
BENCHMARK(BM_LatchAndDispatch);

}  // namespace

BENCHMARK_MAIN();
