/*
 * Plays the level by working through a fixed plan, turning the current step into keys, buttons,
 * wheel and look motion. Each Feed first releases the previous frame's taps, starts over after a
 * scene load, and then lets Run advance one step until it reports success or times out. Input
 * leaves through Emit, which both applies an event and lists it, so a recording holds what the
 * game was given. Masks of held keys and buttons let the helpers be called every frame while only
 * changes are sent. Turning relies on the pilot's own tally of yaw and pitch, taken from the
 * camera once per scene.
 */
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

// Compares the text rather than the pointers, so a name from the plan matches one from the table.
// A name not listed gives -1.
int KeyIndex(const char* name) {
    for (size_t i = 0; i < std::size(kKeys); ++i)
        if (std::strcmp(kKeys[i], name) == 0) return static_cast<int>(i);
    return -1;
}

// The foot of the ladder, facing it (north), and the deck it leads to.
constexpr engine::Vec3 kLadderFoot{14, 0, 3.2f};
// Climb compares the player's height with this to tell the deck from the ladder.
constexpr float kDeckHeight = 4.0f;

// Slots of the weapons manager in the level: rifle, rocket launcher, crossbow, knife.
constexpr int kRifle = 0, kLauncher = 1, kCrossbow = 2, kKnife = 3;

// Where a target and a barrel are aimed at, above their origin: a target's torso, a barrel's middle.
constexpr float kTargetAim = 1.1f, kBarrelAim = 0;

// The plan. A step that times out gives way to the next one, so that the play goes on.
const Step kPlan[] = {
    {.act = Act::Wait, .timeout = 1},
    {.act = Act::Kill, .what = "TargetNear", .fire = Fire::Hold},
    {.act = Act::Tap, .what = "b", .timeout = 2},  // single fire
    {.act = Act::Kill, .what = "TargetRoad", .fire = Fire::Click, .zoom = true},
    {.act = Act::Tap, .what = "t", .timeout = 2},  // the slugs
    {.act = Act::Kill, .fire = Fire::Click, .timeout = 12},
    {.act = Act::Reload, .what = "r", .timeout = 5},
    {.act = Act::Select, .what = "2", .weapon = kLauncher, .timeout = 5},
    {.act = Act::Kill, .fire = Fire::Click, .x = 15, .timeout = 15},
    {.act = Act::Scroll, .weapon = kCrossbow, .timeout = 5},  // the wheel down: the next weapon
    {.act = Act::Kill, .fire = Fire::Click, .timeout = 15},
    {.act = Act::Select, .what = "1", .weapon = kRifle, .timeout = 5},
    {.act = Act::Tap, .what = "t", .timeout = 2},  // back to the rounds
    {.act = Act::Tap, .what = "b", .timeout = 2},  // and to automatic fire
    {.act = Act::PickUp, .what = "AmmoRifleRounds", .x = -1.2f, .z = -28.6f, .timeout = 15},
    // A barrel burst close by hurts; the health kit behind the wall heals.
    {.act = Act::Walk, .x = -1.5f, .z = -19.5f, .timeout = 15},
    {.act = Act::Kill, .what = "Barrel0", .fire = Fire::Click, .timeout = 6},
    {.act = Act::Walk, .x = -2.5f, .z = -24.5f, .timeout = 10},
    {.act = Act::PickUp, .what = "HealthSouthWall", .x = -6.2f, .z = -24.0f, .timeout = 12},
    {.act = Act::Walk, .x = 1, .z = -20, .timeout = 20},
    {.act = Act::Walk, .x = 14, .z = -2, .timeout = 20},
    {.act = Act::Walk, .x = kLadderFoot.x, .z = kLadderFoot.z, .timeout = 10},
    {.act = Act::Climb, .timeout = 15},
    {.act = Act::PickUp, .what = "GrenadesDeck", .x = 13.2f, .z = 8.2f, .timeout = 10},
    {.act = Act::Select, .what = "4", .weapon = kKnife, .timeout = 5},
    {.act = Act::Kill, .what = "TargetDeck", .fire = Fire::Swing, .timeout = 20},
    {.act = Act::Select, .what = "1", .weapon = kRifle, .timeout = 5},
    {.act = Act::Walk, .x = 14, .z = 6.5f, .timeout = 5},
    {.act = Act::Hunt, .timeout = 1e9f},
};

