// The kit weapons' hot paths side by side with the peer in ../shared/peers
// (godot-projectiles): the same layouts from the same generator, 60 frames a
// second with 50 physics steps a second, warm-up frames, then 1,200 measured
// frames. Built from the kit's own components:
//
//   projectiles N   N of the kit's Projectile copies in flight (no pooling)
//                   over 1,000 static boxes, each launched through
//                   Projectile::SpawnFromWeapon from a firearm's muzzle;
//                   one ended by a hit or by its lifetime is replaced in the
//                   same frame.
//   explosion M     a copy of an Explosion template set off each frame at
//                   the centre of 20 walls and M kit Health handlers.
//   rays N          the projectiles case with raw Bullet ray tests over the
//                   very segments the projectiles cast in each step, timed
//                   beside the projectiles' own physics step.
//
// Each prints one "ours ..." line on stdout (median, p99 and max frame time)
// and a "check" line on stderr with the counts and the first objects placed,
// in the peer's fields, so that bench/peer_weapons.sh can compare layouts.
//
//   weapons_bench projectiles|explosion|rays [N]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "weapons_blast_case.h"
#include "weapons_projectile_case.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: weapons_bench projectiles|explosion|rays [N, 1 or more]\n");
    return 2;
}

int Measure(int argc, char** argv) {
    std::string_view workload;
    int n = 0;
    // The test script's quick run passes a benchmark-library flag: a few frames of each case.
    bool smoke = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--benchmark"))
            smoke = true;
        else if (workload.empty())
            workload = arg;
        else if ((n = std::atoi(argv[i])) < 1)
            return Usage();
    }
    if (smoke && workload.empty())
        return bench::RunBlastCase(50, true) | bench::RunProjectileCase(100, true, false) |
               bench::RunProjectileCase(100, true, true);
    if (workload == "explosion") return bench::RunBlastCase(n ? n : 200, smoke);
    if (workload == "projectiles") return bench::RunProjectileCase(n ? n : 1000, smoke, false);
    if (workload == "rays") return bench::RunProjectileCase(n ? n : 1000, smoke, true);
    return Usage();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Measure(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "weapons_bench: %s\n", e.what());
        return 1;
    }
}
