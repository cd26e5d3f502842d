#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/image.h"
#include "support/ui_fixture.h"

namespace {

using engine::Canvas;
using engine::Image;
using engine::Vec2;
using Canvases = std::vector<Canvas*>;

class CanvasListTest : public testing_support::UiTest {
protected:
    // A raycast-target image filling the lower-left 100 x 100 pixels of a canvas.
    Image& Tile(Canvas& on, const char* name) {
        auto& rect = AddRect(name, {0, 0}, {100, 100}, &on.GetTransform());
        return rect.GetObject().AddComponent<Image>();
    }
    const Canvases& Listed() {
        Step();
        return events.Canvases();
    }
};

TEST_F(CanvasListTest, CanvasesThatStopRunningLeaveTheLayoutAndComeBackInSceneOrder) {
    Canvas& second = MakeCanvas("second", 0);  // equal order: draws after the first, over it
    Image& bottom = Tile(canvas, "bottom");
    Image& top = Tile(second, "top");
    ASSERT_EQ(Listed(), (Canvases{&canvas, &second}));
    ASSERT_EQ(events.Raycast({50, 50}), &top);

    struct Case {
        const char* what;
        std::function<void()> stop, resume;
    };
    const Case cases[] = {
        {"object deactivated", [&] { second.GetObject().SetActive(false); },
         [&] { second.GetObject().SetActive(true); }},
        {"parent of the canvas deactivated, then the canvas re-parented",
         [&] {
             auto& holder = Create("holder");
             second.GetTransform().SetParent(&holder.GetTransform());
             holder.SetActive(false);
         },
         [&] { second.GetTransform().SetParent(nullptr); }},
        {"canvas disabled", [&] { second.SetEnabled(false); }, [&] { second.SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        // The first canvas goes and comes back too: scene order, not the order of coming back.
        canvas.SetEnabled(false);
        c.stop();
        EXPECT_EQ(Listed(), Canvases{}) << c.what;
        EXPECT_EQ(events.Raycast({50, 50}), nullptr) << c.what;
        c.resume();
        canvas.SetEnabled(true);
        EXPECT_EQ(Listed(), (Canvases{&canvas, &second})) << c.what;
        EXPECT_EQ(events.Raycast({50, 50}), &top) << c.what;
    }

    // Gone for good: destroyed with its object, or on its own.
    runtime.Destroy(second.GetObject());
    EXPECT_EQ(Listed(), Canvases{&canvas});
    EXPECT_EQ(events.Raycast({50, 50}), &bottom);
    runtime.Destroy(canvas);
    EXPECT_EQ(Listed(), Canvases{});
    EXPECT_EQ(events.Raycast({50, 50}), nullptr);
}

TEST_F(CanvasListTest, SortOrderThenSceneOrderAndNestedCanvasesBelongToTheOuterOne) {
    Canvas& high = MakeCanvas("high", 5);
    Canvas& low = MakeCanvas("low", -1);
    Canvas& same = MakeCanvas("same", 0);
    Canvas& nested = Create("nested", &low.GetTransform()).AddComponent<Canvas>();
    nested.sortOrder = 100;  // below another canvas: drawn in the outer one's place
    Image& inNested = Tile(nested, "in nested");
    EXPECT_EQ(Listed(), (Canvases{&low, &canvas, &same, &high}));
    EXPECT_EQ(events.Raycast({50, 50}), &inNested);  // laid out with its outer canvas
    high.sortOrder = -2;                             // order changes take effect at the next layout
    EXPECT_EQ(Listed(), (Canvases{&high, &low, &canvas, &same}));
    // Out from under the outer canvas, it is a canvas of its own.
    nested.GetTransform().SetParent(nullptr);
    EXPECT_EQ(Listed(), (Canvases{&high, &low, &canvas, &same, &nested}));
}

TEST_F(CanvasListTest, KeptCanvasesStayAcrossASceneLoad) {
    runtime.Scenes().AddScene({"Next", [](engine::Runtime& rt) {
                                   rt.CreateObject("next canvas").AddComponent<Canvas>();
                                   return true;
                               }});
    Canvas& kept = MakeCanvas("kept", 1);
    kept.GetObject().SetKeepAcrossLoads(true);
    Image& tile = Tile(kept, "kept tile");
    runtime.LoadScene("Next");
    const Canvases& after = Listed();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0]->GetObject().Name(), "next canvas");
    EXPECT_EQ(after[1], &kept);
    EXPECT_EQ(events.Raycast({50, 50}), &tile);
}

TEST(CanvasListLateService, CanvasesMadeBeforeTheServiceAreFound) {
    engine::Runtime runtime;
    runtime.SetConsoleEcho(false);
    auto& input = runtime.AddService<engine::Input>(runtime);
    input.SetScreenSize(800, 600);
    Canvas& early = runtime.CreateObject("early").AddComponent<Canvas>();
    runtime.CreateObject("off").AddComponent<Canvas>().SetEnabled(false);
    auto& events = runtime.AddService<engine::UiDispatcher>(runtime);
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(events.Canvases(), Canvases{&early});
}

}  // namespace
