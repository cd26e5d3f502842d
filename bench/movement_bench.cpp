// The kit player's movement: the first-person controller walking, then
// running, a circle over a hilly terrain with 500 static boxes around,
// driven through the input manager by held keys and a steady turn of the
// pointer. Each frame holds one physics step. Reported: the controller's own
// physics step (timed between two marker components on either side of it,
// so it covers the capsule move and the ground probe) and the whole frame,
// median, 99th percentile and maximum; and the heap allocations of each
// steady frame (after a warm-up), Bullet's own counted apart.
//
//   movement_bench [seconds per gait]   (10; the test script's quick run: 1)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "alloc_counter.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "frame_stats.h"
#include "kit/movement/camera_head_bob.h"
#include "kit/movement/first_person_controller.h"
#include "kit/movement/footstep_sfx_manager.h"
#include "kit/weaponview/player_camera.h"
#include "kit/weaponview/tarrow_input_manager.h"
#include "kit_resources.h"

namespace {

using engine::Vec3;
using Clock = std::chrono::steady_clock;

constexpr float kStep = 0.02f;
constexpr int kSamples = 65;  // terrain samples a side
constexpr float kTerrainSize = 256;

// Marks the start and the end of the controller's physics step.
Clock::time_point g_start;
std::vector<double>* g_controllerMs = nullptr;
class StartMark : public engine::Component {
public:
    void PhysicsStep() override { g_start = Clock::now(); }
};
class EndMark : public engine::Component {
public:
    void PhysicsStep() override {
        if (g_controllerMs)
            g_controllerMs->push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - g_start).count());
    }
};

float HillAt(float x, float z) {
    return 1.5f * std::sin(x * 0.05f) * std::cos(z * 0.04f) + 0.5f * std::sin(x * 0.13f + z * 0.07f);
}

void BuildWorld(engine::Runtime& rt) {
    engine::SceneObject& ground = rt.CreateObject("Terrain");
    ground.GetTransform().SetPosition({-kTerrainSize / 2, 0, -kTerrainSize / 2});
    auto& terrain = ground.AddComponent<engine::TerrainCollider>();
    terrain.samplesX = terrain.samplesZ = kSamples;
    terrain.size = {kTerrainSize, kTerrainSize};
    const float cell = kTerrainSize / (kSamples - 1);
    for (int z = 0; z < kSamples; ++z)
        for (int x = 0; x < kSamples; ++x)
            terrain.heights.push_back(HillAt(static_cast<float>(x) * cell - kTerrainSize / 2,
                                             static_cast<float>(z) * cell - kTerrainSize / 2));
    // 500 boxes on rings inside and outside the walk's circle (about 12 m
    // round (12, 0, 0)), none on its path.
    for (int i = 0; i < 500; ++i) {
        const float ring =
            i % 2 == 0 ? 2.0f + static_cast<float>(i % 7) * 0.5f : 32.0f + static_cast<float>(i % 11);
        const float angle = static_cast<float>(i) * 2.399963f;  // golden angle
        const Vec3 at(12 + ring * std::cos(angle), 0, ring * std::sin(angle));
        engine::SceneObject& box = rt.CreateObject("Box");
        box.GetTransform().SetPosition({at.x, HillAt(at.x, at.z) + 0.5f, at.z});
        box.AddComponent<engine::BoxCollider>().size = {0.8f, 1, 0.8f};
    }
}

void BuildPlayer(engine::Runtime& rt) {
    auto& step = rt.Assets().Add<engine::AudioClip>("step");
    step.length = 0.3f;
    auto& other = rt.Assets().Add<engine::AudioClip>("step2");
    other.length = 0.3f;
    engine::SceneObject& p = rt.CreateObject("Player");
    p.GetTransform().SetPosition({0, HillAt(0, 0) + 0.2f, 0});
    p.AddComponent<engine::CharacterController>();
    p.AddComponent<engine::AudioSource>();
    auto& steps = p.AddComponent<Tarrow::FootstepSFXManager>();
    steps.generic = {"Any", -1, &step, &step, {&step, &other}};
    p.AddComponent<Tarrow::CameraHeadBob>();
    p.AddComponent<StartMark>();
    p.AddComponent<Tarrow::FirstPersonController>();
    p.AddComponent<EndMark>();
    engine::SceneObject& camera = rt.CreateObject("Camera", &p.GetTransform());
    camera.AddComponent<engine::Camera>();
    camera.AddComponent<Tarrow::PlayerCamera>();
    rt.CreateObject("Rig").AddComponent<Tarrow::TarrowInputManager>();
}

