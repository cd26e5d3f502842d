#include "app/play/kit_autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/physics/physics_world.h"
#include "kit/health/character.h"
#include "kit/health/player_character.h"
#include "kit/settings/game_settings.h"
#include "kit/weapons/firearms.h"
#include "kit/weapons/weapons_manager.h"
#include "kit/weaponview/first_person_weapon_sway.h"
#include "kit/weaponview/player_camera.h"

namespace app {
namespace {

using Step = KitAutopilot::Step;
using Act = KitAutopilot::Act;
using Fire = KitAutopilot::Fire;

// The keys the pilot presses, as the input database binds them; a key's bit in the held mask is its place
// here.
constexpr const char* kKeys[] = {"w", "b", "t", "r", "e", "1", "2", "3", "4", "left shift"};

int KeyIndex(const char* name) {
    for (size_t i = 0; i < std::size(kKeys); ++i)
        if (std::strcmp(kKeys[i], name) == 0) return static_cast<int>(i);
    return -1;
}

// The foot of the ladder, facing it (north), and the deck it leads to.
constexpr engine::Vec3 kLadderFoot{14, 0, 3.2f};
constexpr float kDeckHeight = 4.0f;

// Slots of the weapons manager in the level: rifle, rocket launcher, crossbow.
constexpr int kRifle = 0, kLauncher = 1, kCrossbow = 2;

// The plan. A step that times out gives way to the next one, so that the play goes on.
const Step kPlan[] = {
    {.act = Act::Wait, .timeout = 1},
    {.act = Act::Kill, .what = "TargetNear", .fire = Fire::Hold},
    {.act = Act::Tap, .what = "b", .timeout = 0.3f},  // single fire
    {.act = Act::Kill, .what = "TargetRoad", .fire = Fire::Click, .zoom = true},
    {.act = Act::Tap, .what = "t", .timeout = 0.3f},  // the slugs
    {.act = Act::Kill, .fire = Fire::Click, .timeout = 12},
    {.act = Act::Reload, .what = "r", .timeout = 5},
    {.act = Act::Select, .what = "2", .weapon = kLauncher, .timeout = 3},
    {.act = Act::Kill, .fire = Fire::Click, .x = 15, .timeout = 15},
    {.act = Act::Scroll, .weapon = kCrossbow, .timeout = 3},  // the wheel down: the next weapon
    {.act = Act::Kill, .fire = Fire::Click, .timeout = 15},
    {.act = Act::Select, .what = "1", .weapon = kRifle, .timeout = 3},
    {.act = Act::Tap, .what = "t", .timeout = 0.3f},  // back to the rounds
    {.act = Act::Tap, .what = "b", .timeout = 0.3f},  // and to automatic fire
    {.act = Act::Walk, .x = 1, .z = -20, .timeout = 20},
    {.act = Act::Walk, .x = 14, .z = -2, .timeout = 20},
    {.act = Act::Walk, .x = kLadderFoot.x, .z = kLadderFoot.z, .timeout = 10},
    {.act = Act::Climb, .timeout = 15},
    {.act = Act::Hunt, .fire = Fire::Hold, .timeout = 1e9f},
};

// More events than a frame ever has, and more targets than the level holds.
constexpr size_t kEventsReserved = 16, kTargetsReserved = 64;

constexpr float kMaxTurnPerFrame = 8;  // degrees
constexpr float kMaxPitch = 75;

float Wrap(float degrees) {
    return std::remainder(degrees, 360.0f);
}

float YawOf(engine::Vec3 d) {
    return glm::degrees(std::atan2(d.x, d.z));
}

float PitchOf(engine::Vec3 d) {
    return glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z)));
}

// Where the pilot aims at a target: the middle of its torso.
engine::Vec3 AimPoint(const Tarrow::Character& target) {
    return target.GetTransform().Position() + engine::Vec3(0, 1.1f, 0);
}

bool Standing(const Tarrow::Character& target) {
    return target.isAlive() && target.GetObject().ActiveInHierarchy() &&
           !target.GetObject().IsDestroyScheduled();
}

engine::Transform* Camera() {
    return Tarrow::PlayerCamera::m_Transform();
}

// The aim ray ends on the target.
bool Aimed(const Tarrow::Character& target) {
    if (!Tarrow::PlayerCamera::isHitted()) return false;
    const engine::RayHit hit = Tarrow::PlayerCamera::hitInfo();
    return hit.transform && hit.transform->IsChildOf(target.GetTransform());
}

}  // namespace

