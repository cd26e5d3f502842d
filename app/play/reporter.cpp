/*
 * Turns the state of the runtime after a frame into event lines and running totals by comparing it
 * with what earlier frames left in the members. Watch refreshes the summary first, drops the
 * per-scene memory when the load count has changed, then runs the kill, health, pick-up and panel
 * checks, which print through Line with the totals of that moment. ExitStatus and PrintSummary
 * report what Watch has stored, so they come after it.
 */
#include "app/play/reporter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/services/advert.h"
#include "engine/ui/image.h"
#include "game/gun/target_damage.h"
#include "game/inventory/slots.h"
#include "game/objective/gun_rotate.h"  // the bomb pick-up

namespace app {
namespace {

// Index in the high half, generation in the low one: an object that shares an index with an
// earlier one but has another generation gets a different key and counts as new.
uint64_t Key(engine::ObjectId id) {
    return (uint64_t{id.index} << 32) | id.generation;
}

bool Shown(const engine::Runtime& rt, std::string_view name) {
    const engine::SceneObject* o = rt.FindObject(name);
    return o && o->ActiveInHierarchy();
}

int Percent(float fill) {
    return static_cast<int>(std::lround(fill * 100.0f));
}

// Room for more zombies and items than the level ever holds, so that watching never grows the lists.
constexpr size_t kTargetsReserved = 256, kItemsReserved = 64;

}  // namespace

bool IsZombie(const engine::SceneObject& o) {
    return o.HasTag("Enemy") || o.HasTag("Master_Enemy");
}

// Leaves out objects scheduled for destruction and inactive ones, which CountKills still lists, so
// the number alive can drop before the kill line appears.
int CountZombies(const engine::Runtime& rt) {
    int n = 0;
    for (const auto& o : rt.Objects())
        if (IsZombie(*o) && !o->IsDestroyScheduled() && o->ActiveInHierarchy() &&
            o->GetComponent<TargetDamage>())
            ++n;
    return n;
}

float HealthFill(const engine::Runtime& rt) {
    const engine::SceneObject* bar = rt.FindObject("HealthBar");
    const auto* image = bar ? bar->GetComponent<engine::Image>() : nullptr;
    return image ? image->FillAmount() : 1.0f;
}

std::string SpokenName(std::string_view name) {
    // The world copy of a weapon is named after the weapon.
    constexpr std::string_view kWorld = "_World";
    // The strict comparison keeps an object named just "_World" from being cut to nothing; it is
    // spoken as "world".
    if (name.size() > kWorld.size() && name.ends_with(kWorld)) name.remove_suffix(kWorld.size());
    std::string spoken;
    for (size_t i = 0; i < name.size(); ++i) {
        // The cast matters: std::isupper and std::tolower are undefined for negative values, which
        // a plain char can hold.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // A capital opens a word only after a character that is not a capital, so "AK47Gun"
        // becomes "ak47 gun" and a run of capitals stays together.
        const bool wordStart =
            i > 0 && std::isupper(c) && !std::isupper(static_cast<unsigned char>(name[i - 1]));
        if (c == '_' || c == ' ') {
            if (!spoken.empty() && spoken.back() != ' ') spoken += ' ';
            continue;
        }
        if (wordStart && !spoken.empty() && spoken.back() != ' ') spoken += ' ';
        spoken += static_cast<char>(std::tolower(c));
    }
    return spoken;
}

void PrintExitState(engine::Runtime& rt, std::FILE* out) {
    std::fprintf(out, "scene at exit: %d (%s)\n", rt.Scenes().CurrentIndex(),
                 rt.Scenes().CurrentName().c_str());
    if (const engine::SceneObject* player = rt.FindObjectWithTag("Player")) {
        const engine::Transform& t = player->GetTransform();
        const engine::Vec3 p = t.Position();
        // The angle is rounded before the modulo, so 359.7 prints as 0 and not as 360.
        std::fprintf(out, "player at exit: (%.2f, %.2f, %.2f) facing %.0f degrees\n",
                     static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z),
                     std::fmod(std::round(static_cast<double>(t.EulerAngles().y)), 360.0));
    }
}

