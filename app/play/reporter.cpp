#include "app/play/reporter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/format.h"
#include "engine/services/advert.h"
#include "engine/ui/image.h"
#include "game/gun/target_damage.h"

namespace app {
namespace {

uint64_t Key(engine::ObjectId id) {
    return (uint64_t{id.index} << 32) | id.generation;
}

bool PanelShown(const engine::Runtime& rt, std::string_view name) {
    const engine::SceneObject* o = rt.FindObject(name);
    return o && o->ActiveInHierarchy();
}

// Room for more zombies than the level ever holds, so that watching never grows the lists.
constexpr size_t kTargetsReserved = 256;

}  // namespace

bool IsZombie(const engine::SceneObject& o) {
    return o.HasTag("Enemy") || o.HasTag("Master_Enemy");
}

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

Reporter::Reporter(std::FILE* events, std::FILE* summary) : m_out(events), m_summaryOut(summary) {
    m_targets.reserve(kTargetsReserved);
    m_targetsNow.reserve(kTargetsReserved);
}

void Reporter::Line(const engine::Runtime& rt, std::string_view what) {
    if (!m_out) return;
    std::fprintf(m_out, "[%7.2fs] %-28.*s kills %3d  zombies %3d  health %s\n", rt.GetTime().gameTime,
                 static_cast<int>(what.size()), what.data(), m_summary.kills, m_summary.zombiesAlive,
                 engine::FormatFloat(m_summary.health).c_str());
}

int Reporter::CountKills(const engine::Runtime& rt) {
    m_targetsNow.clear();
    for (const auto& o : rt.Objects())
        if (IsZombie(*o) && o->GetComponent<TargetDamage>()) m_targetsNow.push_back(Key(o->Id()));
    std::sort(m_targetsNow.begin(), m_targetsNow.end());
    int killed = 0;
    auto now = m_targetsNow.begin();
    for (uint64_t k : m_targets) {
        now = std::lower_bound(now, m_targetsNow.end(), k);
        killed += now == m_targetsNow.end() || *now != k;
    }
    m_targets.swap(m_targetsNow);
    return killed;
}

void Reporter::Watch(engine::Runtime& rt) {
    PlaySummary& s = m_summary;
    s.gameTime = rt.GetTime().gameTime;
    s.frames = rt.GetTime().frameCount;
    if (rt.Scenes().CurrentIndex() != m_scene) {
        m_scene = rt.Scenes().CurrentIndex();
        m_targets.clear();
        if (m_out) Line(rt, "scene " + std::to_string(m_scene) + " \"" + rt.Scenes().CurrentName() + "\"");
    }
    const int killed = CountKills(rt);
    s.zombiesAlive = CountZombies(rt);
    s.health = HealthFill(rt);
    for (int i = 0; i < killed; ++i) {
        ++s.kills;
        Line(rt, "zombie killed");
    }
    if (std::abs(s.health - m_reportedHealth) >= 0.1f || (s.health == 0 && m_reportedHealth != 0)) {
        m_reportedHealth = s.health;
        Line(rt, "health bar");
    }
    if (!s.won && PanelShown(rt, "WinPanel")) {
        s.won = true;
        Line(rt, "won: the win panel is shown");
    }
    if (!s.lost && PanelShown(rt, "GameOverPanel")) {
        s.lost = true;
        Line(rt, "lost: the game-over panel is shown");
    }
    if (auto* ads = rt.FindService<engine::AdvertService>(); ads && ads->ShowCount() != s.adverts) {
        s.adverts = ads->ShowCount();
        Line(rt, "full-screen advert shown");
    }
}

void Reporter::PrintSummary(double wallSeconds) const {
    if (!m_summaryOut) return;
    const PlaySummary& s = m_summary;
    std::fprintf(
        m_summaryOut,
        "summary: %s after %.1f s of game time (%llu frames, %.2f s of wall time): %d kills, %d zombies "
        "alive, health %s, %d advert(s)\n",
        s.won ? "won" : (s.lost ? "lost" : "not finished"), s.gameTime,
        static_cast<unsigned long long>(s.frames), wallSeconds, s.kills, s.zombiesAlive,
        engine::FormatFloat(s.health).c_str(), s.adverts);
}

}  // namespace app
