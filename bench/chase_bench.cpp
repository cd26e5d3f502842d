// The chase workload, side by side with the peer in ../shared/peers: N
// zombies moved through their transforms with trigger spheres, turning by
// normalised interpolation towards a player who circles on a capsule body,
// one gun ray per frame, 50 physics steps per second at 60 frames per
// second. Built from the game's own components: FollowPlayer zombies in
// groups, and the player character with its motor driven by
// ThirdPersonUserControl. The zombies are shared out evenly over groups of
// at most 20, above the groups' cap of 10, so that no group copies members
// and every N keeps N zombies. Each group still has its spawn places, as in
// the level: one left at the cap (N of 10 or fewer, or 21) copies a pair
// there and holds at 12.
//
//   chase_bench [N ...]     prints one line per N: median, p99 and max frame
//                           time, and the zombies and error lines at the end
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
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
constexpr int kMaxGroupSize = 20;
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
    int zombies, errors;
};

// A spawn place for a group's new members, on the rim of the zombies' disc.
engine::Transform& SpawnPlace(engine::Runtime& rt, float angle) {
    auto& place = rt.CreateObject("SpawnPlace");
    place.GetTransform().SetPosition({40 * std::cos(angle), 0.9f, 40 * std::sin(angle)});
    return place.GetTransform();
}

Result Run(int n, int frames, int warmup) {
    engine::Runtime rt;
    rt.SetConsoleEcho(false);
    int errors = 0;
    rt.GetLog().AddSink([&errors](engine::LogLevel level, std::string_view text) {
        // The first one says what went wrong; the count says how often.
        if (level == engine::LogLevel::Error && errors++ == 0)
            std::fprintf(stderr, "  error: %.*s\n", static_cast<int>(text.size()), text.data());
    });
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

    const int groupCount = (n + kMaxGroupSize - 1) / kMaxGroupSize;
    std::vector<engine::SceneObject*> groups;
    std::vector<std::pair<engine::Transform*, engine::Transform*>> spawnPlaces;
    for (int g = 0; g < groupCount; ++g) {
        groups.push_back(&rt.CreateObject("Group"));
        const float a = 6.2831853f * static_cast<float>(g) / static_cast<float>(groupCount);
        spawnPlaces.emplace_back(&SpawnPlace(rt, a), &SpawnPlace(rt, a + 0.05f));
    }
    for (int i = 0; i < n; ++i) {
        engine::SceneObject* group = groups[static_cast<size_t>(i % groupCount)];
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
        follow.SpawnPlace = spawnPlaces[static_cast<size_t>(i % groupCount)].first;
        follow.SpawnPlace2 = spawnPlaces[static_cast<size_t>(i % groupCount)].second;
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
    int zombies = 0;
    for (const engine::SceneObject* g : groups) zombies += static_cast<int>(g->GetTransform().ChildCount());
    return {stats.median, stats.p99, stats.max, stats.mean, hits, bar.FillAmount(), zombies, errors};
}

int Measure(int argc, char** argv) {
    std::vector<int> sizes;
    bool smoke = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--benchmark", 11) == 0)
            smoke = true;  // the test script's quick run
        else if (const int n = std::atoi(argv[i]); n >= 1)
            sizes.push_back(n);
        else {
            std::fprintf(stderr, "chase_bench: '%s' is not a number of zombies (1 or more)\n", argv[i]);
            return 2;
        }
    }
    if (sizes.empty()) sizes = {30, 120, 1000};
    for (int n : sizes) {
        const Result r = smoke ? Run(n, 10, 2) : Run(n, kMeasured, kWarmup);
        std::printf(
            "ours chase N=%d median_ms=%.3f p99_ms=%.3f max_ms=%.3f mean_ms=%.3f ray_hits=%d health=%.5f "
            "zombies=%d errors=%d\n",
            n, r.median, r.p99, r.max, r.mean, r.hits, r.health, r.zombies, r.errors);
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
