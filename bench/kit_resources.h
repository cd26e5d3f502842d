// The data resources a benchmark of the kit's player needs: the shipped
// input database (the bindings a person plays), settings at their defaults
// and an empty surface table, in a folder of their own, read by a resources
// service added to the runtime.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/resources.h"
#include "engine/core/runtime.h"

namespace bench {

inline void AddKitResources(engine::Runtime& rt) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kit_bench_resources";
    std::filesystem::create_directories(dir / "resources");
    std::filesystem::copy_file(std::filesystem::path(SHOOTER_ASSETS_DIR) / "resources" / "InputSettings.json",
                               dir / "resources" / "InputSettings.json",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(dir / "resources" / "SurfaceDetector.json") << R"({"surfaces": []})";
    std::ofstream(dir / "resources" / "GameSettings.json") << "{}";
    rt.AddService<engine::Resources>(dir.string(), &rt.GetLog(), &rt.Assets());
}

}  // namespace bench
