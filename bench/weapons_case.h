// What the weapons workloads share: the runtime they run on, the frame
// pattern (60 frames a second, 50 physics steps a second), the error lines
// counted, and the result line.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "frame_stats.h"
#include "weapons_layout.h"

namespace bench {

constexpr float kFrameDelta = 1.0f / 60.0f;
constexpr int kMeasuredFrames = 1200;

// Error lines of a run: the first is shown, the rest counted.
struct ErrorLines {
    int count = 0;
    std::string first;
    void Attach(engine::Runtime& rt) {
        rt.SetConsoleEcho(false);
        rt.GetLog().AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level != engine::LogLevel::Error) return;
            if (count++ == 0) first = text;
        });
    }
};

// A box of a layout as a still collider (the engine's floats made from the layout's doubles here).
inline engine::SceneObject& PlaceBox(engine::Runtime& rt, const LayoutBox& b, const char* name) {
    engine::SceneObject& o = rt.CreateObject(name);
    o.GetTransform().SetPosition({b.x, b.y, b.z});
    o.GetTransform().SetEulerAngles({0, static_cast<float>(b.yaw * 360 / kTau), 0});
    o.AddComponent<engine::BoxCollider>().size = {b.sx, b.sy, b.sz};
    return o;
}

// Steps `warmup` frames, then times `measured` frames one by one. `after`
// runs after each frame, outside the timing, with the number of measured
// frames still to come: `measured` after the last warm-up frame, 0 after the
// last frame.
inline std::vector<double> TimeFrames(engine::Runtime& rt, int warmup, int measured,
                                      const std::function<void(int framesToCome)>& after) {
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(measured));
    for (int i = 0; i < warmup + measured; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        rt.Step(kFrameDelta);
        const auto t1 = std::chrono::steady_clock::now();
        if (i >= warmup) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        if (after) after(warmup + measured - 1 - i);
    }
    return ms;
}

// "ours <workload> <N|M>=<n> median_ms=.. p99_ms=.. max_ms=.. mean_ms=.. <extra>", as the peer's line.
inline void PrintResult(const char* workload, const char* countName, int n, const FrameStats& s,
                        const std::string& extra) {
    std::printf("ours %s %s=%d median_ms=%.3f p99_ms=%.3f max_ms=%.3f mean_ms=%.3f %s\n", workload, countName,
                n, s.median, s.p99, s.max, s.mean, extra.c_str());
    std::fflush(stdout);
}

}  // namespace bench
