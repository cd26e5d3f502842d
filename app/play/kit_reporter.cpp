/*
 * Turns the running level's state into events by comparing what it reads on each Watch call with
 * what it remembered from the call before. Watch refreshes the player's health first, rebuilds the
 * watch lists when the scene load count has changed, then looks for changes in bodies, pick-ups
 * and the weapon, and last decides a win or a loss. The watchers share one summary, which Line
 * prints from, so totals are updated before the line that reports them. Over, ExitStatus and
 * PrintSummary only read the outcome that Watch has settled.
 */
#include "app/play/kit_reporter.h"

#include "app/play/reporter.h"  // SpokenName
#include "kit/health/character.h"
#include "kit/health/player_character.h"
#include "kit/weapons/ammo_backpack.h"
#include "kit/weapons/firearms.h"
#include "kit/weapons/pickup.h"
#include "kit/weapons/weapons_manager.h"
#include "kit/weaponview/first_person_weapon_sway.h"

namespace app {
namespace {

// Room for more bodies and pick-ups than the level holds, so that watching never grows the lists.
constexpr size_t kBodiesReserved = 64, kPickupsReserved = 64;

// An object already scheduled for destruction counts as gone, so its disappearance is noticed
// without waiting for the removal itself.
bool Shown(const engine::Component& c) {
    return c.GetObject().ActiveInHierarchy() && !c.GetObject().IsDestroyScheduled();
}

// The slot is zero-based; a negative or too large one, or a missing manager, gives "no weapon",
// while a slot without a weapon is named by its number.
std::string WeaponName(int slot) {
    const Tarrow::WeaponsManager* manager = Tarrow::WeaponsManager::instance();
    if (!manager || slot < 0 || static_cast<size_t>(slot) >= manager->weapons.size()) return "no weapon";
    const Tarrow::WeaponBase* weapon = manager->weapons[static_cast<size_t>(slot)].weapon.Get();
    return weapon ? SpokenName(weapon->GetObject().Name()) : "slot " + std::to_string(slot);
}

// NewScene stores this text while the pick-up still exists, because the object may be gone by the
// time its collection is reported.
std::string PickupName(const Tarrow::Pickup& p) {
    switch (p.pickupType) {
        case Tarrow::EPickupType::Health:
            return "health (" + std::to_string(p.amount) + " points)";
        case Tarrow::EPickupType::Ammo:
            return "ammunition " + std::to_string(p.ammoIndex) + " (" + std::to_string(p.amount) + " rounds)";
        default:
            return WeaponName(p.weaponIndex);
    }
}

const char* FiringModeName(Tarrow::EFiringMode mode) {
    switch (mode) {
        case Tarrow::EFiringMode::Automatic:
            return "automatic";
        case Tarrow::EFiringMode::Single:
            return "single";
        case Tarrow::EFiringMode::Double:
            return "double";
        case Tarrow::EFiringMode::Triple:
            return "triple";
    }
    // Reached only by a value outside the cases above; without a default label a compiler can warn
    // when a new mode is left out.
    return "?";
}

}  // namespace

std::string KitRoundsLeft() {
    const Tarrow::WeaponsManager* manager = Tarrow::WeaponsManager::instance();
    if (!manager) return "no weapons";
    std::string out;
    for (size_t i = 0; i < manager->weapons.size(); ++i) {
        const Tarrow::WeaponSlot& slot = manager->weapons[i];
        const Tarrow::WeaponBase* weapon = slot.weapon.Get();
        if (!weapon) continue;
        if (!out.empty()) out += ", ";
        out += SpokenName(weapon->GetObject().Name());
        if (!slot.available) out += " (not carried)";
        const auto* firearm = dynamic_cast<const Tarrow::Firearms*>(weapon);  // once, at the end of the play
        if (!firearm) continue;
        // Each ammunition slot adds loaded/backpack: two slots holding 30 and 8 with 90 and 16 in
        // reserve give " 30/90 8/16".
        for (const Tarrow::ProjectileSlot& p : firearm->projectiles)
            out += " " + std::to_string(p.currentAmmo) + "/" +
                   std::to_string(Tarrow::AmmoBackpack::GetCurrentAmmo(p.ammoIndex));
    }
    return out;
}

KitReporter::KitReporter(std::FILE* events, std::FILE* summary, int killGoal)
    : m_out(events), m_summaryOut(summary), m_killGoal(killGoal) {
    m_bodies.reserve(kBodiesReserved);
    m_pickups.reserve(kPickupsReserved);
}

void KitReporter::Line(const engine::Runtime& rt, std::string_view what) {
    if (!m_out) return;
    // The text is a string_view, which need not end in a null, so its length is passed as the
    // precision. Shorter texts are padded to 44 columns; longer ones are printed whole and push
    // the totals right.
    std::fprintf(m_out, "[%7.2fs] %-44.*s kills %3d  health %3d\n", rt.GetTime().gameTime,
                 static_cast<int>(what.size()), what.data(), m_summary.kills, m_summary.health);
}

// Clearing both lists keeps objects of the previous load from being counted as kills or pick-ups
// when they vanish with it. The summary is left alone, so totals carry on across a restart.
void KitReporter::NewScene(engine::Runtime& rt) {
    m_loads = rt.Scenes().LoadCount();
    m_bodies.clear();
    m_pickups.clear();
    for (const auto& o : rt.Objects()) {
        // The player also has a Health and is left out here, so that the player's death never
        // counts as a kill.
        if (auto* h = o->GetComponent<Tarrow::Health>(); h && !dynamic_cast<Tarrow::PlayerCharacter*>(h))
            m_bodies.push_back({h, SpokenName(o->Name()), dynamic_cast<Tarrow::Character*>(h) != nullptr,
                                h->isAlive(), Shown(*h)});
        if (auto* p = o->GetComponent<Tarrow::Pickup>()) m_pickups.push_back({p, PickupName(*p), Shown(*p)});
    }
    // Makes WatchWeapon take the new level's first weapon as its starting point without printing a
    // change.
    m_weaponSeen = false;
    Line(rt, "in the kit's level \"" + rt.Scenes().CurrentName() + "\"");
}

void KitReporter::WatchBodies(const engine::Runtime& rt) {
    for (Watched& w : m_bodies) {
        const Tarrow::Health* h = w.health.Get();
        const bool alive = h && h->isAlive(), shown = h && Shown(*h);
        // Only the change from alive to dead counts, so a body lying dead adds nothing, but a
        // target that gets up and falls again counts twice. A health that no longer exists reads
        // as dead.
        if (w.alive && !alive) {
            if (w.target) ++m_summary.kills;
            if (m_out) Line(rt, (w.target ? "target killed: " : "burst: ") + w.name);
        } else if (w.target && !w.shown && shown && alive && m_out) {
            Line(rt, "target back up: " + w.name);
        }
        w.alive = alive;
        w.shown = shown;
    }
}

void KitReporter::WatchPickups(const engine::Runtime& rt) {
    for (WatchedPickup& w : m_pickups) {
        const Tarrow::Pickup* p = w.pickup.Get();
        const bool shown = p && Shown(*p);
        if (w.shown && !shown) {
            ++m_summary.pickUps;
            Line(rt, "picked up: " + w.what);
        }
        w.shown = shown;
    }
}

void KitReporter::WatchWeapon(const engine::Runtime& rt) {
    // The weapon comes into the hand once the one before is put away: the slot index changes first.
    Tarrow::WeaponBase* current = Tarrow::WeaponsManager::m_Weapon();
    const int weapon = Tarrow::WeaponsManager::weaponIndex();
    if (!m_weaponSeen || m_weapon.Get() != current) {
        if (m_weaponSeen && m_out) Line(rt, "weapon in hand: " + WeaponName(weapon));
        m_weaponSeen = true;
        m_weapon = current;
        // -1 means not yet known: the first mode and ammunition type seen on this weapon are
        // stored silently, and only later changes are printed.
        m_firingMode = m_ammoIndex = -1;
        m_reloading = false;
    }
    if (!current) return;
    const int mode = static_cast<int>(current->firingMode());
    if (mode != m_firingMode) {
        if (m_firingMode >= 0) Line(rt, std::string("fire mode: ") + FiringModeName(current->firingMode()));
        m_firingMode = mode;
    }
    if (const Tarrow::Firearms* firearm = Tarrow::WeaponsManager::m_Firearm()) {
        const int ammo = firearm->currentSlot().ammoIndex;
        if (ammo != m_ammoIndex) {
            if (m_ammoIndex >= 0) Line(rt, "ammunition: type " + std::to_string(ammo));
            m_ammoIndex = ammo;
        }
        if (firearm->isReloading() != m_reloading) {
            m_reloading = firearm->isReloading();
            if (m_out)
                Line(rt, m_reloading ? "reloading the " + WeaponName(weapon)
                                     : "reloaded: " + std::to_string(firearm->currentSlot().currentAmmo) +
                                           " in the magazine");
        }
    }
    const bool zoomed = Tarrow::FirstPersonWeaponSway::ironsightZoomed();
    if (zoomed != m_zoomed) {
        m_zoomed = zoomed;
        Line(rt, zoomed ? "zoomed in: aiming down the sights" : "zoomed out");
    }
}

void KitReporter::WatchPlayer(const engine::Runtime& rt) {
    const Tarrow::PlayerCharacter* player = Tarrow::PlayerCharacter::Instance();
    m_summary.health = player ? player->CurrentHealth() : 0;
    // The first reading becomes the baseline and prints nothing.
    if (m_reportedHealth < 0) m_reportedHealth = m_summary.health;
    // Regeneration creeps back a couple of points at a time: report drops, and rises of 10 or more.
    if (m_summary.health < m_reportedHealth || m_summary.health >= m_reportedHealth + 10) {
        const bool hurt = m_summary.health < m_reportedHealth;
        m_reportedHealth = m_summary.health;
        Line(rt, hurt ? (m_summary.health > 0 ? "hurt" : "died: the player is dead") : "healed");
    }
    if (player && !player->isAlive()) m_summary.lost = true;
}

void KitReporter::Watch(engine::Runtime& rt) {
    KitPlaySummary& s = m_summary;
    s.gameTime = rt.GetTime().gameTime;
    s.frames = rt.GetTime().frameCount;
    const bool wasOver = s.won || s.lost;
    WatchPlayer(rt);
    // Must come before the body and pick-up watchers, which would otherwise compare against the
    // old level's lists.
    if (rt.Scenes().LoadCount() != m_loads) NewScene(rt);
    WatchBodies(rt);
    WatchPickups(rt);
    WatchWeapon(rt);
    // WatchPlayer has already run, so a death seen in the same call as the deciding kill is a
    // loss. The test is >= because several kills can land in one call, say from 11 to 13.
    if (!s.lost && s.kills >= m_killGoal) s.won = true;
    if (!wasOver && (s.won || s.lost)) {
        // Set once, on the call that decides the play. Unscaled time lets the second after a death
        // pass even if game time is slowed.
        m_endedAt = rt.GetTime().unscaledTime;
        if (s.won) Line(rt, "won: " + std::to_string(s.kills) + " targets killed");
    }
}

bool KitReporter::Over(const engine::Runtime& rt) const {
    // A win ends the play at once; a death is watched a second longer, for its death steps.
    return m_summary.won || (m_endedAt >= 0 && rt.GetTime().unscaledTime - m_endedAt >= 1.0);
}

int KitReporter::ExitStatus() const {
    return m_summary.won ? kExitWon : (m_summary.lost ? kExitLost : kExitUnfinished);
}

void KitReporter::PrintSummary(double wallSeconds) const {
    if (!m_summaryOut) return;
    const KitPlaySummary& s = m_summary;
    std::fprintf(m_summaryOut,
                 "summary: %s after %.1f s of game time (%llu frames, %.2f s of wall time): %d kills, "
                 "health %d, %d pick-up(s), rounds left: %s\n",
                 s.won ? "won" : (s.lost ? "lost" : "not finished"), s.gameTime,
                 static_cast<unsigned long long>(s.frames), wallSeconds, s.kills, s.health, s.pickUps,
                 KitRoundsLeft().c_str());
}

}  // namespace app
