#include "support/menus_fixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// The level's eight controls in the order MyPosition holds them, with the
// layout-window slot each one is placed from.
struct LevelControl {
    const char* name;
    int slot;
};
constexpr LevelControl kLevelControls[] = {{"Beg", 0},   {"Fire", 1},      {"Down", 2},     {"Up", 3},
                                           {"Scope", 4}, {"Healthbar", 6}, {"Joystick", 7}, {"Inventory", 8}};

class SavedLayout : public testing_support::MenusTest {
protected:
    static Vec3 Centre(Vec2 min) { return {min.x + kControlSize.x / 2, min.y + kControlSize.y / 2, 0}; }
    void OpenWindow() {
        ASSERT_TRUE(runtime.LoadSceneNow(0));
        Step();
        Press("SettingBtn");
        Press("CustomBtn");
        Step();
    }
    // From the open layout window back through the settings panel into the level.
    void CloseWindowAndPlay() {
        Press("SettingBackBtn");
        Press("BackBtn");
        Press("PlayBtn");
        ASSERT_EQ(runtime.Scenes().CurrentIndex(), 1);
        Step();
    }
    void ExpectLevelAt(const std::array<Vec3, dragable_UI::kSlotCount>& where, const char* when) {
        for (const LevelControl& c : kLevelControls)
            EXPECT_EQ(PositionOf(c.name), where[c.slot]) << c.name << " " << when;
    }
};

TEST_F(SavedLayout, WithoutASaveTheLevelKeepsItsSceneLayout) {
    OpenWindow();
    DragControl("Beg", {300, 150});
    CloseWindowAndPlay();
    Step(3);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(PositionOf(kLevelControls[i].name), Centre(LevelSlot(i)));
}

TEST_F(SavedLayout, SavedPlacesWinInEveryLaterLoadAndTheBombSlotMovesNothing) {
    OpenWindow();
    DragControl("Beg", {300, 150});
    Press("SaveBtn");
    // Saving is not a snapshot: moves after the press count.
    DragControl("Beg", {200, 180});
    DragControl("Fire", {0, 0});
    std::array<Vec3, dragable_UI::kSlotCount> window;
    for (int i = 0; i < dragable_UI::kSlotCount; ++i) window[i] = PositionOf(kControls[i]);
    ASSERT_EQ(window[0], Vec3(200, 180, 0));
    CloseWindowAndPlay();
    ExpectLevelAt(window, "after the first load");
    for (const LevelControl& c : kLevelControls)
        EXPECT_NE(PositionOf(c.name), window[5]) << c.name << " must not take the bomb's place";

    // Anything else that moves a control is undone the next frame.
    Obj("Scope").GetTransform().SetPosition({640, 320, 0});
    Step();
    EXPECT_EQ(PositionOf("Scope"), window[4]);

    // Back to the menu with the window closed, and into the level again.
    Press("QuitBtn");
    Press("PlayBtn");
    Step();
    ExpectLevelAt(window, "after a second load");

    // The window's copies start at their scene places again and the table follows them once it runs.
    Press("MenuBtn");
    Press("SettingBtn");
    Press("CustomBtn");
    Step();
    CloseWindowAndPlay();
    std::array<Vec3, dragable_UI::kSlotCount> fresh;
    for (int i = 0; i < dragable_UI::kSlotCount; ++i) fresh[i] = Centre(WindowSlot(i));
    ExpectLevelAt(fresh, "after the window ran again");
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << ::testing::PrintToString(log.Texts());
}

}  // namespace
