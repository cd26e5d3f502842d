// The player's automatic rifle held on fire for 60 s of game time at 60
// frames a second, at its highest rate (the fire-rate wait counts whole
// frames, so the rate is set above one shot a frame). Built from the kit's
// rig as the game has it: the input manager reads the held left button and
// orders the weapons manager, whose firearm (infinite ammunition, so that
// no reload interrupts the fire) aims along the player camera's ray, flashes
// its muzzle, fills the HUD's count and releases one bullet and one shell a
// shot. Bullets hit a wall 20 m ahead and leave a hit effect there; shells
// (with a rigid body, a box collider and a sound source) fall on the floor
// for their 5 s lifetime.
//
// Reported: the whole frame, median, 99th percentile and maximum, after a
// warm-up second; shots a second; and the heap allocations of the measured
// frames: in all, and beyond what the objects made by the shots cost to
// make (bullet, shell and hit-effect copies and the hit effects' one-shot
// sound objects, each costed by making a hundred of them apart). Bullet's
// own allocations are counted apart.
//
//   firearm_bench [seconds of fire]   (60; the test script's quick run: 1)
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "alloc_counter.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "frame_stats.h"
#include "kit/effects/hit_effect.h"
#include "kit/health/player_character.h"
#include "kit/hud/hud_elements.h"
#include "kit/utils/audio.h"
#include "kit/weapons/ammo_backpack.h"
#include "kit/weapons/firearms.h"
#include "kit/weapons/projectile.h"
#include "kit/weapons/shell.h"
#include "kit/weapons/weapons_manager.h"
#include "kit/weaponview/player_camera.h"
#include "kit/weaponview/tarrow_input_manager.h"
#include "kit/weaponview/weapon_orders.h"
#include "kit_resources.h"

