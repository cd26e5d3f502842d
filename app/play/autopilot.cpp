#include "app/play/autopilot.h"

#include <algorithm>
#include <cmath>

#include "app/play/on_screen.h"
#include "app/play/reporter.h"
#include "engine/math/rotation.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/ui_rect.h"
#include "game/gun/shooting_script.h"
#include "game/gun/target_damage.h"
#include "game/objective/gun_rotate.h"  // the bomb pick-up

namespace app {
namespace {

constexpr int kStickFinger = 0, kFieldFinger = 1, kTapFinger = 2;

// More events and zombies than a frame ever has, so that feeding never grows the lists.
constexpr size_t kEventsReserved = 16, kCandidatesReserved = 256;

engine::Vec3 Flat(engine::Vec3 v) {
    return {v.x, 0, v.z};
}

// Signed yaw in degrees from `forward` to the direction of `to` (positive turns right).
float YawTo(engine::Vec3 forward, engine::Vec3 from, engine::Vec3 to) {
    const engine::Vec3 a = Flat(forward), b = Flat(to - from);
    if (glm::length(a) < 1e-4f || glm::length(b) < 1e-4f) return 0;
    return engine::math::SignedAngle(a, b, engine::kUp);
}

}  // namespace

Autopilot::Autopilot() {
    m_fed.reserve(kEventsReserved);
    m_candidates.reserve(kCandidatesReserved);
}

void Autopilot::Emit(ScriptEvent e) {
    e.time = m_now;
    ApplyScriptEvent(*m_input, e);
    m_fed.push_back(e);
}

void Autopilot::Tap(engine::Runtime& rt, std::string_view control) {
    if (m_tapDown || m_now - m_lastTap < 0.1) return;
    // A control drawn over (a smaller screen crowds them) is pressed where it shows.
    const std::optional<engine::Vec2> at = ReachablePoint(rt, control);
    if (!at) return;
    ScriptEvent e;
    e.verb = ScriptEvent::Verb::TouchDown;
    e.id = kTapFinger;
    e.to = *at;
    Emit(e);
    m_tapDown = true;
    m_lastTap = m_now;
}

void Autopilot::Turn(float degrees) {
    // One pixel of drag is one degree of turn; a finger moves a limited way per frame.
    const float dx = std::clamp(degrees, -12.0f, 12.0f);
    if (std::abs(dx) < 0.05f) return;
    m_fieldFinger.x += dx;
    ScriptEvent e;
    e.verb = ScriptEvent::Verb::TouchMove;
    e.id = kFieldFinger;
    e.to = m_fieldFinger;
    Emit(e);
}

void Autopilot::Walk(float amount) {
    ScriptEvent e;
    e.verb = ScriptEvent::Verb::TouchMove;
    e.id = kStickFinger;
    // The stick's lower half walks forward (the game reads the stick negated).
    e.to = m_stickCentre - engine::Vec2(0, m_stickHalf.y * std::clamp(amount, 0.0f, 1.0f));
    Emit(e);
}

const std::vector<ScriptEvent>& Autopilot::Feed(engine::Runtime& rt, engine::Input& input) {
    m_input = &input;
    m_now = rt.GetTime().unscaledTime;
    m_fed.clear();
    if (m_tapDown) {
        ScriptEvent up;
        up.verb = ScriptEvent::Verb::TouchUp;
        up.id = kTapFinger;
        Emit(up);
        m_tapDown = false;
    }
    if (rt.Scenes().CurrentIndex() != m_scene) {
        m_scene = rt.Scenes().CurrentIndex();
        m_sceneFrames = 0;
        m_fingersDown = false;  // a new scene: the old fingers were lifted with it
    }
    ++m_sceneFrames;
    // Let a fresh scene lay out its controls before touching them.
    if (m_sceneFrames > 2) {
        if (ActiveControl(rt, "PlayButton"))
            Menu(rt);
        else if (rt.FindObjectWithTag("Player"))
            Level(rt);
    }
    return m_fed;
}

void Autopilot::Menu(engine::Runtime& rt) {
    m_goal = "press Play";
    Tap(rt, "PlayButton");
}

void Autopilot::Level(engine::Runtime& rt) {
    engine::UiRect* stick = ActiveControl(rt, "Joystick");
    engine::UiRect* field = ActiveControl(rt, "TouchField");
    engine::SceneObject* player = rt.FindObjectWithTag("Player");
    auto* shooter = rt.FindComponent<Shooting_Script>();
    if (!stick || !field || !player || !shooter || !shooter->gun) return;

    // Put the two steering fingers down, the joystick's first, in separate frames.
    if (!m_fingersDown) {
        const engine::ScreenRect s = stick->Rect();
        m_stickCentre = s.Center();
        m_stickHalf = s.size * 0.5f;
        ScriptEvent e;
        e.verb = ScriptEvent::Verb::TouchDown;
        if (!m_input->FindTouch(kStickFinger)) {
            const std::optional<engine::Vec2> free = ReachablePoint(rt, "Joystick", m_stickCentre);
            if (!free) return;
            e.id = kStickFinger;
            e.to = *free;
            Emit(e);
            return;
        }
        // On a small screen buttons cover the field's centre: a finger there would press them.
        const std::optional<engine::Vec2> free = ReachablePoint(rt, "TouchField");
        if (!free) return;
        m_fieldFinger = *free;
        e.id = kFieldFinger;
        e.to = m_fieldFinger;
        Emit(e);
        m_fingersDown = true;
        return;
    }

    const engine::Transform& gun = shooter->gun->GetTransform();
    const engine::Vec3 at = player->GetTransform().Position();
    auto* bombPickup = rt.FindComponent<GunRotate>();
    const bool haveBomb = bombPickup && bombPickup->bomb;

    // The bomb button shows near the machine: with the bomb in hand, press it.
    if (haveBomb) {
        if (ActiveControl(rt, "BombButton")) {
            m_goal = "press the bomb button";
            Walk(0);
            if (m_now - m_lastTap > 1.0) Tap(rt, "BombButton");
            return;
        }
    }

    if (const TargetDamage* threat = Threat(rt, gun, at)) {
        m_goal = "shoot a zombie";
        const float yaw = YawTo(gun.Forward(), gun.Position(), threat->GetTransform().Position());
        Turn(yaw);
        Walk(0);
        if (std::abs(yaw) < 3 && m_now - m_lastShot > 0.3) {
            Tap(rt, "FireButton");
            m_lastShot = m_now;
        }
        return;
    }

    // Otherwise walk: to the bomb first, then to the machine.
    engine::Vec3 goal;
    if (!haveBomb && bombPickup) {
        m_goal = "fetch the bomb";
        goal = bombPickup->GetTransform().Position();
    } else if (engine::SceneObject* machine = rt.FindObject("SpawnMachine");
               machine && machine->ActiveInHierarchy()) {
        m_goal = "walk to the machine";
        goal = machine->GetTransform().Position();
    } else {
        m_goal = "wait";
        Walk(0);
        return;
    }
    const float yaw = YawTo(player->GetTransform().Forward(), at, goal);
    Turn(yaw);
    Walk(std::abs(yaw) < 25 ? 1.0f : 0.0f);
}

const TargetDamage* Autopilot::Threat(engine::Runtime& rt, const engine::Transform& gun, engine::Vec3 at) {
    // Between frames no destroyed object is left in the runtime: the active ones are all alive.
    m_candidates.clear();
    for (const auto& o : rt.Objects())
        if (o->ActiveInHierarchy() && IsZombie(*o) && !o->IsDestroyScheduled())
            o->GetComponents(m_candidates);
    const TargetDamage* threat = nullptr;
    float threatDistance = 14;
    for (const TargetDamage* td : m_candidates) {
        if (td->health <= 0) continue;
        const engine::Vec3 z = td->GetTransform().Position();
        const float d = glm::distance(Flat(z), Flat(at));
        const float yaw = std::abs(YawTo(gun.Forward(), gun.Position(), z));
        if (d < threatDistance && (d < 7 || yaw < 45)) {
            threat = td;
            threatDistance = d;
        }
    }
    return threat;
}

}  // namespace app
