#include "support/weapon_view_fixture.h"

namespace {

using kit_testing::WeaponViewTest;
using Tarrow::EIronsightingMode;
using Tarrow::FirstPersonController;
using Tarrow::FirstPersonWeaponSway;

constexpr engine::Vec3 kZoomPos{0, -0.1f, 0.25f};

class IronsightTest : public WeaponViewTest {
protected:
    FirstPersonWeaponSway& MakeSight(EIronsightingMode mode) {
        Create("Weapons").AddComponent<Tarrow::WeaponsManager>().ironsightingMode = mode;
        return MakeWeapon([](FirstPersonWeaponSway& v) {
            v.zoomPos = kZoomPos;
            v.fpMoveSpeed = 0.9f;
            v.ironsightMoveSpeed = 0.5f;
        });
    }
    // A fresh manager and weapon, for one case of a table.
    void Remake(EIronsightingMode mode) {
        if (engine::SceneObject* old = runtime.FindObject("Weapons")) runtime.Destroy(*old);
        if (engine::Transform* old = camera->GetTransform().Find("Rifle")) runtime.Destroy(old->GetObject());
        Step();
        MakeSight(mode);
        Step();
    }
    static bool Zoomed() { return FirstPersonWeaponSway::ironsightZoomed(); }
    static bool Zooming() { return FirstPersonWeaponSway::ironsightZooming(); }

    void ExpectZoomedIn() {
        EXPECT_TRUE(Zoomed());
        EXPECT_FALSE(Zooming());
        EXPECT_FLOAT_EQ(MainCamera().fieldOfView, 40);
        EXPECT_FLOAT_EQ(secondCamera->fieldOfView, 30);
        // The idle drift goes on, calming down towards 1 / 1600 while aiming.
        EXPECT_LT(glm::distance(pivot->LocalPosition(), kZoomPos), 0.004f) << "at the zoom position";
        EXPECT_FLOAT_EQ(view->borderSize, 25 / 2.75f);
        EXPECT_FLOAT_EQ(FirstPersonWeaponSway::moveSpeed, 0.9f * 0.5f);
        EXPECT_FALSE(PointShown() || LinesShown()) << "no crosshair while aiming";
    }
    void ExpectZoomedOut() {
        EXPECT_FALSE(Zoomed());
        EXPECT_FALSE(Zooming());
        EXPECT_FLOAT_EQ(MainCamera().fieldOfView, 60);
        EXPECT_FLOAT_EQ(secondCamera->fieldOfView, 50);
        EXPECT_LT(glm::distance(pivot->LocalPosition(), view->NativePosition()), 0.004f);
        EXPECT_FLOAT_EQ(view->borderSize, 25);
        EXPECT_FLOAT_EQ(FirstPersonWeaponSway::moveSpeed, 0.9f);
        EXPECT_TRUE(PointShown() && LinesShown());
    }
};

TEST_F(IronsightTest, EachModeZoomsBothCamerasInAndOut) {
    // The input sequences that zoom in and out again in each mode. After a
    // press the routine runs until it arrives; the next input comes after.
    struct Case {
        EIronsightingMode mode;
        bool releaseToZoomOut;  // else a second press (and release) zooms out
    };
    for (const Case& k : {Case{EIronsightingMode::Press, true}, Case{EIronsightingMode::Click, false},
                          Case{EIronsightingMode::Mixed, true}}) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(k.mode));
        Remake(k.mode);
        HoldZoom();
        const int in = StepWhileZooming();
        EXPECT_GT(in, 10) << "the zoom is a smooth move, not a jump";
        ExpectZoomedIn();
        Step(5);
        ExpectZoomedIn();
        ReleaseZoom();
        Step();
        if (!k.releaseToZoomOut) {
            EXPECT_FALSE(Zooming()) << "a release does not leave a clicked zoom";
            HoldZoom();
            Step();
            ReleaseZoom();
        }
        EXPECT_TRUE(Zooming());
        StepWhileZooming();
        ExpectZoomedOut();
    }
}

