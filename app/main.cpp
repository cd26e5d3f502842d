// The game executable. Until the game's scenes exist it runs a small
// built-in demo scene headless.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/demo_scene.h"
#include "engine/core/runtime.h"

int main(int argc, char** argv) {
    bool headless = false;
    int frames = 600;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--headless") headless = true;
        else if (a == "--has-window") return 1;  // no window yet
        else if (a == "--check-assets") {
            std::puts("asset check: no scene data yet, nothing to check");
            return 0;
        } else if (a == "--frames" && i + 1 < argc) frames = std::stoi(argv[++i]);
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    (void)headless;
    std::puts("The game's scenes are not built yet: running the built-in demo scene headless.");
    engine::Runtime runtime;
    return app::RunDemo(runtime, frames);
}
