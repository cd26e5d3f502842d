/*
 * Checks that a missing link or a refused request costs log lines and not the frame, and that
 * scene loads wait for the end of the frame. The tests drive the runtime with Step, then read the
 * fixture's log and the counters kept by small components. The scene tests share g_sharedCounter,
 * which their scenes raise through a Bumper and which ProcessState::ResetAll sets back to zero.
 */
#include <gtest/gtest.h>

#include "engine/core/process_state.h"
#include "support/fixture.h"
#include "support/recorder.h"

using engine::Ref;
using engine::SceneObject;

namespace {

// Uses a scene link without testing it, as the game's behaviours do.
struct Careless : engine::Component {
    Ref<engine::Transform> target;
    int reached = 0;
    void Frame() override {
        // With no target this leaves Frame at once, and the runtime turns the failure into a log
        // line.
        target->SetPosition({1, 2, 3});
        ++reached;  // skipped when the link is missing
    }
};

struct Counter : engine::Component {
    int frames = 0;
    void Frame() override { ++frames; }
};

class GuardTest : public testing_support::RuntimeTest {};

TEST_F(GuardTest, MissingLinkLogsOneErrorNamingClassAndObjectAndOthersStillRun) {
    auto& o = Create("Zombie");
    auto& careless = o.AddComponent<Careless>();
    auto& after = Create("Other").AddComponent<Counter>();
    Step();
    ASSERT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
    const std::string line = log.Texts(engine::LogLevel::Error)[0];
    EXPECT_NE(line.find("Careless"), std::string::npos) << line;
    EXPECT_NE(line.find("Zombie"), std::string::npos) << line;
    EXPECT_NE(line.find("MissingReference"), std::string::npos) << line;
    EXPECT_EQ(careless.reached, 0);
    EXPECT_EQ(after.frames, 1);
    Step();
    EXPECT_EQ(after.frames, 2);
}

TEST_F(GuardTest, LinkToADestroyedObjectIsReportedTheSameWay) {
    auto& target = Create("target");
    auto& careless = Create("c").AddComponent<Careless>();
    careless.target = &target.GetTransform();
    Step();
    EXPECT_EQ(careless.reached, 1);
    // Destruction is put off: the next Step still reaches the target, giving 2, and the one after
    // it finds the link dead and logs the error.
    runtime.Destroy(target);
    Step();  // still there this frame
    EXPECT_EQ(careless.reached, 2);
    Step();
    EXPECT_EQ(careless.reached, 2);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
}

TEST_F(GuardTest, BadRequestsGiveAtMostOneLineAndTheFrameGoesOn) {
    auto& counter = Create("c").AddComponent<Counter>();
    auto& victim = Create("victim");
    // A single scene makes 0 the one valid index, so 5 and -1 miss it on either side. Its builder
    // may be null because none of the requests below leads to a load.
    runtime.Scenes().AddScene({"Only", nullptr});
    struct Case {
        const char* what;
        std::function<void()> act;
        int lines;
    };
    const Case cases[] = {
        {"double destroy",
         [&] {
             runtime.Destroy(victim);
             runtime.Destroy(victim);
         },
         0},
        {"destroy of a gone object", [&] { runtime.Destroy(Ref<SceneObject>()); }, 1},
        {"unknown scene index", [&] { runtime.LoadScene(5); }, 1},
        {"negative scene index", [&] { runtime.LoadScene(-1); }, 1},
        {"unknown scene name", [&] { runtime.LoadScene("Nowhere"); }, 1},
        {"layer out of range", [&] { counter.GetObject().SetLayer(40); }, 1},
    };
    for (const Case& c : cases) {
        // Cleared so that the count belongs to one case. Lines of every level are counted, not
        // just errors.
        log.Clear();
        const int before = counter.frames;
        c.act();
        Step();
        EXPECT_EQ(static_cast<int>(log.Lines().size()), c.lines) << c.what;
        EXPECT_EQ(counter.frames, before + 1) << c.what;
    }
    // The layer 40 asked for above is held at 31, besides being logged.
    EXPECT_EQ(counter.GetObject().Layer(), 31);
    EXPECT_EQ(runtime.Scenes().LoadCount(), 0);
}

// Process-wide state of the kind the shared instances keep.
int g_sharedCounter = 0;
// The initialiser registers the reset during static initialisation, and the bool exists just to
// make that happen.
[[maybe_unused]] const bool g_registered = engine::ProcessState::OnReset([] { g_sharedCounter = 0; });

struct Bumper : engine::Component {
    void Created() override { ++g_sharedCounter; }
};

class SceneLoadTest : public testing_support::RuntimeTest {
protected:
    SceneLoadTest() {
        auto build = [](const char* name) {
            // Captures the pointer and not the text, which holds because the names passed in are
            // string literals. Each build adds one Bumper and so raises the counter by one.
            return [name](engine::Runtime& rt) {
                rt.CreateObject(name).AddComponent<Bumper>();
                return true;
            };
        };
        runtime.Scenes().SetBuildList({{"Menu", build("menu root")}, {"Scene", build("level root")}});
        // Runs before the test body, so these tests start in Menu with its root already built.
        EXPECT_TRUE(runtime.LoadSceneNow(0));
    }
};

TEST_F(SceneLoadTest, LoadsByIndexAndByNameHappenAtTheEndOfTheFrame) {
    EXPECT_NE(runtime.FindObject("menu root"), nullptr);
    struct Loader : engine::Component {
        void Frame() override { GetRuntime().LoadScene(1); }
    };
    // The watcher goes with the load, so it counts into the test's own variable.
    struct Watch : engine::Component {
        int* frames = nullptr;
        void Frame() override { ++*frames; }
    };
    Create("loader").AddComponent<Loader>();
    int seenFrames = 0;
    Create("watch").AddComponent<Watch>().frames = &seenFrames;
    Step();
    EXPECT_EQ(seenFrames, 1);  // the whole frame ran before the load
    EXPECT_EQ(runtime.Scenes().CurrentIndex(), 1);
    EXPECT_EQ(runtime.FindObject("menu root"), nullptr);
    EXPECT_EQ(runtime.FindObject("loader"), nullptr);
    EXPECT_NE(runtime.FindObject("level root"), nullptr);

    runtime.LoadScene("Menu");
    // LoadScene has so far just noted the request, so the old index shows until Step.
    EXPECT_EQ(runtime.Scenes().CurrentIndex(), 1);
    Step();
    EXPECT_EQ(runtime.Scenes().CurrentName(), "Menu");
    EXPECT_NE(runtime.FindObject("menu root"), nullptr);
}

TEST_F(SceneLoadTest, ProcessWideStateAndKeptObjectsSurviveALoad) {
    // The 1 comes from the menu root built by the fixture. Loading Scene adds the level root's
    // Bumper and makes it 2, which shows that the load did not reset the counter.
    EXPECT_EQ(g_sharedCounter, 1);
    auto& kept = Create("kept");
    kept.SetKeepAcrossLoads(true);
    // Not marked itself: it survives because its parent is kept.
    auto& child = Create("kept child", &kept.GetTransform());
    runtime.LoadScene("Scene");
    Step();
    EXPECT_EQ(g_sharedCounter, 2);
    EXPECT_EQ(runtime.FindObject("kept"), &kept);
    EXPECT_EQ(runtime.FindObject("kept child"), &child);
    engine::ProcessState::ResetAll();
    EXPECT_EQ(g_sharedCounter, 0);
}

TEST_F(SceneLoadTest, QuitRequestIsVisibleToTheRunner) {
    EXPECT_FALSE(runtime.QuitRequested());
    // Shows at once, without the Step that a scene load waits for.
    runtime.RequestQuit();
    EXPECT_TRUE(runtime.QuitRequested());
}

}  // namespace
