/*
 * Walks through the menus by pressing buttons and checks which panels are shown, which scene is
 * loaded and when quitting is requested. MenuFlow uses the real scenes, with the menu at index 0
 * and the level at index 1. SettingsTab instead builds a single tab with its panels by hand,
 * because it needs to hide the panel's parent and repaint the button between frames.
 */
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/menus/setting_btn_on_nd_off.h"
#include "support/menus_fixture.h"

namespace {

using engine::Color;
using engine::Vec2;

class MenuFlow : public testing_support::MenusTest {
protected:
    // Reads the object's own flag, not whether its parents are visible.
    bool Active(const char* name) { return Obj(name).ActiveSelf(); }
    void ExpectNoErrors() {
        EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << ::testing::PrintToString(log.Texts());
    }
};

TEST_F(MenuFlow, PanelsOpenAndCloseAndPlayLoadsTheLevelAtTheEndOfTheFrame) {
    ASSERT_TRUE(runtime.LoadSceneNow(0));
    Step();
    ASSERT_TRUE(Active("Warning"));
    Press("WarningOk");
    EXPECT_FALSE(Active("Warning"));

    Press("SettingBtn");
    EXPECT_TRUE(Active("SettingPanel"));
    Press("CustomBtn");
    EXPECT_TRUE(Active("Canvaswin"));
    EXPECT_TRUE(Active("SettingPanel")) << "the window opens on top of the settings panel";
    Press("SettingBackBtn");
    EXPECT_FALSE(Active("Canvaswin"));
    EXPECT_TRUE(Active("SettingPanel"));
    Press("BackBtn");
    EXPECT_FALSE(Active("SettingPanel"));
    EXPECT_EQ(runtime.Scenes().CurrentIndex(), 0);

    // The click happens in the release frame; the level replaces the menu when that frame ends.
    const Vec2 play{PositionOf("PlayBtn").x, PositionOf("PlayBtn").y};
    PressAt(play);
    EXPECT_EQ(runtime.Scenes().CurrentIndex(), 0);
    ReleaseAt(play);
    EXPECT_EQ(runtime.Scenes().CurrentIndex(), 1);
    // The direct load at the start counts as the first, the one by PlayBtn as the second.
    EXPECT_EQ(runtime.Scenes().LoadCount(), 2);
    EXPECT_EQ(runtime.FindObject("PlayBtn"), nullptr) << "the menu's objects went with the load";
    EXPECT_NE(runtime.FindObject("QuitBtn"), nullptr);
    ExpectNoErrors();
}

TEST_F(MenuFlow, LevelReturnsToTheMenuAndOnlyYesQuits) {
    // Starts in the level itself, so its buttons are tried without passing through the menu.
    // QuitBtn and MenuBtn both lead back to scene 0, and PlayBtn brings the level back in between.
    ASSERT_TRUE(runtime.LoadSceneNow(1));
    Step();
    Press("QuitBtn");
    EXPECT_EQ(runtime.Scenes().CurrentIndex(), 0);
    EXPECT_FALSE(runtime.QuitRequested()) << "QuitButton goes back to the menu, it does not quit";

    Press("PlayBtn");
    ASSERT_EQ(runtime.Scenes().CurrentIndex(), 1);
    Press("MenuBtn");
    EXPECT_EQ(runtime.Scenes().CurrentIndex(), 0);
    Press("PlayBtn");
    ASSERT_EQ(runtime.Scenes().CurrentIndex(), 1);

    Press("ExitBtn");
    EXPECT_TRUE(Active("Exitpopup"));
    // The popup is cancelled once before it is confirmed, to show that opening and closing it
    // requests nothing.
    Press("CancelBtn");
    EXPECT_FALSE(Active("Exitpopup"));
    EXPECT_FALSE(runtime.QuitRequested());
    Press("ExitBtn");
    Press("YesBtn");
    EXPECT_TRUE(runtime.QuitRequested());
    EXPECT_EQ(runtime.Scenes().CurrentIndex(), 1) << "quitting loads nothing";
    ExpectNoErrors();
}

// A settings tab: its button opens its panel and closes the controls panel.
class SettingsTab : public testing_support::MenusTest {
protected:
    static constexpr Color kOpen{0.2f, 0.6f, 1, 1};
    static constexpr Color kClosed{0.5f, 0.5f, 0.5f, 1};

    SettingsTab() {
        auto& group = AddPanel("TabGroup", {0, 0}, {800, 600}, nullptr, true);
        // The tab's panel is a child of the group while the controls panel stands outside it, so
        // hiding the group affects the visibility of the first alone.
        panel = &AddPanel("AudioPanel", {300, 0}, {200, 200}, &group.GetTransform(), false);
        controls = &AddPanel("ControlsPanel", {500, 0}, {200, 200}, nullptr, true);
        tab = &Create("Tab").AddComponent<SettingBtnOnNdOff>();
        tabButton =
            &AddButton("AudioTab", {20, 500}, nullptr, tab->GetObject(), "SettingBtnOnNdOff", "pressed");
        // A second handler on the same button: one press both opens the tab's panel and runs the
        // check that closes the controls panel. Handlers are bound by name as text, so a renamed
        // method must be changed here too.
        tabButton->onClick.Add(tab->GetObject(), "SettingBtnOnNdOff", "ControlButtonCheck");
        AddButton("AudioClose", {120, 500}, nullptr, tab->GetObject(), "SettingBtnOnNdOff", "Unpressed");
        tab->button = *tabButton;
        tab->MyPanel = *panel;
        tab->controlpanel = *controls;
        tab->mycolor = kOpen;
        tab->preColor = kClosed;
        groupObj = &group;
    }
    Color TabColor() { return tabButton->GetObject().GetComponent<engine::Image>()->color; }

    SettingBtnOnNdOff* tab = nullptr;
    engine::Button* tabButton = nullptr;
    engine::SceneObject* panel = nullptr;
    engine::SceneObject* controls = nullptr;
    engine::SceneObject* groupObj = nullptr;
};

TEST_F(SettingsTab, ColoursByThePanelsOwnFlagAndOnlyEverClosesTheControlsPanel) {
    Step();
    // The tint is applied by the script without any press: one frame with a closed panel is
    // enough.
    EXPECT_EQ(TabColor(), kClosed);

    // The panel's parent is hidden: the panel counts as open by its own flag.
    groupObj->SetActive(false);
    Press("AudioTab");
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_FALSE(panel->ActiveInHierarchy());
    EXPECT_EQ(TabColor(), kOpen);
    EXPECT_FALSE(controls->ActiveSelf());

    // Another tint lasts no longer than the next frame.
    tabButton->GetObject().GetComponent<engine::Image>()->color = Color::Red();
    Step();
    EXPECT_EQ(TabColor(), kOpen);

    // With the controls panel already hidden, the check leaves it hidden.
    Press("AudioTab");
    EXPECT_FALSE(controls->ActiveSelf());

    // The group is still hidden, so the change of colour again follows the panel's own flag.
    Press("AudioClose");
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(TabColor(), kClosed);
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << ::testing::PrintToString(log.Texts());
}

}  // namespace