// More events than a frame ever has, and more targets than the level holds.
constexpr size_t kEventsReserved = 16, kTargetsReserved = 64;

// A turn of 90 degrees therefore takes 12 frames, eleven of 8 degrees and one of 2.
constexpr float kMaxTurnPerFrame = 8;  // degrees
constexpr float kMaxPitch = 75;

// Brings an angle into -180..180, so that a turn takes the short way round: 350 becomes -10.
float Wrap(float degrees) {
    return std::remainder(degrees, 360.0f);
}

// Yaw is 0 along +z and 90 along +x, and the height of the direction does not matter.
float YawOf(engine::Vec3 d) {
    return glm::degrees(std::atan2(d.x, d.z));
}

// Positive is upward: a direction with y = 1 and z = 1 gives 45 degrees. hypot supplies the
// horizontal length.
float PitchOf(engine::Vec3 d) {
    return glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z)));
}

engine::Vec3 AimPoint(const Tarrow::Health& target, float height) {
    return target.GetTransform().Position() + engine::Vec3(0, height, 0);
}

// Being alive is not enough: an object may be inactive or about to be destroyed while its health
// still says alive, and neither is worth a shot.
bool Standing(const Tarrow::Health& target) {
    return target.isAlive() && target.GetObject().ActiveInHierarchy() &&
           !target.GetObject().IsDestroyScheduled();
}

engine::Transform* Camera() {
    return Tarrow::PlayerCamera::m_Transform();
}

// The aim ray ends on the object.
bool Aimed(const engine::Transform& target) {
    // The hit is read only when there is one, and a hit on a part below the target in the
    // hierarchy counts as the target.
    if (!Tarrow::PlayerCamera::isHitted()) return false;
    const engine::RayHit hit = Tarrow::PlayerCamera::hitInfo();
    return hit.transform && hit.transform->IsChildOf(target);
}

// Degrees between the camera's forward axis and the direction to a point.
float OffAim(const engine::Transform& camera, engine::Vec3 point) {
    const engine::Vec3 d = point - camera.Position();
    // A point at the camera itself has no direction to normalize, so it counts as dead ahead.
    if (glm::length(d) < 1e-4f) return 0;
    // Rounding can push the dot product slightly past 1, where acos gives no number; the clamp
    // prevents that.
    return glm::degrees(std::acos(std::clamp(glm::dot(camera.Forward(), glm::normalize(d)), -1.0f, 1.0f)));
}

// Gives null for a missing manager or a slot outside its list, so callers test a single result.
const Tarrow::WeaponBase* SlotWeapon(int slot) {
    const Tarrow::WeaponsManager* manager = Tarrow::WeaponsManager::instance();
    if (!manager || slot < 0 || static_cast<size_t>(slot) >= manager->weapons.size()) return nullptr;
    return manager->weapons[static_cast<size_t>(slot)].weapon.Get();
}

}  // namespace

KitAutopilot::KitAutopilot() {
    m_fed.reserve(kEventsReserved);
    m_targets.reserve(kTargetsReserved);
}

// Stamps the event with the time of the current Feed, so a replay on the same frame times feeds it
// before the same frame. Needs m_input and m_now, which Feed sets first. The event is applied
// before it is moved into the list.
void KitAutopilot::Emit(ScriptEvent e) {
    e.time = m_now;
    ApplyScriptEvent(*m_input, e);
    m_fed.push_back(std::move(e));
}

// Sends an event only when the key changes state, so it may be called every frame. The name has to
// be in kKeys: without a bit in the mask the key would not be known as held, and its release would
// not be sent.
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
    // With no room left to note the release, the press is skipped as well, since otherwise the key
    // would stay down.
    if (m_keyUpCount == m_keyUps.size()) return;
    Key(name, true);
    m_keyUps[m_keyUpCount++] = name;
}

void KitAutopilot::Button(int button, bool down) {
    // Buttons have a mask of their own, with the button number as the bit, and follow the same
    // rule as keys.
    const auto bit = static_cast<uint8_t>(1u << button);
    if (((m_heldButtons & bit) != 0) == down) return;
    m_heldButtons = down ? m_heldButtons | bit : m_heldButtons & ~bit;
    ScriptEvent e;
    e.verb = down ? ScriptEvent::Verb::ButtonDown : ScriptEvent::Verb::ButtonUp;
    e.id = button;
    Emit(std::move(e));
}

