// The chase workload, side by side with the peer in ../shared/peers: N
// zombies moved through their transforms with trigger spheres, turning by
// normalised interpolation towards a player who circles on a capsule body,
// one gun ray per frame, 50 physics steps per second at 60 frames per
// second. Built from the game's own components: FollowPlayer zombies in
// groups, and the player character with its motor driven by
// ThirdPersonUserControl.
//
//   chase_bench [N ...]     prints one line per N: median, p99 and max frame time
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/physics/character_motor.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/services/standard_services.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_particle_player.h"
#include "frame_stats.h"
#include "game/enemies/follow_player.h"
#include "game/player/third_person_user_control.h"

namespace {

constexpr int kPlayerLayer = 9, kZombieLayer = 8;
constexpr int kGroupSize = 20;  // above the group cap: the groups hold still
constexpr int kWarmup = 60, kMeasured = 1200;

// Walks the player round a circle of radius 8 about the origin at full stick.
struct CircleDriver : engine::Component {
    engine::Ref<ThirdPersonUserControl> control;
    void Frame() override {
        const engine::Vec3 p = GetTransform().Position();
        engine::Vec3 radial(p.x, 0, p.z);
        const float r = glm::length(radial);
        if (r < 1e-3f)
            radial = engine::Vec3(1, 0, 0);
        else
            radial /= r;
        // Tangent, pulled back towards the circle when off it.
        engine::Vec3 dir =
            glm::cross(engine::kUp, radial) + radial * std::clamp((8.0f - r) * 0.5f, -1.0f, 1.0f);
        dir = glm::normalize(dir);
        control->HInput = dir.x;
        control->VInput = dir.z;
    }
};

struct Result {
    double median, p99, max, mean;
    int hits;
    float health;
};

Result Run(int n, int frames, int warmup) {
    engine::Runtime rt;
    rt.SetConsoleEcho(false);
    engine::AddStandardServices(rt, SHOOTER_ASSETS_DIR);
    engine::Random rng(20240601);
    auto& physics = rt.GetService<engine::PhysicsWorld>();
    for (int l = 0; l < 32; ++l) physics.SetLayerCollision(kZombieLayer, l, l == kPlayerLayer);

    // A flat height field 1,000 m square: rays against one huge box lose millimetres.
    auto& ground = rt.CreateObject("Ground");
    ground.GetTransform().SetPosition({-500, 0, -500});
    auto& field = ground.AddComponent<engine::TerrainCollider>();
    field.samplesX = field.samplesZ = 2;
    field.heights = {0, 0, 0, 0};
    field.size = {1000, 1000};

    auto& controller = rt.Assets().Add<engine::AnimatorController>("Motor");
    for (const char* f : {"Forward", "Turn", "Jump", "JumpLeg"})
        controller.parameters.push_back({f, engine::ParameterType::Float, 0});
    for (const char* b : {"Crouch", "OnGround"})
        controller.parameters.push_back({b, engine::ParameterType::Bool, 0});
    controller.states.push_back({"Grounded", 1, 1, true, ""});
    controller.Loaded();
    auto& player = rt.CreateObject("Player");
    player.SetTag("Player");
    player.SetLayer(kPlayerLayer);
    player.GetTransform().SetPosition({8, 0, 0});
    auto& capsule = player.AddComponent<engine::CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    capsule.center = {0, 0.9f, 0};
    auto& body = player.AddComponent<engine::RigidBody>();
    body.mass = 60;
    body.continuousCollision = true;
    player.AddComponent<engine::Animator>().controller = &controller;
    player.AddComponent<engine::CharacterMotor>().groundLayers =
        ~((1u << 2) | (1u << kPlayerLayer) | (1u << kZombieLayer));
    auto& control = player.AddComponent<ThirdPersonUserControl>();
    player.AddComponent<CircleDriver>().control = &control;

    auto& bar = rt.CreateObject("HealthBar").AddComponent<engine::Image>();
    auto& panel = rt.CreateObject("GameOverPanel");
    panel.SetActive(false);
    auto& fx = rt.CreateObject("Hurt").AddComponent<engine::UiParticlePlayer>();
    auto& sound = rt.CreateObject("HurtSound").AddComponent<engine::AudioSource>();
    sound.playOnCreation = false;

    engine::SceneObject* group = nullptr;
    for (int i = 0; i < n; ++i) {
        if (i % kGroupSize == 0) group = &rt.CreateObject("Group");
        const float a = rng.Range(0.0f, 6.2831853f), r = 40.0f * std::sqrt(rng.Value());
        auto& z = rt.CreateObject("Zombie", &group->GetTransform());
        z.SetTag("Enemy");
        z.SetLayer(kZombieLayer);
        z.GetTransform().SetPosition({r * std::cos(a), 0.9f, r * std::sin(a)});
        z.GetTransform().SetEulerAngles({0, rng.Range(0.0f, 360.0f), 0});
        auto& trigger = z.AddComponent<engine::SphereCollider>();
        trigger.radius = 0.8f;
        trigger.isTrigger = true;
        auto& follow = z.AddComponent<FollowPlayer>();
        follow.Progress_bar = &bar;
        follow.Parent = group;
        follow.Zombie = &z;
        follow.anim = &z.AddComponent<engine::Animator>();
        follow.player = &player.GetTransform();
        follow.Particle = &fx;
        follow.playerdamage = &sound;
        follow.smoothrortate = 5;
        follow.GameOver = &panel;
    }

    std::vector<double> times;
    times.reserve(static_cast<size_t>(frames));
    int hits = 0;
    engine::RayHit hit;
    const uint32_t rayMask = ~((1u << 2) | (1u << kPlayerLayer));
    auto frame = [&] {
        rt.Step(1.0f / 60.0f);
        // The gun: one ray a frame from the player, 100 m ahead, triggers included.
        const engine::Transform& t = player.GetTransform();
        hits += physics.RayCast(t.Position() + engine::Vec3(0, 0.9f, 0), t.Forward(), hit, 100, rayMask,
                                engine::TriggerQuery::Collide);
    };
    for (int i = 0; i < warmup; ++i) frame();
    hits = 0;
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    const bench::FrameStats stats = bench::Summarise(times);
    const engine::Vec3 p = player.GetTransform().Position();
    std::fprintf(stderr, "  check N=%d: player at (%.2f, %.3f, %.2f) r=%.2f, last hit %s\n", n, p.x, p.y, p.z,
                 std::sqrt(p.x * p.x + p.z * p.z),
                 hit.transform ? hit.transform->GetObject().Name().c_str() : "-");
    return {stats.median, stats.p99, stats.max, stats.mean, hits, bar.FillAmount()};
}

int Measure(int argc, char** argv) {
    std::vector<int> sizes;
    bool smoke = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--benchmark", 11) == 0)
            smoke = true;  // the test script's quick run
        else
            sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty()) sizes = {30, 120, 1000};
    for (int n : sizes) {
        const Result r = smoke ? Run(n, 10, 2) : Run(n, kMeasured, kWarmup);
        std::printf(
            "ours chase N=%d median_ms=%.3f p99_ms=%.3f max_ms=%.3f mean_ms=%.3f ray_hits=%d health=%.5f\n",
            n, r.median, r.p99, r.max, r.mean, r.hits, r.health);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Measure(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "chase_bench: %s\n", e.what());
        return 1;
    }
}
