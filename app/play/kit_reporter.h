// KitReporter: watches the kit's first-person level for what a player would
// notice and prints one line for each, with the game time, kills and the
// player's health: a target killed and back on its feet, a barrel burst, a
// pick-up collected, the weapon in hand, its fire mode and ammunition
// changed, a reload, zooming in and out, hurt, the player's death. The play
// is won at a number of kills, lost a second after the player's death; the
// summary gives frames, game time, kills, health and the rounds left per
// weapon (loaded / in the backpack, for each of its ammunition types).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/play/play_roles.h"
#include "engine/core/ref.h"

namespace Tarrow {
class Health;
class Pickup;
class WeaponBase;
}  // namespace Tarrow

namespace app {

struct KitPlaySummary {
    int kills = 0;
    int health = 0;  // the player's points
    int pickUps = 0;
    bool won = false;
    bool lost = false;
    double gameTime = 0;
    uint64_t frames = 0;
};

// The kills that win the kit level's play.
inline constexpr int kKitKillGoal = 12;

class KitReporter final : public PlayWatcher {
public:
    explicit KitReporter(std::FILE* events, std::FILE* summary = stdout, int killGoal = kKitKillGoal);
    void Watch(engine::Runtime& rt) override;
    bool Over(const engine::Runtime& rt) const override;
    int ExitStatus() const override;
    void PrintSummary(double wallSeconds) const override;
    const KitPlaySummary& Summary() const { return m_summary; }

private:
    // Something with hit points in the level: a target (a Character) or a barrel.
    struct Watched {
        engine::Ref<Tarrow::Health> health;
        std::string name;  // as the lines name it
        bool target = false;
        bool alive = true;
        bool shown = true;
    };
    struct WatchedPickup {
        engine::Ref<Tarrow::Pickup> pickup;
        std::string what;  // as the line names it
        bool shown = true;
    };
    void Line(const engine::Runtime& rt, std::string_view what);
    void NewScene(engine::Runtime& rt);
    void WatchBodies(const engine::Runtime& rt);
    void WatchPickups(const engine::Runtime& rt);
    void WatchWeapon(const engine::Runtime& rt);
    void WatchPlayer(const engine::Runtime& rt);

    std::FILE* m_out;
    std::FILE* m_summaryOut;
    int m_killGoal;
    KitPlaySummary m_summary;
    int m_loads = -1;
    std::vector<Watched> m_bodies;
    std::vector<WatchedPickup> m_pickups;
    engine::Ref<Tarrow::WeaponBase> m_weapon;  // the weapon in hand
    bool m_weaponSeen = false;
    int m_firingMode = -1;
    int m_ammoIndex = -1;
    bool m_reloading = false;
    bool m_zoomed = false;
    int m_reportedHealth = -1;
    double m_endedAt = -1;  // application time of the win or the loss
};

// The rounds left per weapon of the running level's weapons manager, as the summary gives them.
std::string KitRoundsLeft();

}  // namespace app