KitAutopilot::KitAutopilot() {
    m_fed.reserve(kEventsReserved);
    m_targets.reserve(kTargetsReserved);
}

void KitAutopilot::Emit(ScriptEvent e) {
    e.time = m_now;
    switch (e.verb) {
        case ScriptEvent::Verb::KeyDown:
        case ScriptEvent::Verb::KeyUp:
            if (const auto key = engine::KeyFromName(e.key))
                e.verb == ScriptEvent::Verb::KeyDown ? m_input->PressKey(*key) : m_input->ReleaseKey(*key);
            break;
        case ScriptEvent::Verb::ButtonDown:
            m_input->PointerDown(e.id);
            break;
        case ScriptEvent::Verb::ButtonUp:
            m_input->PointerUp(e.id);
            break;
        case ScriptEvent::Verb::Move:
            m_input->MovePointer(e.to);
            break;
        case ScriptEvent::Verb::Wheel:
            m_input->Scroll(e.steps);
            break;
        default:
            break;
    }
    m_fed.push_back(std::move(e));
}

void KitAutopilot::Key(const char* name, bool down) {
    const int index = KeyIndex(name);
    const uint32_t bit = index >= 0 ? 1u << index : 0u;
    if (((m_heldKeys & bit) != 0) == down) return;
    m_heldKeys = down ? m_heldKeys | bit : m_heldKeys & ~bit;
    ScriptEvent e;
    e.verb = down ? ScriptEvent::Verb::KeyDown : ScriptEvent::Verb::KeyUp;
    e.key = name;
    Emit(std::move(e));
}

void KitAutopilot::TapKey(const char* name) {
    if (m_keyUpCount == m_keyUps.size()) return;
    Key(name, true);
    m_keyUps[m_keyUpCount++] = name;
}

void KitAutopilot::Button(int button, bool down) {
    const auto bit = static_cast<uint8_t>(1u << button);
    if (((m_heldButtons & bit) != 0) == down) return;
    m_heldButtons = down ? m_heldButtons | bit : m_heldButtons & ~bit;
    ScriptEvent e;
    e.verb = down ? ScriptEvent::Verb::ButtonDown : ScriptEvent::Verb::ButtonUp;
    e.id = button;
    Emit(std::move(e));
}

void KitAutopilot::Click(int button) {
    if (m_buttonUpCount == m_buttonUps.size() || (m_heldButtons & (1u << button))) return;
    Button(button, true);
    m_buttonUps[m_buttonUpCount++] = button;
}

void KitAutopilot::Wheel(float steps) {
    ScriptEvent e;
    e.verb = ScriptEvent::Verb::Wheel;
    e.steps = steps;
    Emit(std::move(e));
}

void KitAutopilot::LookTowards(float yaw, float pitch) {
    const float dYaw = std::clamp(Wrap(yaw - m_yaw), -kMaxTurnPerFrame, kMaxTurnPerFrame);
    const float dPitch =
        std::clamp(std::clamp(pitch, -kMaxPitch, kMaxPitch) - m_pitch, -kMaxTurnPerFrame, kMaxTurnPerFrame);
    if (std::abs(dYaw) < 0.01f && std::abs(dPitch) < 0.01f) return;
    // The look axes read a pixel of motion as a tenth of a degree times the sensitivity.
    const float perPixelX = 0.1f * Tarrow::GameSettings::GetLookSensitivityByInvert_X();
    const float perPixelY = 0.1f * Tarrow::GameSettings::GetLookSensitivityByInvert_Y();
    if (perPixelX == 0 || perPixelY == 0) return;
    ScriptEvent e;
    e.verb = ScriptEvent::Verb::Move;
    e.to = {dYaw / perPixelX, dPitch / perPixelY};
    // What the controller turns is what the motion reads back as, rounding included.
    m_yaw = Wrap(m_yaw + e.to.x * perPixelX);
    m_pitch += e.to.y * perPixelY;
    Emit(std::move(e));
}

void KitAutopilot::LookAt(engine::Vec3 point) {
    if (const engine::Transform* camera = Camera()) {
        const engine::Vec3 d = point - camera->Position();
        LookTowards(YawOf(d), PitchOf(d));
    }
}

void KitAutopilot::ReleaseAll() {
    for (const char* k : kKeys) Key(k, false);
    for (int b = 0; b < 2; ++b) Button(b, false);
}