void KitAutopilot::Click(int button) {
    // A button that is already held is left alone, because the release queued for the next frame
    // would cut the hold short.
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
    // The difference is wrapped before it is limited: from 170 to -170 it is 20 degrees onward,
    // not 340 back, and this frame turns 8 of them.
    const float dYaw = std::clamp(Wrap(yaw - m_yaw), -kMaxTurnPerFrame, kMaxTurnPerFrame);
    const float dPitch =
        std::clamp(std::clamp(pitch, -kMaxPitch, kMaxPitch) - m_pitch, -kMaxTurnPerFrame, kMaxTurnPerFrame);
    // Differences this small send nothing, which keeps a settled aim from filling the recording
    // with tiny motions.
    if (std::abs(dYaw) < 0.01f && std::abs(dPitch) < 0.01f) return;
    // The look axes read a pixel of motion as a tenth of a degree times the sensitivity.
    const float perPixelX = 0.1f * Tarrow::GameSettings::GetLookSensitivityByInvert_X();
    const float perPixelY = 0.1f * Tarrow::GameSettings::GetLookSensitivityByInvert_Y();
    // With a sensitivity of zero no motion could turn the view, and the division below would fail.
    if (perPixelX == 0 || perPixelY == 0) return;
    ScriptEvent e;
    e.verb = ScriptEvent::Verb::Move;
    // At 0.2 degrees per pixel, a turn of 8 degrees becomes 40 pixels. A negative sensitivity
    // flips the sign of the pixels, so the view still turns the wanted way.
    e.to = {dYaw / perPixelX, dPitch / perPixelY};
    // What the controller turns is what the motion reads back as, rounding included.
    m_yaw = Wrap(m_yaw + e.to.x * perPixelX);
    m_pitch += e.to.y * perPixelY;
    Emit(std::move(e));
}

// Aims from the camera rather than the player's origin, so the angles are those of the line of
// sight. Each call turns by one frame's share; callers repeat it until the aim settles.
void KitAutopilot::LookAt(engine::Vec3 point) {
    if (const engine::Transform* camera = Camera()) {
        const engine::Vec3 d = point - camera->Position();
        LookTowards(YawOf(d), PitchOf(d));
    }
}

// Goes through every key and both buttons, but sends events only for those held. A release still
// queued by a tap then finds its key up and does nothing.
void KitAutopilot::ReleaseAll() {
    for (const char* k : kKeys) Key(k, false);
    for (int b = 0; b < 2; ++b) Button(b, false);
}

// Neither a weapon change nor a reload is under way. A weapon that is not a firearm has nothing to
// reload and counts as idle.
bool KitAutopilot::WeaponIdle() {
    const Tarrow::Firearms* firearm = Tarrow::WeaponsManager::m_Firearm();
    return !Tarrow::FirstPersonWeaponSway::isChanging() && !(firearm && firearm->isReloading());
}

