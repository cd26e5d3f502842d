// A whole assets folder from one input: its project file, one scene, one
// template and one asset file, separated by lines holding only "---" (see
// fuzz_support.h). The folder is checked as `--check-assets` does, then
// loaded into a runtime with the standard services; the scene is built,
// run for a few frames and written back out. Bad data must give error
// messages, never a crash, a sanitizer report or a failed assert.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/assets/json.h"
#include "engine/core/process_state.h"
#include "engine/core/runtime.h"
#include "engine/services/standard_services.h"
#include "fuzz_support.h"
#include "support/project_dir.h"

namespace {

// Where each part of an input goes, in input order.
constexpr const char* kFiles[] = {"project.json", "scenes/fuzz.json", "templates/fuzz.json",
                                  "assets/fuzz.json"};
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

// One folder for the whole run, emptied before each input.
testing_support::ProjectDir& Folder() {
    static testing_support::ProjectDir folder("fuzz_scene");
    return folder;
}

void WriteFolder(const std::vector<std::string>& parts) {
    const std::filesystem::path root = Folder().Path();
    for (const char* sub : {"scenes", "templates", "assets"}) std::filesystem::remove_all(root / sub);
    std::filesystem::remove(root / "project.json");
    for (size_t i = 0; i < parts.size(); ++i) Folder().Write(kFiles[i], parts[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::vector<std::string> parts =
        fuzzing::SplitParts(std::string_view(reinterpret_cast<const char*>(bytes), size), kFileCount);
    WriteFolder(parts);
    const std::string folder = Folder().Path();

    engine::ProcessState::ResetAll();
    for (const std::string& error : engine::AssetDatabase(folder).Check())
        fuzzing::Expect(!error.empty(), "every error found has a message");

    engine::ProcessState::ResetAll();
    engine::Runtime runtime;
    runtime.SetConsoleEcho(false);
    engine::AddStandardServices(runtime, folder);
    engine::AssetDatabase(folder).Load(runtime);
    if (parts.size() < 2) return 0;
    const engine::Result<engine::Data> scene = engine::ParseJson(parts[1]);
    if (!scene) return 0;
    const std::string file = folder + "/" + kFiles[1];
    if (!engine::AssetDatabase::BuildScene(runtime, scene.Value(), file)) return 0;
    runtime.Steps(3, 1.0f / 30.0f);

    // What runs can be written out, and what is written reads back.
    const std::string dumped = engine::ToJsonText(engine::AssetDatabase::DumpScene(runtime));
    if (const auto reread = engine::ParseJson(dumped); !reread)
        fuzzing::Fail("a dumped scene is refused: " + reread.Error());
    return 0;
}