bool KitAutopilot::WeaponIdle() {
    const Tarrow::Firearms* firearm = Tarrow::WeaponsManager::m_Firearm();
    return !Tarrow::FirstPersonWeaponSway::isChanging() && !(firearm && firearm->isReloading());
}

const std::vector<ScriptEvent>& KitAutopilot::Feed(engine::Runtime& rt, engine::Input& input) {
    m_input = &input;
    m_now = rt.GetTime().unscaledTime;
    m_gameTime = rt.GetTime().gameTime;
    m_fed.clear();
    for (size_t i = 0; i < m_keyUpCount; ++i) Key(m_keyUps[i], false);
    for (size_t i = 0; i < m_buttonUpCount; ++i) Button(m_buttonUps[i], false);
    m_keyUpCount = m_buttonUpCount = 0;

    if (rt.Scenes().CurrentIndex() != m_scene) {
        m_scene = rt.Scenes().CurrentIndex();
        m_sceneFrames = 0;
        m_step = 0;
        m_stepBegun = false;
        m_targets.clear();
        for (const auto& o : rt.Objects())
            if (auto* c = o->GetComponent<Tarrow::Character>(); c && !c->isPlayer())
                m_targets.emplace_back(c);
    }
    ++m_sceneFrames;
    const Tarrow::PlayerCharacter* player = Tarrow::PlayerCharacter::Instance();
    const engine::Transform* camera = Camera();
    if (m_sceneFrames < 3 || !player || !camera) return m_fed;
    if (m_sceneFrames == 3) {
        // The view starts where the scene put it; from here on the pilot knows where it turned it.
        m_yaw = YawOf(camera->Forward());
        m_pitch = PitchOf(camera->Forward());
    }
    if (!player->isAlive() || rt.GetTime().timeScale == 0) {
        m_goal = player->isAlive() ? "wait: paused" : "dead";
        ReleaseAll();
        return m_fed;
    }
    if (m_step >= std::size(kPlan)) return m_fed;
    const Step& step = kPlan[m_step];
    if (!m_stepBegun) {
        m_stepBegun = true;
        m_stepStarted = m_gameTime;
        m_stepWeapon = Tarrow::WeaponsManager::weaponIndex();
        m_sawReload = false;
        m_stepTarget = nullptr;
    }
    if (Run(rt, step) || m_gameTime - m_stepStarted > step.timeout) {
        ReleaseAll();
        ++m_step;
        m_stepBegun = false;
    }
    return m_fed;
}

bool KitAutopilot::Run(engine::Runtime& rt, const Step& step) {
    const double elapsed = m_gameTime - m_stepStarted;
    switch (step.act) {
        case Act::Wait:
            m_goal = "wait";
            return false;
        case Act::Tap:
            m_goal = "press a key";
            if (elapsed == 0) TapKey(step.what);
            return false;
        case Act::Scroll:
        case Act::Select:
            m_goal = "change weapons";
            if (elapsed == 0) {
                if (step.act == Act::Scroll)
                    Wheel(-1);
                else
                    TapKey(step.what);
            }
            return elapsed > 0 && Tarrow::WeaponsManager::weaponIndex() == step.weapon && WeaponIdle();
        case Act::Reload: {
            m_goal = "reload";
            if (elapsed == 0) TapKey(step.what);
            const Tarrow::Firearms* firearm = Tarrow::WeaponsManager::m_Firearm();
            m_sawReload = m_sawReload || (firearm && firearm->isReloading());
            return m_sawReload && firearm && !firearm->isReloading();
        }
        case Act::Kill: {
            if (!m_stepTarget) {
                if (*step.what) {
                    for (const auto& c : m_targets)
                        if (c && c->GetObject().Name() == step.what) m_stepTarget = c;
                } else {
                    m_stepTarget = NearestInSight(rt, step.x);
                }
            }
            Tarrow::Character* target = m_stepTarget.Get();
            if (!target) {
                m_goal = "look for a target";
                Button(0, false);
                return false;
            }
            if (Kill(rt, step, target)) return true;
            // Another target for a step that takes any, once its own fell to something else.
            if (!*step.what && !Standing(*target)) m_stepTarget = nullptr;
            return false;
        }
        case Act::Walk:
            return WalkTo(rt, {step.x, 0, step.z}, 0.6f);
        case Act::Climb:
            return Climb(rt);
        case Act::Hunt:
            Hunt(rt);
            return false;
    }
    return false;
}

