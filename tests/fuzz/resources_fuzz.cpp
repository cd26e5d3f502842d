// Data resources by name: the input's first line is a resource name, the
// rest a resource's text. A name is either refused or stands for a file
// inside the resources folder; the text reads back byte for byte, parses as
// the JSON reader parses it, and as the advert settings (the resource the
// standard services read) gives settings or a message.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/json.h"
#include "engine/assets/resources.h"
#include "engine/core/runtime.h"
#include "engine/services/advert.h"
#include "fuzz_support.h"
#include "support/project_dir.h"

namespace {

testing_support::ProjectDir& Folder() {
    static testing_support::ProjectDir folder("fuzz_resources");
    return folder;
}

bool InsideResources(const std::string& path) {
    const std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
    const std::filesystem::path folder = std::filesystem::path(Folder().Path()) / "resources";
    const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), normal.begin(), normal.end());
    return end == folder.end() && rest != normal.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const size_t newline = input.find('\n');
    const std::string name(input.substr(0, newline));
    const std::string text(newline == std::string_view::npos ? std::string_view()
                                                             : input.substr(newline + 1));

    Folder().Write("resources/AdvertSettings.json", text);
    const engine::Resources resources(Folder().Path());
    if (const engine::Result<std::string> path = resources.PathOf(name); path)
        fuzzing::Expect(InsideResources(path.Value()), "an accepted name stays inside the resources folder");
    else
        fuzzing::Expect(!path.Error().empty(), "a refused name has a message");
    (void)resources.LoadJson(name);

    const engine::Result<std::string> loaded = resources.LoadText("AdvertSettings");
    fuzzing::Expect(loaded.Ok() && loaded.Value() == text, "a resource's text reads back as written");
    const engine::Result<engine::Data> json = resources.LoadJson("AdvertSettings");
    const engine::Result<engine::Data> direct = engine::ParseJson(text);
    fuzzing::Expect(json.Ok() == direct.Ok(), "a resource parses as its text does");
    if (json) fuzzing::Expect(json.Value() == direct.Value(), "a resource parses to its text's value");

    const engine::Result<engine::AdvertSettings> settings = engine::AdvertSettings::Load(resources);
    engine::Runtime runtime;
    runtime.SetConsoleEcho(false);
    engine::AdvertService advert(runtime, settings.ValueOr({}));
    advert.Advance(0.5f);
    return 0;
}