// Produces one frame's input. The returned list belongs to the pilot and is cleared by the next
// call, so it has to be used before then. Early returns still hand back the releases sent at the
// top.
const std::vector<ScriptEvent>& KitAutopilot::Feed(engine::Runtime& rt, engine::Input& input) {
    m_input = &input;
    m_now = rt.GetTime().unscaledTime;
    m_gameTime = rt.GetTime().gameTime;
    m_fed.clear();
    // Last frame's taps are lifted before anything new is decided, so each press spans one step of
    // the game and the same key can be tapped again.
    for (size_t i = 0; i < m_keyUpCount; ++i) Key(m_keyUps[i], false);
    for (size_t i = 0; i < m_buttonUpCount; ++i) Button(m_buttonUps[i], false);
    m_keyUpCount = m_buttonUpCount = 0;

    if (rt.Scenes().LoadCount() != m_loads) {
        // A new load count means new objects: the plan restarts and the targets are gathered
        // afresh. They are gathered only here, so a character created later in the scene is not
        // hunted.
        m_loads = rt.Scenes().LoadCount();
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
    // The first two frames of a scene only count up, and the view is read on the third.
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
    // Past the end of the plan the pilot only lifts what it tapped. The closing Hunt does not
    // finish by itself and has a huge timeout, so play normally stays there.
    if (m_step >= std::size(kPlan)) return m_fed;
    const Step& step = kPlan[m_step];
    if (!m_stepBegun) {
        m_stepBegun = true;
        m_stepStarted = m_gameTime;
        m_sawReload = false;
        // -1 stands for "not acted yet" in this step. m_lastShot is not reset; it is compared with
        // m_stepStarted to tell whether a shot belongs to this step.
        m_actedAt = -1;
        m_stepTarget = nullptr;
    }
    // The step runs before its time is checked, so it also gets to act in its last frame. Times
    // are game seconds.
    if (Run(rt, step) || m_gameTime - m_stepStarted > step.timeout) {
        // Nothing held carries over, or a walking key or trigger would leak into the next step.
        ReleaseAll();
        ++m_step;
        m_stepBegun = false;
    }
    return m_fed;
}

// Performs the step's key or wheel action once, as soon as the weapon allows it, and returns true
// from that frame on. Setting m_actedAt back to -1 makes it act again.
bool KitAutopilot::ActWhenIdle(const Step& step) {
    if (m_actedAt >= 0) return true;
    const Tarrow::WeaponBase* weapon = Tarrow::WeaponsManager::m_Weapon();
    if (!WeaponIdle() || (weapon && !weapon->weaponReady())) return false;
    // A scroll turns the wheel down to the next weapon; every other step presses its key.
    if (step.act == Act::Scroll)
        Wheel(-1);
    else
        TapKey(step.what);
    m_actedAt = m_gameTime;
    return true;
}

bool KitAutopilot::ChangeWeapon(const Step& step) {
    m_goal = "change weapons";
    // A press refused while the weapon in hand was busy is made again.
    if (m_actedAt >= 0 && m_gameTime - m_actedAt > 1 && Tarrow::WeaponsManager::weaponIndex() != step.weapon)
        m_actedAt = -1;
    if (!ActWhenIdle(step)) return false;
    const Tarrow::WeaponBase* wanted = SlotWeapon(step.weapon);
    // The press alone does not finish the step: the wanted weapon must be in hand and the change
    // over, or the next step would act too early.
    return wanted && Tarrow::WeaponsManager::m_Weapon() == wanted && WeaponIdle();
}

bool KitAutopilot::Run(engine::Runtime& rt, const Step& step) {
    switch (step.act) {
        case Act::Wait:
            m_goal = "wait";
            // Waiting has no success of its own, so the timeout ends it.
            return false;
        case Act::Tap:
            m_goal = "press a key";
            // The pause of 0.2 seconds puts several frames between this press and whatever the
            // next step does.
            return ActWhenIdle(step) && m_gameTime - m_actedAt > 0.2;
        case Act::Scroll:
        case Act::Select:
            return ChangeWeapon(step);
        case Act::Reload: {
            m_goal = "reload";
            if (!ActWhenIdle(step)) return false;
            const Tarrow::Firearms* firearm = Tarrow::WeaponsManager::m_Firearm();
            // Remembers that a reload was seen, since the firearm may not report one in the frame
            // of the key press and the step would otherwise end before it began. If none starts,
            // the timeout ends the step.
            m_sawReload = m_sawReload || (firearm && firearm->isReloading());
            return m_sawReload && firearm && !firearm->isReloading();
        }
        case Act::Kill: {
            if (!m_stepTarget) {
                if (*step.what) {
                    if (engine::SceneObject* o = rt.FindObject(step.what)) {
                        m_stepTarget = o->GetComponent<Tarrow::Health>();
                        // Only characters are aimed at above their origin; any other object with
                        // health is aimed at its origin.
                        m_stepAimHeight = o->GetComponent<Tarrow::Character>() ? kTargetAim : kBarrelAim;
                    }
                } else {
                    // For a step that names no object, x is a least distance and not a place: the
                    // launcher's 15 passes over targets closer than that.
                    m_stepTarget = NearestInSight(rt, step.x);
                    m_stepAimHeight = kTargetAim;
                }
            }
            Tarrow::Health* target = m_stepTarget.Get();
            // A barrel goes when it bursts.
            if (!target && m_lastShot >= m_stepStarted) return true;
            if (!target) {
                m_goal = "look for a target";
                // The trigger is let go while there is nothing to aim at, since a step of held
                // fire may have left it down.
                Button(0, false);
                return false;
            }
            if (step.fire == Fire::Swing ? Swing(rt, *target) : Kill(rt, step, *target)) return true;
            // Another target for a step that takes any, once its own fell to something else.
            if (!*step.what && !Standing(*target)) m_stepTarget = nullptr;
            return false;
        }
        case Act::Walk:
            // The height is left at zero because WalkTo measures only along the ground.
            return WalkTo(rt, {step.x, 0, step.z}, 0.6f);
        case Act::Climb:
            return Climb(rt);
        case Act::PickUp:
            return PickUp(rt, step);
        case Act::Hunt:
            Hunt(rt);
            return false;
    }
    return false;
}

bool KitAutopilot::Kill(engine::Runtime&, const Step& step, Tarrow::Health& target) {
    // A target that fell to this step's shots ends it; one that was down already is waited for.
    if (!Standing(target)) return m_lastShot >= m_stepStarted;
    m_goal = step.zoom ? "shoot a target, aiming down the sights" : "shoot a target";
    LookAt(AimPoint(target, m_stepAimHeight));
    // Held for as long as the step lasts; ReleaseAll lifts it when the step ends.
    if (step.zoom) Button(1, true);
    const bool zoomed = !step.zoom || Tarrow::FirstPersonWeaponSway::ironsightZoomed();
    const bool onTarget = Aimed(target.GetTransform()) && zoomed;
    const Tarrow::Firearms* firearm = Tarrow::WeaponsManager::m_Firearm();
    // An empty magazine comes before any shot. The trigger goes up first, and the idle test keeps
    // the key from being tapped again during the reload.
    if (firearm && firearm->isEmpty() && WeaponIdle()) {
        Button(0, false);
        TapKey("r");
        return false;
    }
    const Tarrow::WeaponBase* weapon = Tarrow::WeaponsManager::m_Weapon();
    // Held fire needs an automatic weapon; in another firing mode the step falls through to single
    // clicks.
    if (step.fire == Fire::Hold && weapon && weapon->firingMode() == Tarrow::EFiringMode::Automatic) {
        // The trigger follows the aim each frame, so fire stops as soon as the ray leaves the
        // target.
        Button(0, onTarget);
        if (onTarget) m_lastShot = m_gameTime;
        return false;
    }
    // The gap of 0.2 seconds limits the clicks even when the weapon is ready sooner.
    if (onTarget && weapon && weapon->weaponReady() && WeaponIdle() && m_gameTime - m_lastShot > 0.2) {
        Click(0);
        m_lastShot = m_gameTime;
    }
    return false;
}

bool KitAutopilot::Swing(engine::Runtime& rt, Tarrow::Health& target) {
    if (!Standing(target)) return m_lastShot >= m_stepStarted;
    const engine::SceneObject* player = rt.FindObjectWithTag("Player");
    if (!player) return false;
    engine::Vec3 d = target.GetTransform().Position() - player->GetTransform().Position();
    d.y = 0;
    // Distance is taken along the ground, so a difference in height does not keep the pilot
    // walking.
    if (glm::length(d) > 1.2f) {
        WalkTo(rt, target.GetTransform().Position(), 1.2f);
        // Set after WalkTo, which writes a goal text of its own.
        m_goal = "walk up to a target";
        return false;
    }
    m_goal = "swing at a target";
    // WalkTo is no longer called within reach, so the walking key has to be lifted here.
    Key("w", false);
    LookAt(AimPoint(target, kTargetAim));
    const Tarrow::WeaponBase* weapon = Tarrow::WeaponsManager::m_Weapon();
    if (Aimed(target.GetTransform()) && weapon && weapon->weaponReady() && WeaponIdle() &&
        m_gameTime - m_lastShot > 0.3) {
        Click(0);
        m_lastShot = m_gameTime;
    }
    return false;
}

// Walks to the given spot, looks at the item and presses until it disappears. An item that is
// hidden before the first press is waited for, while one that does not exist ends the step at
// once.
bool KitAutopilot::PickUp(engine::Runtime& rt, const Step& step) {
    const engine::SceneObject* item = rt.FindObject(step.what);
    // Taken (its respawner hides it), or not in this level.
    if (!item || !item->ActiveInHierarchy()) return m_actedAt >= 0 || !item;
    // Walking stops for good once a press was made, so the retries happen from where the pilot
    // stands.
    if (m_actedAt < 0 && !WalkTo(rt, {step.x, 0, step.z}, 0.5f)) {
        m_goal = "walk to a pick-up";
        return false;
    }
    m_goal = "pick up";
    const engine::Transform* camera = Camera();
    const engine::Vec3 at = item->GetTransform().Position() + engine::Vec3(0, 0.2f, 0);
    LookAt(at);
    // Presses once the view is within 3 degrees, and again every half second while the item is
    // still there.
    if (camera && OffAim(*camera, at) < 3 && (m_actedAt < 0 || m_gameTime - m_actedAt > 0.5)) {
        TapKey("e");
        m_actedAt = m_gameTime;
    }
    return false;
}

// Heads straight for the goal with no way round obstacles, so the plan has to supply the corners.
// Returns true, with the key lifted, once inside the radius.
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
    // Walks only when facing within 20 degrees of the goal and turns on the spot otherwise. From
    // 90 degrees off, the ninth turn of 8 leaves 18 and the walk begins.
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
    // Means higher than 3.9 and further north than 6.0. Height alone would already hold at the top
    // of the ladder, before the player has stepped onto the deck.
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
        // Uses the quiet time to top up a magazine that is not full.
        if (firearm && firearm->currentSlot().currentAmmo < firearm->maxAmmo && WeaponIdle()) TapKey("r");
        return;
    }
    // Shot by shot: a burst at a close target mostly hits the dummy after it fell.
    Step step;
    step.fire = Fire::Click;
    m_stepAimHeight = kTargetAim;
    // The result is ignored because the target is chosen anew each frame, so a fallen one simply
    // gives way to the next.
    Kill(rt, step, *target);
}