bool KitAutopilot::Kill(engine::Runtime&, const Step& step, Tarrow::Character* target) {
    // A target that fell to this step's shots ends it; one that was down already is waited for.
    if (!Standing(*target)) return m_lastShot >= m_stepStarted;
    m_goal = step.zoom ? "shoot a target, aiming down the sights" : "shoot a target";
    LookAt(AimPoint(*target));
    if (step.zoom) Button(1, true);
    const bool zoomed = !step.zoom || Tarrow::FirstPersonWeaponSway::ironsightZoomed();
    const bool onTarget = Aimed(*target) && zoomed;
    const Tarrow::Firearms* firearm = Tarrow::WeaponsManager::m_Firearm();
    if (firearm && firearm->isEmpty() && WeaponIdle()) {
        Button(0, false);
        TapKey("r");
        return false;
    }
    if (step.fire == Fire::Hold) {
        Button(0, onTarget);
        if (onTarget) m_lastShot = m_gameTime;
        return false;
    }
    const Tarrow::WeaponBase* weapon = Tarrow::WeaponsManager::m_Weapon();
    if (onTarget && weapon && weapon->weaponReady() && WeaponIdle() && m_gameTime - m_lastShot > 0.2) {
        Click(0);
        m_lastShot = m_gameTime;
    }
    return false;
}

bool KitAutopilot::WalkTo(engine::Runtime& rt, engine::Vec3 goal, float radius) {
    m_goal = "walk";
    const engine::SceneObject* player = rt.FindObjectWithTag("Player");
    if (!player) return false;
    engine::Vec3 d = goal - player->GetTransform().Position();
    d.y = 0;
    if (glm::length(d) < radius) {
        Key("w", false);
        return true;
    }
    LookTowards(YawOf(d), 0);
    Key("w", std::abs(Wrap(YawOf(d) - m_yaw)) < 20);
    return false;
}

bool KitAutopilot::Climb(engine::Runtime& rt) {
    m_goal = "climb the ladder";
    const engine::SceneObject* player = rt.FindObjectWithTag("Player");
    if (!player) return false;
    const engine::Vec3 at = player->GetTransform().Position();
    // Up the ladder looking ahead, and on over its top onto the deck.
    LookTowards(0, 0);
    const bool onDeck = at.y > kDeckHeight - 0.1f && at.z > kLadderFoot.z + 2.8f;
    Key("w", !onDeck);
    return onDeck;
}

void KitAutopilot::Hunt(engine::Runtime& rt) {
    Tarrow::Character* target = NearestInSight(rt, 0);
    if (!target) {
        m_goal = "wait for a target";
        Button(0, false);
        const Tarrow::Firearms* firearm = Tarrow::WeaponsManager::m_Firearm();
        if (firearm && firearm->currentSlot().currentAmmo < firearm->maxAmmo && WeaponIdle()) TapKey("r");
        return;
    }
    Step step;
    step.fire = Fire::Hold;
    Kill(rt, step, target);
}

bool KitAutopilot::InSight(engine::Runtime& rt, const Tarrow::Character& target) const {
    const engine::Transform* camera = Camera();
    if (!camera) return false;
    const engine::Vec3 from = camera->Position(), to = AimPoint(target);
    const float distance = glm::distance(from, to);
    if (distance < 1e-3f) return true;
    engine::RayHit hit;
    const bool found = rt.GetService<engine::PhysicsWorld>().RayCast(
        from, (to - from) / distance, hit, distance + 1, Tarrow::PlayerCamera::instance()->hitMask.bits,
        engine::TriggerQuery::Ignore);
    return found && hit.transform && hit.transform->IsChildOf(target.GetTransform());
}

Tarrow::Character* KitAutopilot::NearestInSight(engine::Runtime& rt, float minDistance) {
    const engine::Transform* camera = Camera();
    if (!camera) return nullptr;
    Tarrow::Character* best = nullptr;
    float bestDistance = 1e9f;
    for (const auto& ref : m_targets) {
        Tarrow::Character* c = ref.Get();
        if (!c || !Standing(*c)) continue;
        const float d = glm::distance(camera->Position(), AimPoint(*c));
        if (d < minDistance || d >= bestDistance || !InSight(rt, *c)) continue;
        best = c;
        bestDistance = d;
    }
    return best;
}

}  // namespace app
