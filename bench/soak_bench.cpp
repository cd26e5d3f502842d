// Soak: half an hour of game time in the level (scene 1), started from the
// menu as the headless runner starts it, with the autopilot fighting. Once a
// minute it prints the resident memory (from /proc/self/statm), the live
// scene objects and engine objects (objects and components), zombies alive
// and in contact, and the frame cost: median and 99th percentile of that
// minute's frames, each the autopilot's input, the engine's step and the
// reporter's look, as the headless runner does them. Memory and objects
// should stay flat but for what the game keeps on purpose, the blood decal
// that each hit leaves; the growth from the first minute to the last is
// reported per kill.
//
// The autopilot wins in about half a minute, by the machine at the far end,
// where few zombies come. The level runs on after the win: the win panel
// (which covers the fire button) and the bomb button are put away whenever
// they show, and the player is put once in front of the first zombie group's
// spawn places, where the group keeps making new zombies. Zombies then reach
// the player while the autopilot shoots the others. So that the play does not
// end in a game over, the health bar is filled again whenever it falls below
// a quarter, as an energy pick-up would.
//
//   soak_bench [minutes]     whole minutes of game time in the level (30)
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "frame_stats.h"
#include "game/enemies/follow_player.h"
#include "game/enemies/spawn_master_zombies.h"
#include "piloted_play.h"

namespace {

using bench::PilotedPlay;

constexpr int kLevelScene = 1;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr long kFramesPerMinute = 3600;
constexpr float kRefillBelow = 0.25f;
// Where the player fights after the win: this far in front of the first group's spawn places.
constexpr engine::Vec3 kFightingPlace{0, 0, 8};

double ResidentMiB() {
    unsigned long long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%llu %llu", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Heap in use, which the resident size rounds to pages and hides behind
// memory freed earlier (the menu's) and used again.
double HeapInUseMiB() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);  // small blocks and mapped ones
}

// Decals left by hits: copies of the "BloodDecal" template, which stay roots
// (the template itself sits under the inactive holder of templates).
long CountDecals(const engine::Runtime& rt) {
    long n = 0;
    for (const auto& o : rt.Objects()) n += o->Name() == "BloodDecal" && !o->GetTransform().Parent();
    return n;
}

// Zombies in contact with the player: a zombie stops while it attacks.
int CountAttacking(const engine::Runtime& rt) {
    int n = 0;
    for (const auto& o : rt.Objects()) {
        if (!o->ActiveInHierarchy()) continue;
        if (const auto* f = o->GetComponent<FollowPlayer>()) n += f->speed == 0;
        if (const auto* m = o->GetComponent<SpawnMasterZombies>()) n += m->speed == 0;
    }
    return n;
}

// After the win the win panel covers the screen, fire button and all (and
// shows again for each bomb press made before it), and the autopilot, bomb in
// hand, keeps pressing the bomb button while it shows: both are put away.
void PutAwayTheWin(engine::Runtime& rt) {
    for (const char* name : {"WinPanel", "BombButton"})
        if (engine::SceneObject* o = rt.FindObject(name); o && o->ActiveSelf()) o->SetActive(false);
}

void MovePlayerToTheZombies(engine::Runtime& rt) {
    engine::SceneObject* player = rt.FindObjectWithTag("Player");
    engine::SceneObject* a = rt.FindObject("SpawnA1");
    engine::SceneObject* b = rt.FindObject("SpawnA2");
    if (!player || !a || !b)
        throw std::runtime_error("the level has no player or no spawn places SpawnA1, SpawnA2");
    const engine::Vec3 between = (a->GetTransform().Position() + b->GetTransform().Position()) * 0.5f;
    player->GetTransform().SetPosition(between + kFightingPlace);
}

void RefillTheBar(engine::Runtime& rt, int& refills) {
    if (app::HealthFill(rt) >= kRefillBelow) return;
    if (auto* bar = rt.FindObject("HealthBar")->GetComponent<engine::Image>()) bar->SetFillAmount(1);
    ++refills;
}

struct Sample {
    int minute = 0;
    double residentMiB = 0, heapMiB = 0;
    long objects = 0, engineObjects = 0, decals = 0;
    int kills = 0, zombies = 0, attacking = 0;
    double contactShare = 0;        // of the minute's frames, those with a zombie in contact
    bench::FrameStats frame, step;  // the runner's whole frame; the engine's step in it
};

// One minute of the level's frames, summed up when it is full.
class Minute {
public:
    Minute() {
        m_frameMs.reserve(kFramesPerMinute);
        m_stepMs.reserve(kFramesPerMinute);
    }
    void Add(double frameMs, double stepMs, int attacking) {
        m_frameMs.push_back(frameMs);
        m_stepMs.push_back(stepMs);
        m_contactFrames += attacking > 0;
        m_attacking = attacking;
    }
    bool Full() const { return static_cast<long>(m_frameMs.size()) == kFramesPerMinute; }
    // The sample at the end of the minute; starts the next one.
    Sample Close(const engine::Runtime& rt, const app::PlaySummary& play, int minute) {
        Sample m;
        m.minute = minute;
        m.residentMiB = ResidentMiB();
        m.heapMiB = HeapInUseMiB();
        m.objects = static_cast<long>(rt.Objects().size());
        m.engineObjects = static_cast<long>(engine::Object::LiveCount());
        m.decals = CountDecals(rt);
        m.kills = play.kills;
        m.zombies = app::CountZombies(rt);
        m.attacking = m_attacking;
        m.contactShare = static_cast<double>(m_contactFrames) / static_cast<double>(m_frameMs.size());
        m.frame = bench::Summarise(m_frameMs);
        m.step = bench::Summarise(m_stepMs);
        m_frameMs.clear();
        m_stepMs.clear();
        m_contactFrames = 0;
        return m;
    }

private:
    std::vector<double> m_frameMs, m_stepMs;
    long m_contactFrames = 0;
    int m_attacking = 0;
};

