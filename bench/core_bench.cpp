// Budgets of the engine core: per-frame dispatch, routine resumption,
// template copying and allocation-free steady-state frames.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "engine/core/runtime.h"

namespace {

// Measures the engine's overhead with components that do almost nothing themselves: Ticker adds
// one to a counter per frame call, Looper does the same per routine resumption, and Linked only
// holds fields to be copied. The benchmarks fill a runtime from QuietRuntime, mostly run it once
// or more untimed so that first-frame work stays out, and then time whole steps, bare virtual
// calls, routine resumption or template copies. The last one times nothing of interest but fails
// if a settled frame touches the heap.
struct Ticker : engine::Component {
    uint64_t n = 0;
    void Frame() override { ++n; }
};

// Loop never returns: it suspends once per increment, so one resumption is exactly one pass. It
// runs only after the caller hands it to StartRoutine.
struct Looper : engine::Component {
    uint64_t n = 0;
    engine::Routine Loop() {
        for (;;) {
            ++n;
            co_await engine::NextFrame{};
        }
    }
};

// Carries both kinds of field a copy has to deal with, references and plain values, all listed in
// Describe.
struct Linked : engine::Component {
    engine::Ref<engine::SceneObject> other;
    engine::Ref<Linked> peer;
    float a = 1, b = 2;
    int c = 3;
    static void Describe(engine::ClassBuilder<Linked>& d) {
        d.Field("other", &Linked::other);
        d.Field("peer", &Linked::peer);
        d.Field("a", &Linked::a);
        d.Field("b", &Linked::b);
        d.Field("c", &Linked::c);
    }
};

std::unique_ptr<engine::Runtime> QuietRuntime() {
    auto rt = std::make_unique<engine::Runtime>();
    rt->SetConsoleEcho(false);
    // At 1/60 s a frame, 1000 s of game time takes 60,000 frames to build up.
    rt->GetTime().fixedDelta = 1000;  // no physics steps: only dispatch is measured
    return rt;
}

constexpr int kBehaviours = 10000;

void BM_FrameDispatch(benchmark::State& state) {
    auto rt = QuietRuntime();
    for (int i = 0; i < kBehaviours; ++i) rt->CreateObject("t").AddComponent<Ticker>();
    // One untimed step takes the new components through their first frame.
    rt->Step(1.0f / 60);
    for (auto _ : state) rt->Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * kBehaviours);
    // kIsRate divides the calls by the elapsed time and kInvert turns that into seconds per call:
    // 1,000,000 calls in 0.01 s give 1e-8, that is 10 ns.
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBehaviours,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch);

// The same objects called through a plain loop of virtual calls.
void BM_HandWrittenVirtualLoop(benchmark::State& state) {
    auto rt = QuietRuntime();
    // Borrowed pointers: the runtime owns the components and must outlive this list.
    std::vector<engine::Component*> items;
    items.reserve(kBehaviours);
    for (int i = 0; i < kBehaviours; ++i) items.push_back(&rt->CreateObject("t").AddComponent<Ticker>());
    for (auto _ : state) {
        // The clobber after each pass makes the compiler store every counter, so passes cannot be
        // merged into one addition.
        for (engine::Component* c : items) c->Frame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBehaviours);
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBehaviours,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HandWrittenVirtualLoop);

void BM_RoutineResume(benchmark::State& state) {
    auto rt = QuietRuntime();
    for (int i = 0; i < kBehaviours; ++i) {
        auto& l = rt->CreateObject("r").AddComponent<Looper>();
        l.StartRoutine(l.Loop());
    }
    // Start-up work is done here, before the allocation count is read.
    rt->Step(1.0f / 60);
    const uint64_t before = bench::AllocationCount();
    // ResumeDue is called directly to leave out the rest of Step, so the loop must advance the
    // frame number itself for routines that wait on NextFrame.
    for (auto _ : state) rt->Routines().ResumeDue(), ++rt->GetTime().frameCount;
    const uint64_t allocated = bench::AllocationCount() - before;
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBehaviours,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_resume"] =
        static_cast<double>(allocated) / (static_cast<double>(state.iterations()) * kBehaviours);
}
BENCHMARK(BM_RoutineResume);

// A template of `objects` objects with two described components each.
engine::ObjectTree MakeTemplate(int objects) {
    engine::ObjectTree tree;
    auto& root = tree.Add("root");
    std::vector<engine::SceneObject*> all{&root};
    // A tree with three children per node: nodes 1 to 3 hang under the root, 4 to 6 under node 1.
    // The parent's index is always below i, so it already exists.
    for (int i = 1; i < objects; ++i) all.push_back(&tree.Add("node", all[static_cast<size_t>(i - 1) / 3]));
    for (size_t i = 0; i < all.size(); ++i) {
        auto& a = all[i]->AddComponent<Linked>();
        auto& b = all[i]->AddComponent<Linked>();
        // The references form a ring, the last object pointing back to the root, while each
        // object's two components point at each other. A copy thus meets links across objects and
        // within one.
        a.other = all[(i + 1) % all.size()];
        a.peer = &b;
        b.peer = &a;
    }
    return tree;
}

void BM_CopyTemplate(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    auto rt = QuietRuntime();
    // The template lives in its own tree, outside the runtime's objects, so the clear-up below
    // leaves it alone.
    engine::ObjectTree tmpl = MakeTemplate(objects);
    int made = 0;
    for (auto _ : state) {
        engine::SceneObject& copy = rt->Copy(tmpl.Root(), engine::Vec3(0), engine::IdentityRotation());
        benchmark::DoNotOptimize(&copy);
        made += objects;
        // That is 200 copies of the 10-object template, or 20 of the 100-object one.
        if (made >= 2000) {
            // Clear up every 2,000 objects whatever the template's size, so both
            // sizes copy into a world of the same size.
            state.PauseTiming();
            // Destroying the roots is enough, as their children go with them.
            for (auto& o : rt->Objects())
                if (!o->GetTransform().Parent()) rt->Destroy(*o);
            // Destroyed objects go at the end of a frame; a step of zero length gets there without
            // advancing game time.
            rt->Step(0);
            made = 0;
            state.ResumeTiming();
        }
    }
    state.counters["objects"] = objects;
    state.counters["components"] = objects * 2;
}
BENCHMARK(BM_CopyTemplate)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_SteadyFrameAllocations(benchmark::State& state) {
    auto rt = QuietRuntime();
    // Brings physics steps back: 50 a second against 60 frames, so they fall in about five frames
    // of six.
    rt->GetTime().fixedDelta = 0.02f;
    for (int i = 0; i < 1000; ++i) rt->CreateObject("t").AddComponent<Ticker>();
    for (int i = 0; i < 1000; ++i) {
        auto& l = rt->CreateObject("r").AddComponent<Looper>();
        l.StartRoutine(l.Loop());
    }
    // Ten frames, about eight physics steps, let buffers grow to their working size before
    // counting.
    for (int i = 0; i < 10; ++i) rt->Step(1.0f / 60);
    uint64_t allocations = 0;
    for (auto _ : state) {
        // Counted around the frame alone: the benchmark loop itself may allocate.
        bench::AllocationScope allocs;
        rt->Step(1.0f / 60);
        allocations += allocs.Count();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // The check is on the total, so a single allocation in any counted frame fails the run,
    // however small the average.
    if (allocations != 0) state.SkipWithError("a steady-state frame allocated");
}
BENCHMARK(BM_SteadyFrameAllocations);

}  // namespace

BENCHMARK_MAIN();
