// Reporter: watches a running game for notable events and prints one line
// for each, with the game time, kills, zombies alive and the health bar's
// fill: a scene load, a kill, the game-over panel, the win panel, an advert.
// It reads the game by the names the scenes give their objects.
#pragma once

#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/core/runtime.h"

namespace app {

struct PlaySummary {
    int kills = 0;
    int zombiesAlive = 0;
    float health = 1;
    bool won = false;
    bool lost = false;
    int adverts = 0;
    double gameTime = 0;
    uint64_t frames = 0;
};

class Reporter {
public:
    // Event lines go to `events` (may be null), the summary to `summary`.
    explicit Reporter(std::FILE* events, std::FILE* summary = stdout);
    // Looks at the runtime after a frame and reports what changed.
    void Watch(engine::Runtime& rt);
    const PlaySummary& Summary() const { return m_summary; }
    void PrintSummary(double wallSeconds) const;

private:
    void Line(const engine::Runtime& rt, std::string_view what);
    // Shootable targets seen before and gone now.
    int CountKills(const engine::Runtime& rt);
    std::FILE* m_out;
    std::FILE* m_summaryOut;
    PlaySummary m_summary;
    int m_scene = -1;
    // Ids of the shootable targets seen alive, sorted; refilled every frame
    // through the second list, so that watching allocates nothing.
    std::vector<uint64_t> m_targets, m_targetsNow;
    float m_reportedHealth = 1;
};

// Zombies are the objects tagged "Enemy" or "Master_Enemy".
bool IsZombie(const engine::SceneObject& o);
// Zombies alive: zombies that carry a target.
int CountZombies(const engine::Runtime& rt);
// The player's health bar fill (the image named "HealthBar"), or 1 without one.
float HealthFill(const engine::Runtime& rt);

}  // namespace app
