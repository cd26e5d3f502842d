// The real level with every zombie group at its cap: the median cost of a
// frame at 60 frames per second, after the groups have filled.
//   level_bench            prints median, p99 and max frame time
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/play/reporter.h"
#include "app/play/session.h"
#include "frame_stats.h"

int main(int argc, char** argv) {
    const bool smoke = argc > 1 && std::strncmp(argv[1], "--benchmark", 11) == 0;
    app::SessionOptions options;
    options.startScene = 1;
    app::GameSession session(options);
    std::string error;
    if (!session.Start(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    engine::Runtime& rt = session.Runtime();
    rt.Steps(smoke ? 30 : 600, 1.0f / 60.0f);  // ten seconds: the groups fill to their caps
    const bench::FrameStats s =
        bench::Summarise(bench::TimeEach(smoke ? 10 : 1200, [&] { rt.Step(1.0f / 60.0f); }));
    std::printf("level frame median_ms=%.3f p99_ms=%.3f max_ms=%.3f zombies=%d objects=%zu\n", s.median,
                s.p99, s.max, app::CountZombies(rt), rt.Objects().size());
    return 0;
}
