// The real level with its zombie groups at their caps, once bare and once
// with thousands of inert decals (static objects drawn with a quad, no
// behaviour): the engine's frame must cost the same with them as without.
// The cases alternate, each in a fresh session, so that drift hits both.
//
//   inert_bench [decals ...]   one line per run: median, p99 and max frame time
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/play/reporter.h"
#include "app/play/session.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/renderer.h"
#include "frame_stats.h"

namespace {

// Flat quads on the ground round the level's middle, half of them under a
// few holders as scattered decals would be.
void AddDecals(engine::Runtime& rt, int count) {
    engine::Random rng(7);
    std::vector<engine::Transform*> holders;
    holders.reserve(8);
    for (int i = 0; i < 8; ++i) holders.push_back(&rt.CreateObject("Decals").GetTransform());
    for (int i = 0; i < count; ++i) {
        engine::Transform* parent = i % 2 ? holders[static_cast<size_t>(i) % holders.size()] : nullptr;
        auto& decal = rt.CreateObject("Decal", parent);
        decal.GetTransform().SetPosition({rng.Range(-60.0f, 60.0f), 0.01f, rng.Range(-60.0f, 60.0f)});
        decal.GetTransform().SetEulerAngles({90, rng.Range(0.0f, 360.0f), 0});
        decal.GetTransform().SetLocalScale(engine::Vec3(0.3f));
        decal.AddComponent<engine::MeshHolder>().primitive = engine::PrimitiveShape::Quad;
        decal.AddComponent<engine::Renderer>();
    }
}

bool Run(int decals, bool smoke) {
    app::SessionOptions options;
    options.startScene = 1;
    app::GameSession session(options);
    std::string error;
    if (!session.Start(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    engine::Runtime& rt = session.Runtime();
    AddDecals(rt, decals);
    rt.Steps(smoke ? 30 : 600, 1.0f / 60.0f);  // ten seconds: the groups fill to their caps
    const bench::FrameStats s =
        bench::Summarise(bench::TimeEach(smoke ? 10 : 1200, [&] { rt.Step(1.0f / 60.0f); }));
    std::printf("inert decals=%d median_ms=%.3f p99_ms=%.3f max_ms=%.3f zombies=%d objects=%zu\n", decals,
                s.median, s.p99, s.max, app::CountZombies(rt), rt.Objects().size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool smoke = false;
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--benchmark", 11) == 0)
            smoke = true;  // the test script's quick run
        else
            counts.push_back(std::atoi(argv[i]));
    }
    if (counts.empty()) counts = {0, 5000, 0, 5000};
    for (int n : counts)
        if (!Run(n, smoke)) return 1;
    return 0;
}
