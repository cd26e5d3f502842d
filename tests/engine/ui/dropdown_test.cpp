/*
 * Drives a dropdown with simulated pointers, touches and direct calls, and checks what it chooses,
 * shows and reports. The fixture builds one caption with three options and records change calls
 * and choice calls in separate vectors, because picking the current item again is a choice but not
 * a change. An open list is also the event system's popup, so some tests check both the dropdown
 * and events.Popup(). Raw touch input is read by the next Step(), so the highlight and value are
 * checked after one.
 */
#include "engine/ui/dropdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "support/ui_fixture.h"

namespace {

using engine::Dropdown;
using engine::Vec2;

// A scene behaviour that a dropdown's scene-bound list reports its index to.
class IndexSink : public engine::Component {
public:
    void SetIndex(int i) { indices.push_back(i); }
    // A scene-bound list finds its method by these names: onValueChanged.Add is later given
    // "IndexSink" and "SetIndex", so the strings must match on both sides.
    static void Describe(engine::ClassBuilder<IndexSink>& c) {
        c.Name("IndexSink");
        c.Event("SetIndex", &IndexSink::SetIndex);
    }
    std::vector<int> indices;
};

// The caption spans (100, 400)..(300, 440); its three items hang below it,
// 40 pixels each: item 0 at y 360..400, item 1 at 320..360, item 2 at 280..320.
class DropdownTest : public testing_support::UiTest {
protected:
    DropdownTest() {
        auto& r = AddRect("dropdown", {100, 400}, {200, 40});
        r.GetObject().AddComponent<engine::Image>();
        dropdown = &r.GetObject().AddComponent<Dropdown>();
        // The options go in before the listeners are added, so filling the list cannot leave an
        // entry in changes or choices.
        dropdown->SetOptions({"Easy", "Normal", "Hard"});
        dropdown->AddListener([this](int i) { changes.push_back(i); });
        dropdown->AddChoiceListener([this](int i) { choices.push_back(i); });
        Step();
    }

    // The centre of item i: for i = 2, y is 380 - 80 = 300, the middle of 280..320. This holds
    // only while items are 40 pixels high and the list hangs below the caption.
    static Vec2 Item(int i) { return {200, 380 - 40.0f * static_cast<float>(i)}; }
    static constexpr Vec2 kCaption{200, 420};

    void ClickAt(Vec2 p) {
        PressAt(p);
        ReleaseAt(p);
    }