struct Gait {
    std::vector<double> controllerMs, frameMs;
    std::vector<uint64_t> allocations, bulletAllocations;
    float distance = 0;
};

// Turns by `turn` pixels of pointer a frame (0.1 degree each), so walking and running keep one circle.
void Play(engine::Runtime& rt, engine::Input& input, int frames, int warmup, float turn, Gait& g) {
    g_controllerMs = nullptr;
    g.controllerMs.reserve(static_cast<size_t>(frames));
    g.frameMs.reserve(static_cast<size_t>(frames));
    g.allocations.reserve(static_cast<size_t>(frames));
    g.bulletAllocations.reserve(static_cast<size_t>(frames));
    engine::Transform& player = rt.FindObject("Player")->GetTransform();
    float pointerX = 100;
    Vec3 last = player.Position();
    for (int i = 0; i < warmup + frames; ++i) {
        if (i == warmup) g_controllerMs = &g.controllerMs;
        pointerX += turn;
        input.SetPointer({pointerX, 300});
        const uint64_t bullet = bench::BulletAllocationCount();
        const uint64_t heap = bench::AllocationCount();
        const auto t0 = Clock::now();
        rt.Step(kStep);
        const auto t1 = Clock::now();
        const Vec3 now = player.Position();
        const float moved = std::hypot(now.x - last.x, now.z - last.z);
        last = now;
        if (i < warmup) continue;
        g.allocations.push_back(bench::AllocationCount() - heap);
        g.bulletAllocations.push_back(bench::BulletAllocationCount() - bullet);
        g.frameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        g.distance += moved;
    }
    g_controllerMs = nullptr;
}

void Report(const char* name, const Gait& g, float seconds) {
    const bench::FrameStats c = bench::Summarise(g.controllerMs);
    const bench::FrameStats f = bench::Summarise(g.frameMs);
    uint64_t frames = 0, total = 0, bulletTotal = 0;
    for (size_t i = 0; i < g.allocations.size(); ++i) {
        frames += g.allocations[i] > 0;
        total += g.allocations[i];
        bulletTotal += g.bulletAllocations[i];
    }
    std::printf("%s: %zu frames, %.1f m/s over the ground\n", name, g.frameMs.size(),
                static_cast<double>(g.distance / seconds));
    std::printf("  controller step  median %.4f ms  p99 %.4f ms  max %.4f ms\n", c.median, c.p99, c.max);
    std::printf("  whole frame      median %.4f ms  p99 %.4f ms  max %.4f ms\n", f.median, f.p99, f.max);
    std::printf("  heap allocations %llu in %llu frames; Bullet's own %llu\n",
                static_cast<unsigned long long>(total), static_cast<unsigned long long>(frames),
                static_cast<unsigned long long>(bulletTotal));
}

int Measure(int argc, char** argv) {
    const bool smoke = argc > 1 && std::strncmp(argv[1], "--benchmark", 11) == 0;
    const double seconds = smoke ? 1 : (argc > 1 ? std::atof(argv[1]) : 10);
    if (!(seconds > 0)) {
        std::fprintf(stderr, "usage: movement_bench [seconds per gait, above 0]\n");
        return 2;
    }
    bench::CountBulletAllocations();
    engine::Runtime rt;
    rt.SetConsoleEcho(false);
    rt.AddService<engine::PhysicsWorld>(rt);
    engine::Input& input = rt.AddService<engine::Input>(rt);
    bench::AddKitResources(rt);
    BuildWorld(rt);
    BuildPlayer(rt);
    const int frames = static_cast<int>(std::lround(seconds / kStep));

    input.PressKey(engine::Key::W);
    Gait walk;
    Play(rt, input, frames, 100, 4, walk);  // 20 degrees a second at 4.25 m/s
    input.PressKey(engine::Key::LeftShift);
    Gait run;
    Play(rt, input, frames, 25, 8.24f, run);  // the same circle at 8.75 m/s
    if (!Tarrow::FirstPersonController::isRunning) {
        std::fprintf(stderr, "movement_bench: the player is not running\n");
        return 1;
    }
    std::printf(
        "movement: the first-person controller over a terrain with 500 boxes around, one physics step a "
        "frame\n");
    Report("walking", walk, static_cast<float>(seconds));
    Report("running", run, static_cast<float>(seconds));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Measure(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "movement_bench: %s\n", e.what());
        return 1;
    }
}
