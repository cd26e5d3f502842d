// Budget: loading a scene of 500 objects with 1,500 components.
#include <benchmark/benchmark.h>

#include "engine/assets/asset_database.h"
#include "engine/assets/json.h"

namespace {

// Measures the time to turn JSON text into a populated runtime. The text is generated once,
// outside the loop; each iteration parses it and builds the scene in a fresh runtime. The
// registered component gives the loader plain fields, a vector and two references by object id to
// fill in.
struct Part : engine::Component {
    float speed = 1;
    int count = 0;
    engine::Vec3 offset{0};
    engine::Ref<engine::SceneObject> other;
    engine::Ref<Part> peer;
    static void Describe(engine::ClassBuilder<Part>& c) {
        c.Name("BenchPart");
        c.Field("speed", &Part::speed);
        c.Field("count", &Part::count);
        c.Field("offset", &Part::offset);
        c.Field("other", &Part::other);
        c.Field("peer", &Part::peer);
    }
};

}  // namespace

ENGINE_REGISTER_CLASS(Part);

namespace {

std::string SceneText(int objects) {
    std::string s = "{\"objects\": [";
    for (int i = 0; i < objects; ++i) {
        // The modulo makes the last object point back to the first: with 500 objects, o499 refers
        // to o0. The others refer forward, to an id that comes later in the text.
        const std::string id = "o" + std::to_string(i), next = "o" + std::to_string((i + 1) % objects);
        if (i) s += ",";
        s += "{\"id\": \"" + id + "\", \"name\": \"Object " + std::to_string(i) + "\", \"position\": [" +
             std::to_string(i) + ", 0, 1], \"rotation\": [0, 45, 0]";
        // Objects come in groups of five: o5 is a root and o6 to o9 name it as parent, so a parent
        // precedes its children.
        if (i % 5) s += ", \"parent\": \"o" + std::to_string(i - i % 5) + "\"";
        s += ", \"components\": [";
        for (int c = 0; c < 3; ++c) {
            if (c) s += ",";
            s += "{\"class\": \"BenchPart\", \"fields\": {\"speed\": 2.5, \"count\": " + std::to_string(c);
            s += ", \"offset\": [1, 2, 3], \"other\": \"" + next;
            s += "\", \"peer\": \"" + id;
            s += "\"}}";
        }
        s += "]}";
    }
    return s + "]}";
}

void BM_LoadScene500(benchmark::State& state) {
    const std::string text = SceneText(500);
    for (auto _ : state) {
        state.PauseTiming();  // making and tearing down the runtime is not loading
        auto rt = std::make_unique<engine::Runtime>();
        rt->SetConsoleEcho(false);
        state.ResumeTiming();
        const engine::Result<engine::Data> d = engine::ParseJson(text);
        // SkipWithError does not leave the loop body, so the cleanup below still runs and the
        // timer is running again when the iteration ends.
        if (!d)
            state.SkipWithError(d.Error().c_str());
        else if (const engine::Result<> built = engine::AssetDatabase::BuildScene(*rt, d.Value(), "bench");
                 !built)
            state.SkipWithError(built.Error().c_str());
        benchmark::DoNotOptimize(rt->Objects().size());
        state.PauseTiming();
        rt.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = 500;
    state.counters["components"] = 1500;
}
BENCHMARK(BM_LoadScene500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
