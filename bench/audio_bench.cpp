// The sound output's cost per frame: mixing what one frame at 60 frames per
// second plays (735 stereo frames at 44100 Hz) from the game's own clips,
// half the sources positioned around a turning main camera, and checking
// that it allocates nothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "engine/assets/asset_database.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"

namespace {

// Times AudioOutput::Render alone on a runtime that is never stepped: the sources are started once
// and loop, so each iteration mixes the same number of them. The argument is that number, 8 or 64.
void BM_MixOneFrame(benchmark::State& state) {
    engine::Runtime rt;
    rt.SetConsoleEcho(false);
    // Load hands back a list that is empty on success; anything in it ends the run before a source
    // is built.
    if (!engine::AssetDatabase(SHOOTER_ASSETS_DIR).Load(rt).empty()) {
        state.SkipWithError("the game's assets do not load");
        return;
    }
    auto& output = rt.AddService<engine::AudioOutput>(rt);
    engine::SceneObject& ears = rt.CreateObject("Ears");
    ears.SetTag("MainCamera");
    ears.AddComponent<engine::Camera>();
    const char* clips[] = {"MusicLoop", "Growl", "Shot", "Burst", "Hurt", "Footstep1"};
    const auto sources = static_cast<int>(state.range(0));
    for (int i = 0; i < sources; ++i) {
        engine::SceneObject& o = rt.CreateObject("Speaker");
        const float angle = static_cast<float>(i) * 0.7f;
        // Steps of 0.7 rad round a circle of radius 10 in the ground plane: source 1 stands at
        // about (7.65, 0, 6.44).
        o.GetTransform().SetPosition({10 * std::cos(angle), 0, 10 * std::sin(angle)});
        auto& s = o.AddComponent<engine::AudioSource>();
        s.clip = rt.Assets().Find<engine::AudioClip>(clips[i % 6]);
        s.loop = true;
        // Odd sources are positioned. As the clip index also repeats by an even number, Growl,
        // Burst and Footstep1 are the positioned clips and the other three never are.
        s.spatialBlend = i % 2 ? 1.0f : 0.0f;
        // Eight pitches from 0.8 to 1.15, so the mixer has to resample.
        s.pitch = 0.8f + 0.05f * static_cast<float>(i % 8);
        s.Play();
    }
    // Allocated once, ahead of the loop, so the buffer never shows in the count.
    std::vector<float> block(size_t{735} * engine::AudioOutput::kChannels);
    uint64_t allocations = 0;
    float yaw = 0;
    for (auto _ : state) {
        // Three degrees a frame, a full turn in 120. The camera moves before the scope opens, so
        // its allocations are not counted, though its time is.
        ears.GetTransform().SetEulerAngles({0, yaw += 3, 0});
        bench::AllocationScope allocs;
        output.Render(block);
        allocations += allocs.Count();
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["sources"] = sources;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // There is no warm-up, so even an allocation in the first mixed frame fails the run.
    if (allocations != 0) state.SkipWithError("mixing a frame allocated");
}
BENCHMARK(BM_MixOneFrame)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