Reporter::Reporter(std::FILE* events, std::FILE* summary)
    : m_out(events),
      m_summaryOut(summary),
      m_watched{{{"BombButton", "at the machine: the bomb button shows", nullptr},
                 {"SpawnMachine", nullptr, "the bomb went off: the machine is destroyed"},
                 {"WarningPanel", "warning: find the bomb first", nullptr},
                 {"PausePanel", "paused", "resumed"},
                 {"GameOverPanel", "lost: the game-over panel is shown", nullptr},
                 {"WinPanel", "won: the win panel is shown", nullptr}}} {
    m_targets.reserve(kTargetsReserved);
    m_targetsNow.reserve(kTargetsReserved);
    m_items.reserve(kItemsReserved);
}

void Reporter::Line(const engine::Runtime& rt, std::string_view what) {
    if (!m_out) return;
    std::fprintf(m_out, "[%7.2fs] %-44.*s kills %3d  zombies %3d  health %3d%%\n", rt.GetTime().gameTime,
                 static_cast<int>(what.size()), what.data(), m_summary.kills, m_summary.zombiesAlive,
                 Percent(m_summary.health));
}

// Must run before CountKills: with m_targets emptied, zombies that vanished with the old scene are
// not taken for kills. The totals and m_reportedHealth carry over into the new scene.
void Reporter::NewScene(engine::Runtime& rt) {
    m_loads = rt.Scenes().LoadCount();
    m_targets.clear();
    m_items.clear();
    for (Watched& w : m_watched) w.state = -1;
    if (!m_out) return;
    const int index = rt.Scenes().CurrentIndex();
    Line(rt, index == 0   ? std::string("in the main menu")
             : index == 1 ? std::string("in the level")
                          : "in scene " + std::to_string(index) + " \"" + rt.Scenes().CurrentName() + "\"");
}

// Counts the keys of the last call that are absent now, whatever removed them. With {3, 5, 9}
// before and {3, 9, 12} now, only 5 is missing, so the result is 1, and 12 is remembered for the
// next call.
int Reporter::CountKills(const engine::Runtime& rt) {
    m_targetsNow.clear();
    for (const auto& o : rt.Objects())
        if (IsZombie(*o) && o->GetComponent<TargetDamage>()) m_targetsNow.push_back(Key(o->Id()));
    std::sort(m_targetsNow.begin(), m_targetsNow.end());
    int killed = 0;
    auto now = m_targetsNow.begin();
    for (uint64_t k : m_targets) {
        // Both lists are sorted, so each search can start where the last one stopped.
        now = std::lower_bound(now, m_targetsNow.end(), k);
        killed += now == m_targetsNow.end() || *now != k;
    }
    // Swapping keeps the storage of both lists for the next frame.
    m_targets.swap(m_targetsNow);
    return killed;
}

void Reporter::WatchHealth(const engine::Runtime& rt) {
    PlaySummary& s = m_summary;
    // Compares with the last reported fill, not the last frame's, so slow changes add up: from
    // 1.0, a fill of 0.95 is silent and 0.88 is reported. Reaching exactly 0 is reported even as a
    // small step, such as 0.06 to 0.
    if (std::abs(s.health - m_reportedHealth) < 0.1f && !(s.health == 0 && m_reportedHealth != 0)) return;
    const bool hurt = s.health < m_reportedHealth;
    m_reportedHealth = s.health;
    Line(rt, hurt ? "hurt by zombies" : "healed by an energy sphere");
}