namespace {

using engine::Vec3;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kShellLayer = 1;  // off the weapon's and the camera's mask

struct Counts {
    int bullets = 0, shells = 0, effects = 0;
};

// On a template: counts the copies made of it, by kind (0 bullet, 1 shell, 2 hit effect).
class MadeCount : public engine::Component {
public:
    int kind = 0;
    static inline Counts made;
    void Created() override { ++(kind == 0 ? made.bullets : kind == 1 ? made.shells : made.effects); }
    static void Describe(engine::ClassBuilder<MadeCount>& c) { c.Field("kind", &MadeCount::kind); }
};

struct Templates {
    engine::ObjectTree bulletTree, shellTree, effectTree;
    Tarrow::Projectile* bullet = nullptr;
    Tarrow::Shell* shell = nullptr;
    Tarrow::HitEffect* effect = nullptr;
};

void MakeTemplates(engine::Runtime& rt, Templates& t) {
    engine::SceneObject& effect = t.effectTree.Add("BulletHole");
    t.effect = &effect.AddComponent<Tarrow::HitEffect>();
    effect.AddComponent<MadeCount>().kind = 2;

    engine::SceneObject& shell = t.shellTree.Add("Shell");
    shell.SetLayer(kShellLayer);
    shell.AddComponent<engine::AudioSource>().playOnCreation = false;
    shell.AddComponent<engine::BoxCollider>().size = {0.01f, 0.01f, 0.03f};
    shell.AddComponent<engine::RigidBody>().mass = 0.01f;
    t.shell = &shell.AddComponent<Tarrow::Shell>();
    auto& tinkle = rt.Assets().Add<engine::AudioClip>("ShellHit");
    tinkle.length = 0.2f;
    t.shell->hitSFX = &tinkle;
    shell.AddComponent<MadeCount>().kind = 1;

    engine::SceneObject& bullet = t.bulletTree.Add("Bullet");
    t.bullet = &bullet.AddComponent<Tarrow::Projectile>();
    t.bullet->shellObject = t.shell;
    t.bullet->decalObject = t.effect;
    bullet.AddComponent<MadeCount>().kind = 0;
}

engine::Text& HudText(engine::Runtime& rt, engine::Transform& hud, const char* name) {
    return rt.CreateObject(name, &hud).AddComponent<engine::Text>();
}

void BuildHud(engine::Runtime& rt, std::vector<engine::Sprite>& sprites) {
    engine::SceneObject& o = rt.CreateObject("Hud");
    o.SetActive(false);
    auto& h = o.AddComponent<Tarrow::HudElements>();
    engine::Transform& t = o.GetTransform();
    const auto rect = [&](const char* name) {
        return &rt.CreateObject(name, &t).AddComponent<engine::UiRect>();
    };
    h.crosshair = {rect("Point"), rect("Up"), rect("Down"), rect("Left"), rect("Right")};
    h.weaponInformer.allAmmoText = &HudText(rt, t, "AllAmmo");
    h.weaponInformer.currentAmmoText = &HudText(rt, t, "CurrentAmmo");
    h.weaponInformer.ammoIcon = &rt.CreateObject("AmmoIcon", &t).AddComponent<engine::Image>();
    h.weaponInformer.shootingModeIcon = &rt.CreateObject("ModeIcon", &t).AddComponent<engine::Image>();
    h.weaponInformer.SMAutomatic = &sprites[1];
    engine::UiRect& panel = rt.CreateObject("HealthPanel", &t).AddComponent<engine::UiRect>();
    panel.sizeOffset = {200, 20};
    h.healthBar.healthPanel = &panel;
    h.healthBar.healthText = &HudText(rt, t, "HealthText");
    h.healthBar.painScreen = &rt.CreateObject("PainScreen", &t).AddComponent<engine::Image>();
    o.SetActive(true);
}

engine::SceneObject& Box(engine::Runtime& rt, const char* name, Vec3 at, Vec3 size) {
    engine::SceneObject& o = rt.CreateObject(name);
    o.GetTransform().SetPosition(at);
    o.AddComponent<engine::BoxCollider>().size = size;
    return o;
}

// The player at the origin looking along +z, its camera 1 m up, holding the rifle.
void BuildPlayer(engine::Runtime& rt, const Templates& t, std::vector<engine::Sprite>& sprites) {
    engine::SceneObject& body = rt.CreateObject("Player");
    body.SetActive(false);
    body.AddComponent<Tarrow::PlayerCharacter>().SetMaxHealth(100);
    body.AddComponent<Tarrow::AmmoBackpack>().ammunition = {{100, 200, &sprites[0]}};
    body.SetActive(true);
    engine::SceneObject& camera = rt.CreateObject("Camera", &body.GetTransform());
    camera.GetTransform().SetLocalPosition({0, 1, 0});
    camera.AddComponent<engine::Camera>();
    camera.AddComponent<Tarrow::PlayerCamera>().hitMask = engine::LayerMask::Of(0);
    rt.CreateObject("Rig").AddComponent<Tarrow::TarrowInputManager>();

    engine::SceneObject& weapons = rt.CreateObject("Weapons", &camera.GetTransform());
    weapons.SetActive(false);
    weapons.AddComponent<engine::AudioSource>().playOnCreation = false;
    auto& manager = weapons.AddComponent<Tarrow::WeaponsManager>();
    manager.maxWeapons = 1;

    engine::SceneObject& rifle = rt.CreateObject("Rifle", &weapons.GetTransform());
    rifle.AddComponent<engine::AudioSource>().playOnCreation = false;
    auto& gun = rifle.AddComponent<Tarrow::Firearms>();
    engine::SceneObject& muzzle = rt.CreateObject("Muzzle", &rifle.GetTransform());
    muzzle.GetTransform().SetLocalPosition({0.2f, -0.2f, 0.5f});
    muzzle.AddComponent<engine::ParticleSystem>().startLifetime = 0.05f;
    muzzle.AddComponent<engine::Light>();
    gun.projectileOuter = &muzzle.GetTransform();
    gun.shellOuter = &muzzle.GetTransform();
    gun.firingModes = {Tarrow::EFiringMode::Automatic};
    gun.rateOfFire = 6000;
    auto& bang = rt.Assets().Add<engine::AudioClip>("Shot");
    bang.length = 0.3f;
    gun.shotSFX = &bang;
    gun.infiniteAmmo = true;
    gun.hitMask = engine::LayerMask::Of(0);
    gun.projectiles[0].currentAmmo = 32;
    gun.projectiles[0].projectileObject = t.bullet;
    manager.weapons.push_back({true, Tarrow::EWeaponType::Standart, &gun, nullptr, nullptr});
    weapons.SetActive(true);
}

// Heap allocations that making one object of each kind costs, made a hundred times apart.
struct MakingCost {
    double bullet = 0, shell = 0, effect = 0, sound = 0;
};

MakingCost CostOfMaking(engine::Runtime& rt, const Templates& t) {
    constexpr int kEach = 100;
    MakingCost cost;
    std::vector<engine::SceneObject*> made;
    made.reserve(kEach);
    // Allocations per call of make, whose objects go at the end of a frame. The second round
    // counts: the first has grown the runtime's tables to hold a hundred more.
    auto each = [&](auto&& make) {
        double perObject = 0;
        for (int round = 0; round < 2; ++round) {
            const uint64_t before = bench::AllocationCount();
            for (int i = 0; i < kEach; ++i) make();
            perObject = static_cast<double>(bench::AllocationCount() - before) / kEach;
            for (engine::SceneObject* o : made) rt.Destroy(*o);
            made.clear();
            rt.Step(kFrame);
        }
        return perObject;
    };
    const Vec3 away{0, -50, 0};
    const engine::Quat turn(1, 0, 0, 0);
    auto copy = [&](const engine::Component& c) {
        return [&] { made.push_back(&rt.Copy(c.GetObject(), away, turn)); };
    };
    cost.bullet = each(copy(*t.bullet));
    cost.shell = each(copy(*t.shell));
    cost.effect = each(copy(*t.effect));
    // A hit effect's one-shot sound object, made as the hit effect makes it: placed under the
    // level cache, due at the end of the frame without a clip, then put under its effect.
    std::vector<engine::SceneObject*> effects;
    effects.reserve(size_t{2} * kEach);
    for (int i = 0; i < 2 * kEach; ++i) effects.push_back(&rt.Copy(t.effect->GetObject(), away, turn));
    size_t next = 0;
    cost.sound = each([&] {
        Tarrow::Utils::Audio::PlayClipAtPoint(nullptr, away, 0)
            .SetParent(&effects[next++]->GetTransform(), true);
    });
    for (engine::SceneObject* o : effects) rt.Destroy(*o);
    rt.Step(kFrame);
    return cost;
}

int Measure(int argc, char** argv) {
    const bool smoke = argc > 1 && std::strncmp(argv[1], "--benchmark", 11) == 0;
    const double seconds = smoke ? 1 : (argc > 1 ? std::atof(argv[1]) : 60);
    if (!(seconds > 0)) {
        std::fprintf(stderr, "usage: firearm_bench [seconds of fire, above 0]\n");
        return 2;
    }
    bench::CountBulletAllocations();
    engine::Runtime rt;
    rt.SetConsoleEcho(false);
    int errors = 0;  // warnings too: each line is work that a clean run does not do
    rt.GetLog().AddSink([&errors](engine::LogLevel level, std::string_view text) {
        if (level != engine::LogLevel::Info && errors++ == 0)
            std::fprintf(stderr, "  first log line: %.*s\n", static_cast<int>(text.size()), text.data());
    });
    engine::Input& input = rt.AddService<engine::Input>(rt);
    rt.AddService<engine::PhysicsWorld>(rt);
    // The shipped input database binds the fire action to the left button.
    bench::AddKitResources(rt);
    Tarrow::WeaponOrders::send = &Tarrow::WeaponOrders::ToWeaponsManager;
    std::vector<engine::Sprite> sprites(2);
    Templates templates;
    MakeTemplates(rt, templates);
    const Counts& made = MadeCount::made;
    Box(rt, "Floor", {0, -0.5f, 10}, {40, 1, 40});
    Box(rt, "Wall", {0, 1, 20.05f}, {20, 6, 0.1f});
    BuildHud(rt, sprites);
    BuildPlayer(rt, templates, sprites);
    rt.Step(kFrame);
    const MakingCost cost = CostOfMaking(rt, templates);

    input.PointerDown(0);
    // Past the longest life of what a shot leaves (a shell: 5 s, then 0.32 s sinking), so that the count of
    // live shells, hit effects and their routines is steady.
    const int warmup = smoke ? 60 : 360, frames = static_cast<int>(std::lround(seconds * 60));
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(frames));
    uint64_t heap = 0, bullet = 0;
    int allocatingFrames = 0;
    Counts atStart;
    const char* trace = std::getenv("FIREARM_TRACE_FRAME");
    const int traceFrame = trace ? std::atoi(trace) : -1;
    for (int i = 0; i < warmup + frames; ++i) {
        if (i == warmup) atStart = made;
        // FIREARM_TRACE_FRAME=k writes the call stack of every allocation in measured frame k.
        bench::TraceAllocations(traceFrame >= 0 && i - warmup == traceFrame);
        const uint64_t heapBefore = bench::AllocationCount(), bulletBefore = bench::BulletAllocationCount();
        const auto t0 = std::chrono::steady_clock::now();
        rt.Step(kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        bench::TraceAllocations(false);
        if (i < warmup) continue;
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        const uint64_t frameHeap = bench::AllocationCount() - heapBefore;
        heap += frameHeap;
        allocatingFrames += frameHeap > 0;
        bullet += bench::BulletAllocationCount() - bulletBefore;
    }
    const bench::FrameStats s = bench::Summarise(ms);
    const int bullets = made.bullets - atStart.bullets, shells = made.shells - atStart.shells,
              effects = made.effects - atStart.effects;
    const double making = bullets * cost.bullet + shells * cost.shell + effects * (cost.effect + cost.sound);
    const double perFrame = 1.0 / frames;
    std::printf("firearm: an automatic rifle held on fire for %.0f s at 60 frames a second\n", seconds);
    std::printf("  shots %.1f a second (%d bullets, %d shells, %d hit effects)\n", bullets / seconds, bullets,
                shells, effects);
    std::printf("  whole frame  median %.4f ms  p99 %.4f ms  max %.4f ms  mean %.4f ms\n", s.median, s.p99,
                s.max, s.mean);
    std::printf(
        "  heap allocations per frame %.2f (in %d of %d frames); making the objects %.2f (bullet %.0f, shell "
        "%.0f, "
        "hit effect %.0f + its sound object %.0f each); beyond that %.3f (%+.0f in all); Bullet's own %.2f\n",
        static_cast<double>(heap) * perFrame, allocatingFrames, frames, making * perFrame, cost.bullet,
        cost.shell, cost.effect, cost.sound, (static_cast<double>(heap) - making) * perFrame,
        static_cast<double>(heap) - making, static_cast<double>(bullet) * perFrame);
    std::printf("  warning and error lines %d\n", errors);
    return errors == 0 && bullets > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Measure(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "firearm_bench: %s\n", e.what());
        return 1;
    }
}