void PrintHeader() {
    std::printf("%89s%-16s%s\n", "", "frame (us)", "step (us)");
    std::printf(
        "minute  rss (MiB)  heap (MiB)  objects  engine ob  decals  kills  zombies     in contact  "
        "median    p99   median    p99\n");
}

void PrintSample(const Sample& m) {
    std::printf("%6d  %9.1f  %10.2f  %7ld  %9ld  %6ld  %5d  %7d  %4d (%5.1f%%)  %6.1f %6.1f   %6.1f %6.1f\n",
                m.minute, m.residentMiB, m.heapMiB, m.objects, m.engineObjects, m.decals, m.kills, m.zombies,
                m.attacking, 100.0 * m.contactShare, m.frame.median * 1000, m.frame.p99 * 1000,
                m.step.median * 1000, m.step.p99 * 1000);
    std::fflush(stdout);
}

// Growth from the first minute to the last, and how much of it the decals explain.
void PrintGrowth(const Sample& first, const Sample& last) {
    const int kills = last.kills - first.kills;
    const long objects = last.objects - first.objects, decals = last.decals - first.decals;
    const long engineObjects = last.engineObjects - first.engineObjects;
    const double resident = last.residentMiB - first.residentMiB, heap = last.heapMiB - first.heapMiB;
    std::printf(
        "growth from minute %d to minute %d: %d kills, %+ld objects (%+ld decals, %+ld others), %+ld engine "
        "objects, %+.2f MiB resident, %+.2f MiB heap\n",
        first.minute, last.minute, kills, objects, decals, objects - decals, engineObjects, resident, heap);
    if (kills > 0)
        std::printf(
            "per kill: %.2f decals, %.2f objects, %.2f engine objects, %.2f KiB resident, %.2f KiB heap\n",
            static_cast<double>(decals) / kills, static_cast<double>(objects) / kills,
            static_cast<double>(engineObjects) / kills, resident * 1024.0 / kills, heap * 1024.0 / kills);
}

int Soak(int argc, char** argv) {
    // The test script's quick run passes --benchmark...: one minute of play suffices.
    const bool smoke = argc > 1 && std::strncmp(argv[1], "--benchmark", 11) == 0;
    const int minutes = smoke ? 1 : (argc > 1 ? std::atoi(argv[1]) : 30);
    if (minutes < 1) {
        std::fprintf(stderr, "usage: soak_bench [whole minutes of game time in the level, at least 1]\n");
        return 2;
    }
    PilotedPlay play;
    if (!play.Start()) return 1;
    engine::Runtime& rt = play.Runtime();
    engine::Input& input = play.Input();
    app::Autopilot& pilot = play.pilot;
    app::Reporter& reporter = play.reporter;

    Minute minute;
    std::vector<Sample> samples;
    long menuFrames = 0;
    int refills = 0;
    bool moved = false;
    const auto wallStart = std::chrono::steady_clock::now();
    std::printf("soak: %d minute(s) of game time in the level, the autopilot fighting\n", minutes);
    PrintHeader();
    while (static_cast<int>(samples.size()) < minutes && !rt.QuitRequested() && menuFrames < 600) {
        const bool inLevel = rt.Scenes().CurrentIndex() == kLevelScene;
        menuFrames += !inLevel;
        const auto t0 = std::chrono::steady_clock::now();
        pilot.Feed(rt, input);
        const auto t1 = std::chrono::steady_clock::now();
        rt.Step(kFrameTime);
        const auto t2 = std::chrono::steady_clock::now();
        reporter.Watch(rt);
        const auto t3 = std::chrono::steady_clock::now();
        // The frame that loads the level is not the level's.
        if (!inLevel || rt.Scenes().CurrentIndex() != kLevelScene) continue;
        minute.Add(std::chrono::duration<double, std::milli>(t3 - t0).count(),
                   std::chrono::duration<double, std::milli>(t2 - t1).count(), CountAttacking(rt));
        if (reporter.Summary().won) {
            if (!moved) MovePlayerToTheZombies(rt);
            moved = true;
            PutAwayTheWin(rt);
        }
        RefillTheBar(rt, refills);
        if (minute.Full()) {
            samples.push_back(minute.Close(rt, reporter.Summary(), static_cast<int>(samples.size()) + 1));
            PrintSample(samples.back());
        }
    }
    if (samples.empty()) {
        std::fprintf(stderr, "the autopilot never played a whole minute of the level\n");
        return 1;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const app::PlaySummary& s = reporter.Summary();
    std::printf(
        "%.1f min of game time in %.1f s of wall time; %s; %d kills; bar refilled %d time(s); %d error "
        "lines\n",
        static_cast<double>(samples.size()), wall, s.won ? "won" : (s.lost ? "lost" : "not finished"),
        s.kills, refills, play.errorLines);
    if (samples.size() > 1) PrintGrowth(samples.front(), samples.back());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Soak(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soak_bench: %s\n", e.what());
        return 1;
    }
}
