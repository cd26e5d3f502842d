/*
 * Checks dragging the on-screen controls in the layout window and how long their positions last.
 * OpenWindow() goes through the real menu to reach the window; a held control then follows the
 * pointer, and the positions of all controls are mirrored in a static table indexed like
 * kControls. Because the table and the saved flag are static, they outlive scene loads and must be
 * reset explicitly.
 */
#include "support/menus_fixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;

class ControlLayout : public testing_support::MenusTest {
protected:
    void OpenWindow() {
        ASSERT_TRUE(runtime.LoadSceneNow(0));
        Step();
        Press("SettingBtn");
        Press("CustomBtn");
        ASSERT_TRUE(Obj("Canvaswin").ActiveInHierarchy());
        // Gives the controls one frame in the open window before a test reads the table.
        Step();
    }
    // Turns the lower corner of a control into its pivot position, which lies half a control size
    // further along both axes.
    static Vec3 Centre(Vec2 min) { return {min.x + kControlSize.x / 2, min.y + kControlSize.y / 2, 0}; }
    bool Dragging(const char* name) { return Obj(name).GetComponent<dragable_UI>()->drag; }
};

TEST_F(ControlLayout, HeldControlFollowsThePointerAndTheTableFollowsEveryControl) {
    OpenWindow();
    for (int i = 0; i < dragable_UI::kSlotCount; ++i)
        EXPECT_EQ(dragable_UI::myposition[i], Centre(WindowSlot(i))) << kControls[i];

    // Grabbed off-centre: the pivot jumps to the pointer.
    const Vec3 beg = PositionOf("Beg");
    const Vec2 grab{beg.x + 15, beg.y - 10};
    PressAt(grab);
    EXPECT_TRUE(Dragging("Beg"));
    EXPECT_FALSE(Dragging("Fire")) << "only the pressed control is held";
    EXPECT_EQ(PositionOf("Beg"), Vec3(grab.x, grab.y, 0));
    MoveTo({300, 150});
    EXPECT_EQ(PositionOf("Beg"), Vec3(300, 150, 0));
    EXPECT_EQ(dragable_UI::myposition[0], Vec3(300, 150, 0));

    // Released: it stays where the last held frame put it.
    ReleaseAt({320, 170});
    EXPECT_FALSE(Dragging("Beg"));
    MoveTo({500, 100});
    EXPECT_EQ(PositionOf("Beg"), Vec3(300, 150, 0));

    // The origin is taken as it is: the pivot lands exactly on the pointer, with no clamping.
    DragControl("Fire", {0, 0});
    EXPECT_EQ(dragable_UI::myposition[1], Vec3(0, 0, 0));
    EXPECT_EQ(dragable_UI::myposition[5], PositionOf("Bomb")) << "the bomb copy has its slot too";
    // Compares the whole table again, since a drag must not write into the slot of another
    // control.
    for (int i = 0; i < dragable_UI::kSlotCount; ++i)
        EXPECT_EQ(dragable_UI::myposition[i], PositionOf(kControls[i])) << kControls[i];
    EXPECT_FALSE(dragable_UI::SaveBtnpressed) << "dragging alone saves nothing";
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << ::testing::PrintToString(log.Texts());
}

TEST_F(ControlLayout, SaveSurvivesSceneLoadsButNotAFreshProcessState) {
    OpenWindow();
    DragControl("Beg", {300, 150});
    Press("SaveBtn");
    EXPECT_TRUE(dragable_UI::SaveBtnpressed);
    Press("SettingBackBtn");
    Press("BackBtn");
    Press("PlayBtn");
    Press("QuitBtn");
    // The three loads are the opening LoadSceneNow(), the level through PlayBtn and the menu again
    // through QuitBtn.
    ASSERT_EQ(runtime.Scenes().LoadCount(), 3);
    EXPECT_TRUE(dragable_UI::SaveBtnpressed);
    EXPECT_EQ(dragable_UI::myposition[0], Vec3(300, 150, 0));

    engine::ProcessState::ResetAll();
    EXPECT_FALSE(dragable_UI::SaveBtnpressed);
    for (const Vec3& slot : dragable_UI::myposition) EXPECT_EQ(slot, Vec3(0));
}

}  // namespace