    Dropdown* dropdown = nullptr;
    std::vector<int> changes, choices;
};

// Each case starts from value 0 with the list open, then presses and releases at its own points.
// Choosing needs both on the same item. If the press lands on an item and the release does not
// match it, nothing is chosen and the list stays open.
TEST_F(DropdownTest, PointerOpensTheListAndChoosesOrClosesIt) {
    struct Case {
        const char* what;
        Vec2 press, release;
        int value;    // afterwards
        bool open;    // afterwards
        int changes;  // change listener calls
        int choices;  // choice listener calls
    };
    const Case cases[] = {
        {"an item", Item(2), Item(2), 2, false, 1, 1},
        {"the item already chosen", Item(0), Item(0), 0, false, 0, 1},
        {"off the list", {600, 100}, {600, 100}, 0, false, 0, 0},
        {"the caption again", kCaption, kCaption, 0, false, 0, 0},
        {"pressed on one item, released on another", Item(1), Item(2), 0, true, 0, 0},
        {"pressed on an item, released off the list", Item(1), {600, 100}, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        // The quiet setter leaves the listeners alone, and the vectors are cleared after it, so
        // the counts below belong to this case.
        dropdown->SetValueQuietly(0);
        changes.clear();
        choices.clear();
        ClickAt(kCaption);
        ASSERT_TRUE(dropdown->IsOpen()) << c.what;
        PressAt(c.press);
        ReleaseAt(c.release);
        EXPECT_EQ(dropdown->Value(), c.value) << c.what;
        EXPECT_EQ(dropdown->IsOpen(), c.open) << c.what;
        EXPECT_EQ(changes.size(), static_cast<size_t>(c.changes)) << c.what;
        EXPECT_EQ(choices.size(), static_cast<size_t>(c.choices)) << c.what;
        EXPECT_EQ(events.Popup() != nullptr, c.open) << c.what;
        // Two cases leave the list open. Without this, the next case's click on the caption would
        // close the list instead of opening it.
        dropdown->Hide();
        MoveTo({700, 500});
    }
}

TEST_F(DropdownTest, OpenListTakesThePointerFromWhatIsUnderIt) {
    // A button under the list, and one off it: neither sees a pointer while the list is open.
    auto& under = AddRect("under", {100, 300}, {200, 40});
    under.GetObject().AddComponent<engine::Image>();
    auto& underButton = under.GetObject().AddComponent<engine::Button>();
    auto& off = AddRect("off", {500, 50}, {100, 100});
    off.GetObject().AddComponent<engine::Image>();
    auto& offButton = off.GetObject().AddComponent<engine::Button>();
    // Both buttons share one counter, so 0 shows that neither was clicked, and the final 1 can
    // come only from the last click, on the button off the list.
    int clicks = 0;
    underButton.AddListener([&] { ++clicks; });
    offButton.AddListener([&] { ++clicks; });

    ClickAt(kCaption);
    MoveTo({550, 100});
    EXPECT_FALSE(offButton.IsHovered());
    ClickAt({550, 100});  // closes the list, and only that
    EXPECT_FALSE(dropdown->IsOpen());
    EXPECT_EQ(clicks, 0);

    ClickAt(kCaption);
    ClickAt(Item(1));  // over the button under the list
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_EQ(clicks, 0);
    ClickAt({550, 100});  // closed again: the button takes clicks as before
    EXPECT_EQ(clicks, 1);
}

TEST_F(DropdownTest, HighlightFollowsThePointerOverTheItems) {
    MoveTo(kCaption);
    EXPECT_EQ(dropdown->HighlightedItem(), Dropdown::kNoItem) << "closed";
    ClickAt(kCaption);
    EXPECT_EQ(dropdown->HighlightedItem(), Dropdown::kNoItem) << "on the caption";
    // The order 1, 2, 0 moves the highlight both down and up the list, so an index that only grew
    // would fail.
    for (int i : {1, 2, 0}) {
        MoveTo(Item(i));
        EXPECT_EQ(dropdown->HighlightedItem(), i);
    }
    MoveTo({600, 100});
    EXPECT_EQ(dropdown->HighlightedItem(), Dropdown::kNoItem) << "off the list";

    // A finger on an item keeps it lit though the mouse pointer goes away.
    input.TouchDown(3, Item(2));
    Step();
    EXPECT_EQ(dropdown->HighlightedItem(), 2);
    // No new touch event arrives in this frame; the held finger alone must keep the item lit,
    // while the mouse pointer still rests off the list at (600, 100).
    Step();
    EXPECT_EQ(dropdown->HighlightedItem(), 2);
    input.TouchUp(3);
    Step();
    EXPECT_EQ(dropdown->Value(), 2) << "a finger's tap chooses too";
    EXPECT_EQ(dropdown->HighlightedItem(), Dropdown::kNoItem);
}

// Follows one value through its setters. SetValue(7) is cut to the last index, 2, and SetValue(-3)
// to 0, and both notify. Setting the same value again or using the quiet setter does not, so the
// lists end as {2, 0}. The caption text follows the value in either case.
TEST_F(DropdownTest, ValueStaysWithinTheOptionsAndNotifiesOnlyWhenAsked) {
    auto& label = Create("label", &dropdown->GetTransform()).AddComponent<engine::Text>();
    dropdown->captionText = label;
    auto& sink = Create("sink").AddComponent<IndexSink>();
    dropdown->onValueChanged.Add(sink.GetObject(), "IndexSink", "SetIndex");

    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(label.text, "Hard");
    dropdown->SetValue(2);  // unchanged
    dropdown->SetValueQuietly(1);
    EXPECT_EQ(label.text, "Normal");
    dropdown->SetValue(-3);
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
    EXPECT_EQ(sink.indices, (std::vector<int>{2, 0})) << "the scene-bound list gets the index too";

    // Fewer options: the index is kept within them, quietly.
    dropdown->SetValueQuietly(2);
    // The value was 2 and only indices 0 and 1 remain, so it drops to 1.
    dropdown->SetOptions({"OnlyCharacters", "ForAll"});
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_EQ(label.text, "ForAll");
    dropdown->AddOption("OFF");
    EXPECT_EQ(dropdown->Options().size(), 3u);
    // With no options there is no valid index, so the value becomes kNoItem and the caption text
    // is emptied.
    dropdown->SetOptions({});
    EXPECT_EQ(dropdown->Value(), Dropdown::kNoItem);
    EXPECT_EQ(label.text, "");
    dropdown->Show();
    EXPECT_FALSE(dropdown->IsOpen()) << "nothing to list";
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
}

// The caption spans y 30..70, and three 40-pixel items below it would reach y -90, off the screen.
// The list therefore covers y 70..190 above the caption, with item 0 at 150..190 and item 2 at
// 70..110.
TEST_F(DropdownTest, ListOpensAboveWhenThereIsNoRoomBelow) {
    auto& low = AddRect("low", {500, 30}, {200, 40});
    low.GetObject().AddComponent<engine::Image>();
    auto& lower = low.GetObject().AddComponent<Dropdown>();
    lower.SetOptions({"a", "b", "c"});
    Step();
    const engine::ScreenRect list = lower.ListRect();
    EXPECT_EQ(list.min, Vec2(500, 70)) << "above the caption";
    EXPECT_EQ(lower.ItemRect(0).min, Vec2(500, 150)) << "the first item still at the top";
    EXPECT_EQ(lower.ItemAt({600, 155}), 0);
    EXPECT_EQ(lower.ItemAt({600, 75}), 2);
    EXPECT_EQ(lower.ItemAt({600, 50}), Dropdown::kNoItem) << "the caption is no item";

    // Items of their own height, in canvas units.
    dropdown->itemHeight = 10;
    canvas.scaleFactor = 2;
    Step();
    // The caption's 200 units become 400 pixels at scale 2, and the item height of 10 units
    // becomes 20 pixels.
    EXPECT_EQ(dropdown->ItemRect(1).size, Vec2(400, 20));
}

TEST_F(DropdownTest, OneListIsOpenAtATimeAndDisablingClosesIt) {
    auto& r = AddRect("other", {500, 400}, {200, 40});
    r.GetObject().AddComponent<engine::Image>();
    auto& other = r.GetObject().AddComponent<Dropdown>();
    other.SetOptions({"x", "y"});
    ClickAt(kCaption);
    // Opening a second list closes the first, so the popup must now be the second dropdown's
    // object.
    other.Show();
    EXPECT_FALSE(dropdown->IsOpen());
    EXPECT_TRUE(other.IsOpen());
    EXPECT_EQ(events.Popup(), &other.GetObject());

    // Deactivating the owner must also clear the popup. If it stayed set, the click on the caption
    // below would not reach the dropdown.
    other.GetObject().SetActive(false);
    EXPECT_FALSE(other.IsOpen());
    EXPECT_EQ(events.Popup(), nullptr);
    ClickAt(kCaption);
    EXPECT_TRUE(dropdown->IsOpen()) << "pointers reach the elements again";

    // The list is closed first, because a click on the caption of an open list closes it anyway
    // and would hide whether interactable was respected.
    dropdown->Hide();
    dropdown->interactable = false;
    ClickAt(kCaption);
    EXPECT_FALSE(dropdown->IsOpen()) << "not interactable";
}

TEST_F(DropdownTest, EventSystemGivesTheServiceItsSettingsWhileItRuns) {
    testing_support::PointerRecorder* recorder = nullptr;
    {
        auto& r = AddRect("pad", {400, 0}, {300, 300});
        r.GetObject().AddComponent<engine::Image>();
        recorder = &r.GetObject().AddComponent<testing_support::PointerRecorder>();
    }
    // Presses on the pad, moves by the given distance in one go and releases, then returns how
    // many drags began. The recorder is cleared first, so earlier strokes do not count.
    auto drags = [&](float distance) {
        recorder->calls.clear();
        PressAt({450, 100});
        MoveTo({450 + distance, 100});
        ReleaseAt({450 + distance, 100});
        return std::count(recorder->calls.begin(), recorder->calls.end(), "BeginDrag");
    };
    EXPECT_EQ(engine::EventSystem::Current(runtime), nullptr);
    EXPECT_EQ(drags(5), 1) << "the service's own threshold, 0";

    auto& first = Create("EventSystem").AddComponent<engine::EventSystem>();
    first.dragThreshold = 10;
    auto& second = Create("EventSystem").AddComponent<engine::EventSystem>();
    second.dragThreshold = 20;
    EXPECT_EQ(engine::EventSystem::Current(runtime), &second) << "the latest enabled";
    // The stroke of 15 is below the second system's threshold of 20 but above the first's 10. The
    // same stroke therefore gives 0 drags now and 1 once the second is disabled, which shows whose
    // setting is in force.
    EXPECT_EQ(drags(15), 0);
    second.SetEnabled(false);
    EXPECT_EQ(engine::EventSystem::Current(runtime), &first);
    EXPECT_EQ(drags(15), 1);
    first.GetObject().SetActive(false);
    EXPECT_EQ(engine::EventSystem::Current(runtime), nullptr);
}

}  // namespace
