// Input scripts: any text either parses or is refused with a message naming
// the line; what parses is written back (as a recording does) to text that
// parses to the same events, and plays through the input service frame by
// frame without a fault.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/play/input_script.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "fuzz_support.h"

namespace {

std::string Formatted(const std::vector<app::ScriptEvent>& events) {
    std::string text;
    for (const auto& e : events) text += app::FormatScriptEvent(e) + "\n";
    return text;
}

// Frames at every event's time and at the end of every drag, few enough to
// stay fast, then one far past the end, where everything is due.
std::vector<double> FrameTimes(const std::vector<app::ScriptEvent>& events) {
    constexpr size_t kMaxFrames = 64;
    std::vector<double> times;
    for (const auto& e : events) {
        times.push_back(e.time);
        if (e.verb == app::ScriptEvent::Verb::Drag) times.push_back(e.time + e.seconds);
    }
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    if (times.size() > kMaxFrames) times.resize(kMaxFrames);
    times.push_back(std::numeric_limits<double>::infinity());
    return times;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    const engine::Result<app::InputScript> parsed = app::ParseInputScript(text);
    if (!parsed) {
        fuzzing::Expect(parsed.Error().starts_with("input script line "), "a refusal names the line");
        return 0;
    }
    const std::vector<app::ScriptEvent>& events = parsed.Value().events;
    const std::string written = Formatted(events);
    const engine::Result<app::InputScript> reread = app::ParseInputScript(written);
    if (!reread) fuzzing::Fail("a written script is refused: " + reread.Error() + "\n" + written);
    fuzzing::Expect(Formatted(reread.Value().events) == written,
                    "a written script reads back as the same events");

    engine::Runtime runtime;
    runtime.SetConsoleEcho(false);
    auto& input = runtime.AddService<engine::Input>(runtime);
    app::ScriptPlayer player(events);
    for (const double now : FrameTimes(events)) {
        player.Feed(input, now, static_cast<int64_t>(runtime.GetTime().frameCount) + 1);
        runtime.Step(1.0f / 60.0f);
    }
    return 0;
}