// Casts a ray from the eye and, when the weapon has a muzzle, a second one from there; each must
// end on the target. Without a camera the answer is no.
bool KitAutopilot::InSight(engine::Runtime& rt, const Tarrow::Character& target) const {
    const engine::Transform* camera = Camera();
    const Tarrow::PlayerCamera* aim = Tarrow::PlayerCamera::instance();
    if (!camera || !aim) return false;
    const engine::Vec3 to = AimPoint(target, kTargetAim);
    auto clear = [&](engine::Vec3 from) {
        const float distance = glm::distance(from, to);
        // Too close to form a direction, since dividing by the distance would blow up.
        if (distance < 1e-3f) return true;
        engine::RayHit hit;
        // The ray reaches one unit past the aim point, so a surface slightly behind that point is
        // still hit.
        const bool found = rt.GetService<engine::PhysicsWorld>().RayCast(
            from, (to - from) / distance, hit, distance + 1, aim->hitMask.bits, engine::TriggerQuery::Ignore);
        return found && hit.transform && hit.transform->IsChildOf(target.GetTransform());
    };
    // The shots leave from the muzzle, below the eye: a rail the eye looks over may stop them.
    const Tarrow::WeaponBase* weapon = Tarrow::WeaponsManager::m_Weapon();
    const engine::Transform* muzzle = weapon ? weapon->projectileOuter.Get() : nullptr;
    return clear(camera->Position()) && (!muzzle || clear(muzzle->Position()));
}

// Returns the closest standing target at or beyond minDistance that can be hit, or null when there
// is none. Zero sets no lower limit.
Tarrow::Character* KitAutopilot::NearestInSight(engine::Runtime& rt, float minDistance) {
    const engine::Transform* camera = Camera();
    if (!camera) return nullptr;
    Tarrow::Character* best = nullptr;
    float bestDistance = 1e9f;
    for (const auto& ref : m_targets) {
        Tarrow::Character* c = ref.Get();
        if (!c || !Standing(*c)) continue;
        const float d = glm::distance(camera->Position(), AimPoint(*c, kTargetAim));
        // The cheap distance tests come first, so rays are cast only for a target that would beat
        // the best one so far.
        if (d < minDistance || d >= bestDistance || !InSight(rt, *c)) continue;
        best = c;
        bestDistance = d;
    }
    return best;
}

}  // namespace app
