// The game executable. Until the game's scenes exist it runs a small
// built-in demo scene headless.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/demo_scene.h"
#include "engine/assets/asset_database.h"
#include "engine/core/runtime.h"

int main(int argc, char** argv) {
    bool headless = false;
    int frames = 600;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--headless") headless = true;
        else if (a == "--has-window") return 1;  // no window yet
        else if (a == "--check-assets") {
            const auto errors = engine::AssetDatabase(SHOOTER_ASSETS_DIR).Check();
            for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
            std::printf("asset check: %zu error(s)\n", errors.size());
            return errors.empty() ? 0 : 1;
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