void Reporter::WatchPickUps(const engine::Runtime& rt) {
    PlaySummary& s = m_summary;
    for (const auto& o : rt.Objects()) {
        if (const auto* slot = o->GetComponent<Slots>()) {
            const engine::SceneObject* held = slot->item.Get();
            // An item already listed is skipped, so one that stays in its slot or moves to another
            // is not counted again.
            if (!held || std::find(m_items.begin(), m_items.end(), Key(held->Id())) != m_items.end())
                continue;
            if (m_items.size() < m_items.capacity()) m_items.push_back(Key(held->Id()));
            ++s.items;
            if (m_out) Line(rt, "picked up: " + SpokenName(held->Name()));
        } else if (const auto* bomb = o->GetComponent<GunRotate>(); bomb && bomb->bomb && !s.bomb) {
            // Nothing clears this flag, so the bomb is reported once per play, even if the scene
            // is loaded again.
            s.bomb = true;
            Line(rt, "picked up the bomb: take it to the machine");
        }
    }
}

void Reporter::WatchObjects(const engine::Runtime& rt) {
    for (Watched& w : m_watched) {
        const int8_t shown = Shown(rt, w.object) ? 1 : 0;
        const int8_t before = w.state;
        w.state = shown;
        // The first look in a scene only records the state, so a panel already up when the scene
        // starts is not announced here.
        if (before < 0 || before == shown) continue;
        if (const char* text = shown ? w.shown : w.hidden) Line(rt, text);
    }
}

void Reporter::Watch(engine::Runtime& rt) {
    PlaySummary& s = m_summary;
    s.gameTime = rt.GetTime().gameTime;
    s.frames = rt.GetTime().frameCount;
    s.zombiesAlive = CountZombies(rt);
    s.health = HealthFill(rt);
    if (rt.Scenes().LoadCount() != m_loads) NewScene(rt);
    const int killed = CountKills(rt);
    for (int i = 0; i < killed; ++i) {
        // Raised one at a time so that two deaths in one frame print as, say, kills 4 and then
        // kills 5.
        ++s.kills;
        Line(rt, "zombie killed");
    }
    WatchHealth(rt);
    WatchPickUps(rt);
    WatchObjects(rt);
    // Won and lost stay set once seen, and the end is stamped only on the first of them, so a
    // panel that closes or a second one that opens does not restart the wait in Over.
    const bool wasOver = s.won || s.lost;
    s.won = s.won || Shown(rt, "WinPanel");
    s.lost = s.lost || Shown(rt, "GameOverPanel");
    if (!wasOver && (s.won || s.lost)) m_endedAt = rt.GetTime().unscaledTime;
    if (auto* ads = rt.FindService<engine::AdvertService>(); ads && ads->ShowCount() != s.adverts) {
        s.adverts = ads->ShowCount();
        Line(rt, "full-screen advert shown");
    }
}

bool Reporter::Over(const engine::Runtime& rt) const {
    // m_endedAt is negative until the play ends; an end at 62.4 s makes this true from 63.4 s on.
    return m_endedAt >= 0 && rt.GetTime().unscaledTime - m_endedAt >= 1.0;
}

int Reporter::ExitStatus() const {
    // A win takes precedence if both panels have been seen, as in PrintSummary.
    return m_summary.won ? kExitWon : (m_summary.lost ? kExitLost : kExitUnfinished);
}

void Reporter::PrintSummary(double wallSeconds) const {
    if (!m_summaryOut) return;
    const PlaySummary& s = m_summary;
    std::fprintf(
        m_summaryOut,
        "summary: %s after %.1f s of game time (%llu frames, %.2f s of wall time): %d kills, %d zombies "
        "alive, health %d%%, %d item(s), %s, %d advert(s)\n",
        s.won ? "won" : (s.lost ? "lost" : "not finished"), s.gameTime,
        static_cast<unsigned long long>(s.frames), wallSeconds, s.kills, s.zombiesAlive, Percent(s.health),
        s.items, s.bomb ? "bomb taken" : "no bomb", s.adverts);
}

}  // namespace app
