// Heap allocations frame by frame in the real level while the autopilot
// plays it, started from the menu as the headless runner starts it. Each
// frame is what the runner does: the autopilot's input, the engine's step,
// the reporter's look. Frames that copy objects (zombies, decals) are told
// apart from frames with the player in contact with zombies (the health bar
// drops) and from the rest. Bullet's own allocations are counted apart.
//
//   level_alloc_bench [seconds] [--list]   seconds of play in the level (120);
//                                          --list also prints each frame that
//                                          allocated, to look into
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "piloted_play.h"

namespace {

// Reads running allocation counters before and after each part of a frame and stores the
// differences. Measure drives the loop and fills two parallel vectors, one of counts and one of
// frame kinds, with an entry for each frame that both begins and ends in the level. Afterwards it
// filters those vectors by kind and hands the resulting columns to PrintRow. What the loop does
// for its own bookkeeping sits outside the counted spans, and new code there has to stay outside
// them too.
constexpr int kLevelScene = 1;
constexpr float kFrameTime = 1.0f / 60.0f;

// step and bullet come from two counters read across the same engine step. Total adds both, so it
// relies on the counters not overlapping.
struct FrameCount {
    uint64_t autopilot = 0, step = 0, bullet = 0, reporter = 0;
    uint64_t Total() const { return autopilot + step + bullet + reporter; }
};

// A frame has one kind only: one that both gains an object and loses health is Copy, as Measure
// tests for new objects first.
enum class FrameKind { Copy, Contact, Other };

// Index 3 with generation 2 becomes 0x300000002. An index reused under another generation thus
// gives another key and counts as a new object. The index is widened before the shift, since
// shifting a 32-bit value by 32 is undefined.
uint64_t Key(engine::ObjectId id) {
    return (uint64_t{id.index} << 32) | id.generation;
}

// The ids of the live objects, sorted, to see afterwards which objects are new.
void TakeIds(const engine::Runtime& rt, std::vector<uint64_t>& ids) {
    ids.clear();
    for (const auto& o : rt.Objects()) ids.push_back(Key(o->Id()));
    // AnyNewObject searches this list by bisection, which needs it sorted.
    std::sort(ids.begin(), ids.end());
}

// Looks one way only: objects that vanished are not noticed, nor is one created and destroyed
// within the same frame.
bool AnyNewObject(const engine::Runtime& rt, const std::vector<uint64_t>& before) {
    for (const auto& o : rt.Objects())
        if (!std::binary_search(before.begin(), before.end(), Key(o->Id()))) return true;
    return false;
}

// Takes its own copy of the counts, because nth_element reorders them.
void PrintRow(const char* label, std::vector<uint64_t> counts) {
    if (counts.empty()) {
        std::printf("  %-26s frames %5d\n", label, 0);
        return;
    }
    uint64_t total = 0, withAny = 0;
    for (uint64_t c : counts) total += c, withAny += c > 0;
    // With an even number of counts this is the upper of the middle two: 1, 2, 3, 4 gives index 2,
    // so 3. The early return for an empty list keeps mid valid to read.
    const auto mid = counts.begin() + static_cast<long>(counts.size() / 2);
    std::nth_element(counts.begin(), mid, counts.end());
    const uint64_t median = *mid;
    const uint64_t most = *std::max_element(counts.begin(), counts.end());
    std::printf(
        "  %-26s frames %5zu  allocations %7llu  per frame median %4llu max %5llu  frames with any %5llu\n",
        label, counts.size(), static_cast<unsigned long long>(total), static_cast<unsigned long long>(median),
        static_cast<unsigned long long>(most), static_cast<unsigned long long>(withAny));
}

int Measure(int argc, char** argv) {
    // The test script's quick run passes --benchmark...: a few seconds of play suffice.
    const bool smoke = argc > 1 && std::strncmp(argv[1], "--benchmark", 11) == 0;
    const double seconds = smoke ? 5 : (argc > 1 ? std::atof(argv[1]) : 120);
    const bool list = argc > 2 && std::strcmp(argv[2], "--list") == 0;
    // Written as a negation so that NaN is refused along with zero and negatives. Text that is no
    // number becomes 0 through atof and ends here too, so --list works only as the second
    // argument.
    if (!(seconds > 0) || (argc > 2 && !list)) {
        std::fprintf(stderr, "usage: level_alloc_bench [seconds of play in the level, above 0] [--list]\n");
        return 2;
    }
    // Comes before PilotedPlay is built, so that counting is already on when the game starts up.
    bench::CountBulletAllocations();
    bench::PilotedPlay play;
    if (!play.Start()) return 1;
    engine::Runtime& rt = play.Runtime();
    // A reference, so that the loop sees the count grow; a copy would stay at its starting value.
    const int& errorLines = play.errorLines;
    engine::Input& input = play.Input();
    app::Autopilot& pilot = play.pilot;
    app::Reporter& reporter = play.reporter;

    // Rounded, not truncated: kFrameTime as a float is slightly above 1/60, so 5 seconds divide to
    // just under 300 and would otherwise lose a frame.
    const long levelFrames = std::lround(seconds / kFrameTime);
    std::vector<FrameCount> frames;
    std::vector<FrameKind> kinds;
    frames.reserve(static_cast<size_t>(levelFrames));
    kinds.reserve(static_cast<size_t>(levelFrames));
    std::vector<uint64_t> ids;
    ids.reserve(4096);
    int levelErrors = 0;
    long menuFrames = 0;
    // menuFrames counts every frame that begins outside the level, not only those in a row. The
    // limit of 600, ten seconds of game time, ends a run that never gets in.
    while (static_cast<long>(frames.size()) < levelFrames && !rt.QuitRequested() && menuFrames < 600) {
        const bool inLevel = rt.Scenes().CurrentIndex() == kLevelScene;
        menuFrames += !inLevel;
        // Taken before the autopilot acts, so that objects made by any of the three parts show up
        // as new.
        if (inLevel) TakeIds(rt, ids);
        const float healthBefore = app::HealthFill(rt);
        const int errorsBefore = errorLines;
        FrameCount c;
        uint64_t mark = bench::AllocationCount();
        pilot.Feed(rt, input);
        c.autopilot = bench::AllocationCount() - mark;
        // Bullet's counter is read only around the step; what it might count during the other two
        // parts is not recorded.
        const uint64_t bulletMark = bench::BulletAllocationCount();
        mark = bench::AllocationCount();
        rt.Step(kFrameTime);
        c.step = bench::AllocationCount() - mark;
        c.bullet = bench::BulletAllocationCount() - bulletMark;
        mark = bench::AllocationCount();
        reporter.Watch(rt);
        c.reporter = bench::AllocationCount() - mark;
        // The frame that loads the level, and any that leaves it, are not the level's.
        if (!inLevel || rt.Scenes().CurrentIndex() != kLevelScene) continue;
        frames.push_back(c);
        kinds.push_back(AnyNewObject(rt, ids)                ? FrameKind::Copy
                        : app::HealthFill(rt) < healthBefore ? FrameKind::Contact
                                                             : FrameKind::Other);
        levelErrors += errorLines - errorsBefore;
    }
    if (frames.empty()) {
        std::fprintf(stderr, "the autopilot never reached the level\n");
        return 1;
    }

    // The summary covers the reporter's whole run, menu included, whereas levelErrors covers only
    // the frames kept.
    const app::PlaySummary& s = reporter.Summary();
    std::printf(
        "level allocations: %zu frames (%.1f s) of the autopilot's play; %d kills, %s, %d error lines\n",
        frames.size(), static_cast<double>(frames.size()) * kFrameTime, s.kills,
        s.won ? "won" : (s.lost ? "lost" : "not finished"), levelErrors);
    // pick chooses the number taken from a frame and keep the kinds admitted. Index i must mean
    // the same frame in both vectors, which holds because the loop pushes to them together.
    auto column = [&](auto pick, auto keep) {
        std::vector<uint64_t> out;
        for (size_t i = 0; i < frames.size(); ++i)
            if (keep(kinds[i])) out.push_back(pick(frames[i]));
        return out;
    };
    if (list)
        for (size_t i = 0; i < frames.size(); ++i)
            if (frames[i].Total() > 0)
                std::printf("  frame %zu (%s): autopilot %llu, step %llu, Bullet %llu, reporter %llu\n", i,
                            kinds[i] == FrameKind::Copy      ? "copy"
                            : kinds[i] == FrameKind::Contact ? "contact"
                                                             : "other",
                            static_cast<unsigned long long>(frames[i].autopilot),
                            static_cast<unsigned long long>(frames[i].step),
                            static_cast<unsigned long long>(frames[i].bullet),
                            static_cast<unsigned long long>(frames[i].reporter));
    auto total = [](const FrameCount& f) { return f.Total(); };
    auto any = [](FrameKind) { return true; };
    PrintRow("all frames", column(total, any));
    PrintRow("frames that copy objects", column(total, [](FrameKind k) { return k == FrameKind::Copy; }));
    PrintRow("contact frames, no copy", column(total, [](FrameKind k) { return k == FrameKind::Contact; }));
    PrintRow("other frames", column(total, [](FrameKind k) { return k == FrameKind::Other; }));
    std::printf("by part, frames without copies:\n");
    // The totals of the four rows below add up to those of the contact and other rows together;
    // their medians and maxima need not, as each is taken separately.
    auto noCopy = [](FrameKind k) { return k != FrameKind::Copy; };
    PrintRow("autopilot", column([](const FrameCount& f) { return f.autopilot; }, noCopy));
    PrintRow("engine step (heap)", column([](const FrameCount& f) { return f.step; }, noCopy));
    PrintRow("engine step (Bullet's own)", column([](const FrameCount& f) { return f.bullet; }, noCopy));
    PrintRow("reporter", column([](const FrameCount& f) { return f.reporter; }, noCopy));
    return 0;
}

}  // namespace

// Exit codes: 0 after a report, 1 for a failed start, a level never reached or an exception, 2 for
// wrong arguments.
int main(int argc, char** argv) {
    try {
        return Measure(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "level_alloc_bench: %s\n", e.what());
        return 1;
    }
}