TEST_F(IronsightTest, InputDuringAZoomRoutineIsIgnored) {
    struct Case {
        EIronsightingMode mode;
        bool zoomedAfter;  // after a short press and release during the zoom in
    };
    // Press: the release is seen once the zoom has arrived, and zooms out.
    // Click: the down zoomed in; a down during the routine would be ignored.
    // Mixed: the release falls into the zoom in, so the weapon stays zoomed.
    for (const Case& k : {Case{EIronsightingMode::Press, false}, Case{EIronsightingMode::Click, true},
                          Case{EIronsightingMode::Mixed, true}}) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(k.mode));
        Remake(k.mode);
        HoldZoom();
        Step(2);
        ReleaseZoom();
        Step(2);
        HoldZoom();  // a second down while zooming in
        Step();
        ReleaseZoom();
        ASSERT_TRUE(Zooming());
        StepWhileZooming();
        ASSERT_TRUE(Zoomed()) << "nothing cut the zoom in short";
        StepWhileZooming();
        EXPECT_EQ(Zoomed(), k.zoomedAfter);
    }
}

TEST_F(IronsightTest, AnInterruptedZoomEndsWhereItsInterruptionSays) {
    MakeSight(EIronsightingMode::Click);
    Step();
    HoldZoom();
    Step(5);
    ReleaseZoom();
    ASSERT_TRUE(Zooming());

    // Leaving the ironsight (reload, weapon change) never cuts a zoom in short.
    FirstPersonWeaponSway::IronsightUnzoom();
    EXPECT_TRUE(Zooming());
    EXPECT_FALSE(Zoomed());
    Step(3);

    // A full reset ends it at once: not zoomed, the pivot back at rest, the
    // fields of view where the routine left them.
    const float mainFov = MainCamera().fieldOfView, secondFov = secondCamera->fieldOfView;
    ASSERT_LT(mainFov, 60);
    ASSERT_GT(mainFov, 40);
    FirstPersonWeaponSway::FullReset();
    EXPECT_FALSE(Zooming() || Zoomed());
    EXPECT_EQ(pivot->LocalPosition(), view->NativePosition());
    Step(30);
    EXPECT_FLOAT_EQ(MainCamera().fieldOfView, mainFov);
    EXPECT_FLOAT_EQ(secondCamera->fieldOfView, secondFov);
}

TEST_F(IronsightTest, RunningLeavesTheIronsight) {
    MakeSight(EIronsightingMode::Click);
    Step();
    HoldZoom();
    Step();
    ReleaseZoom();
    StepWhileZooming();
    ASSERT_TRUE(Zoomed());
    FirstPersonController::isRunning = true;
    Step();
    EXPECT_TRUE(Zooming()) << "the run pose asks to leave the zoom";
    StepWhileZooming();
    ExpectZoomedOut();
    HoldZoom();
    Step(3);
    EXPECT_FALSE(Zooming() || Zoomed()) << "no zoom while running";
}

TEST_F(IronsightTest, TheCrosshairComesBackOnlyWhenTheSettingsShowIt) {
    MakeWeapon([](FirstPersonWeaponSway& v) { v.crosshairView = Tarrow::ECrosshairView::OnlyCross; });
    Step();
    HoldZoom();
    StepWhileZooming();
    ReleaseZoom();
    StepWhileZooming();
    EXPECT_FALSE(PointShown());
    EXPECT_TRUE(LinesShown()) << "the weapon's own crosshair view";
}

TEST_F(IronsightTest, TheZoomedSpreadIsNarrower) {
    MakeSight(EIronsightingMode::Press);
    HoldZoom();
    StepWhileZooming();
    Simulate(1);
    EXPECT_NEAR(firearm->dispersion, 25, 0.25f);
}

}  // namespace
