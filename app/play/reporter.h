// Reporter: watches a running game for what a player would notice and
// prints one line for each, with the game time, kills, zombies alive and the
// health bar's fill: entering the menu or the level, a kill, getting hurt or
// healed, an item or the bomb picked up, the bomb button showing by the
// machine, the machine blown up, pausing, the game-over and win panels, an
// advert. It reads the game by the names the scenes give their objects.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/play/play_roles.h"
#include "engine/core/runtime.h"

namespace app {

struct PlaySummary {
    int kills = 0;
    int zombiesAlive = 0;
    float health = 1;
    int items = 0;  // picked up into the bag
    bool bomb = false;
    bool won = false;
    bool lost = false;
    int adverts = 0;
    double gameTime = 0;
    uint64_t frames = 0;
};

// Exit statuses of a play: won, lost, ended before either (a time or frame
// limit, a quit). 2 is left to a play that could not start.
inline constexpr int kExitWon = 0, kExitLost = 1, kExitUnfinished = 3, kExitSceneLoadFailed = 4;

class Reporter final : public PlayWatcher {
public:
    // Event lines go to `events` (may be null), the summary to `summary`.
    explicit Reporter(std::FILE* events, std::FILE* summary = stdout);
    // Looks at the runtime after a frame and reports what changed.
    void Watch(engine::Runtime& rt) override;
    const PlaySummary& Summary() const { return m_summary; }
    // The game was won or lost a second ago or more (on the application
    // clock, so a paused game ends too): the panel and advert have settled.
    bool Over(const engine::Runtime& rt) const override;
    int ExitStatus() const override;
    void PrintSummary(double wallSeconds) const override;

private:
    // A panel or control whose showing or hiding is worth a line.
    struct Watched {
        const char* object;
        const char* shown;   // null: not reported
        const char* hidden;  // null: not reported
        int8_t state = -1;   // -1 before the first look in a scene
    };
    void Line(const engine::Runtime& rt, std::string_view what);
    void NewScene(engine::Runtime& rt);
    // Shootable targets seen before and gone now.
    int CountKills(const engine::Runtime& rt);
    void WatchHealth(const engine::Runtime& rt);
    void WatchPickUps(const engine::Runtime& rt);
    void WatchObjects(const engine::Runtime& rt);
    std::FILE* m_out;
    std::FILE* m_summaryOut;
    PlaySummary m_summary;
    int m_loads = -1;
    // Ids of the shootable targets seen alive, sorted; refilled every frame
    // through the second list, so that watching allocates nothing.
    std::vector<uint64_t> m_targets, m_targetsNow;
    // Ids of the objects seen in an inventory slot this scene.
    std::vector<uint64_t> m_items;
    float m_reportedHealth = 1;
    double m_endedAt = -1;  // application time of the win or loss
    std::array<Watched, 6> m_watched;
};

// Zombies are the objects tagged "Enemy" or "Master_Enemy".
bool IsZombie(const engine::SceneObject& o);
// Zombies alive: zombies that carry a target.
int CountZombies(const engine::Runtime& rt);
// The player's health bar fill (the image named "HealthBar"), or 1 without one.
float HealthFill(const engine::Runtime& rt);
// An object's name as a player would say it: "Rifle_World" is "rifle",
// "HandGrenade" "hand grenade".
std::string SpokenName(std::string_view objectName);
// "scene at exit: ..." and, in a scene with a player, where it stands.
void PrintExitState(engine::Runtime& rt, std::FILE* out);

}  // namespace app
