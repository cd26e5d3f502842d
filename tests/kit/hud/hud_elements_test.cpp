// The HUD as the weapons, the settings and the player character draw on it:
// its set-up, which parts of the crosshair show, the spread of the cross,
// its colours and prompt sprites, the weapon panel, the health bar, and the
// sway that follows the head bob.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/math/rotation.h"
#include "engine/ui/sprite.h"
#include "kit/movement/camera_head_bob.h"
#include "kit/settings/settings_links.h"
#include "support/rig_fixture.h"

namespace {

using Tarrow::CameraHeadBob;
using Tarrow::ECrosshairColor;
using Tarrow::ECrosshairMode;
using Tarrow::ECrosshairView;
using Tarrow::EFiringMode;
using Tarrow::HudElements;
using Tarrow::SettingsLinks;

// Gives each test a HUD built by the rig fixture, with its own icons, two crosshair colours and a
// camera under the HUD's transform.
class HudTest : public kit_testing::RigTest {
protected:
    // The callback writes to `icons` and `camera` while `hud` is being initialised, so both must
    // be declared above `hud`. If they came after it, the callback would take the address of an
    // element in a vector not yet constructed, and the null initialiser of `camera` would wipe the
    // pointer just stored.
    HudTest()
        : hud(MakeHud([this](HudElements& h) {
              h.crosshair.pointIcon = &icons[0];
              h.crosshair.damagerColor = {1, 1, 0, 1};
              h.crosshair.onDamageColor = {1, 0, 0, 0.5f};
              camera = &Create("HudCamera", &h.GetTransform()).AddComponent<engine::Camera>();
          })) {}

    // Point, up, down, left, right: shown or not.
    std::array<bool, 5> Shown() const {
        // The order here must match the expected arrays in the view test, because the five flags
        // carry no names.
        const auto& c = hud.crosshair;
        return {c.pointRT->GetObject().ActiveSelf(), c.upRT->GetObject().ActiveSelf(),
                c.downRT->GetObject().ActiveSelf(), c.leftRT->GetObject().ActiveSelf(),
                c.rightRT->GetObject().ActiveSelf()};
    }

    // The colours of point, up, down, left, right.
    std::array<engine::Color, 5> Colours() const {
        const auto& c = hud.crosshair;
        return {c.pointImg->color, c.upImg->color, c.downImg->color, c.leftImg->color, c.rightImg->color};
    }

    // Entry 0 is the plain point and 1 to 5 serve as prompt icons. The crosshair keeps addresses
    // of the elements, so the vector must not grow during a test.
    std::vector<engine::Sprite> icons = std::vector<engine::Sprite>(6);
    engine::Camera* camera = nullptr;
    HudElements& hud;
};

// Alpha 0 is how the pain images and the hit marker are hidden, so only that component is checked.
// The image references are asserted before they are used, since a wrong one would make the sprite
// and colour checks meaningless.
TEST_F(HudTest, SetUpHidesPainAndHitMarkerAndGivesTheCrosshairItsPointAndNormalColour) {
    const auto& c = hud.crosshair;
    EXPECT_EQ(hud.healthBar.painScreen->color.a, 0);
    EXPECT_EQ(hud.healthBar.painPointer->color.a, 0);
    EXPECT_EQ(c.damageIndicator->color.a, 0);
    ASSERT_EQ(c.pointImg.Get(), c.pointRT->GetComponent<engine::Image>());
    ASSERT_EQ(c.rightImg.Get(), c.rightRT->GetComponent<engine::Image>());
    EXPECT_EQ(c.pointImg->sprite.Get(), &icons[0]);
    for (const engine::Color& colour : Colours()) EXPECT_EQ(colour, engine::Color::White());
    // This is the full width of the bar, the 200 from which half health gives 100 in the health
    // bar test.
    EXPECT_FLOAT_EQ(hud.healthBar.starterX, 200);
    EXPECT_EQ(HudElements::cameraObj(), &camera->GetObject());
}

// Shown or hidden means the state of the camera's object, while the HUD's own object stays active
// in both cases.
TEST_F(HudTest, SetActiveShowsAndHidesTheHudsCamera) {
    ASSERT_TRUE(camera->GetObject().ActiveSelf());
    HudElements::SetActive(false);
    EXPECT_FALSE(HudElements::isActive());
    EXPECT_FALSE(camera->GetObject().ActiveSelf());
    EXPECT_TRUE(hud.GetObject().ActiveSelf());  // the HUD itself keeps running
    HudElements::SetActive(true);
    EXPECT_TRUE(camera->GetObject().ActiveSelf());
}

TEST_F(HudTest, TheSettingsStoreReachesTheHudWhileItExists) {
    // The links are checked before they are called, and a missing one ends the test here.
    ASSERT_TRUE(SettingsLinks::setHudActive && SettingsLinks::setCrosshairColor &&
                SettingsLinks::setCrosshairView);
    SettingsLinks::setHudActive(false);
    EXPECT_FALSE(HudElements::isActive());
    // Starting from the damager colour makes the switch back to normal visible. The crosshair is
    // white after set-up, so without this line the check for white would prove nothing.
    hud.crosshair.SetColor(ECrosshairColor::Damager);
    SettingsLinks::setCrosshairColor(ECrosshairColor::Normal);  // damage indication turned OFF
    EXPECT_EQ(Tarrow::Crosshair::currentColorType(), ECrosshairColor::Normal);
    EXPECT_EQ(hud.crosshair.pointImg->color, engine::Color::White());
    SettingsLinks::setCrosshairView(ECrosshairView::None);
    EXPECT_FALSE(hud.crosshair.pointRT->GetObject().ActiveSelf());

    // From here on `hud` refers to a destroyed object and must not be used. Only the static links
    // are read after the step.
    runtime.Destroy(hud.GetObject());
    Step();
    // The negated "or" demands that all three links are empty, so one left behind is enough to
    // fail.
    EXPECT_FALSE(SettingsLinks::setHudActive || SettingsLinks::setCrosshairColor ||
                 SettingsLinks::setCrosshairView);
}

TEST_F(HudTest, TheDamagerColourGoesToAllFiveImages) {
    hud.crosshair.SetColor(ECrosshairColor::Damager);
    EXPECT_EQ(Tarrow::Crosshair::currentColorType(), ECrosshairColor::Damager);
    for (const engine::Color& colour : Colours()) EXPECT_EQ(colour, (engine::Color{1, 1, 0, 1}));
    // The value 5 takes the fallback branch. The images are yellow at this point, so turning white
    // shows that the call did something.
    hud.crosshair.SetColor(static_cast<ECrosshairColor>(5));  // anything else is normal
    for (const engine::Color& colour : Colours()) EXPECT_EQ(colour, engine::Color::White());
}

TEST_F(HudTest, PromptSpritesShowAloneAtFullSizeAndThePlainPointLetsTheWeaponsRestoreTheView) {
    // The counter is static because the lambda below captures nothing. It is set to zero
    // separately, since a static is initialised only once even if the test runs again.
    static int refreshes = 0;
    refreshes = 0;
    // Adding the flag counts only calls that ask for a refresh: true adds 1 and false adds 0.
    SettingsLinks::updateWeaponHud = [](bool refresh) { refreshes += refresh; };
    auto& c = hud.crosshair;
    c.cancelIcon = &icons[1];
    c.handIcon = &icons[2];
    c.swapIcon = &icons[3];
    c.ammoIcon = &icons[4];
    c.healthIcon = &icons[5];
    struct Case {
        ECrosshairMode mode;
        engine::Vec2 size;
        const engine::Sprite* sprite;
        bool linesShown;  // the prompts hide the lines; the plain point leaves them
        int refreshes;
    };
    // Mode None gives the point size 0 by 0 but leaves its object active, so it vanishes through
    // its size. The five prompts use 64 by 64 and have a sprite each, so a mix-up between two of
    // them fails.
    const Case cases[] = {
        {ECrosshairMode::None, {0, 0}, &icons[0], true, 1},
        {ECrosshairMode::Point, {2, 2}, &icons[0], true, 1},
        {ECrosshairMode::Cancel, {64, 64}, &icons[1], false, 0},
        {ECrosshairMode::Hand, {64, 64}, &icons[2], false, 0},
        {ECrosshairMode::Swap, {64, 64}, &icons[3], false, 0},
        {ECrosshairMode::Ammo, {64, 64}, &icons[4], false, 0},
        {ECrosshairMode::Health, {64, 64}, &icons[5], false, 0},
    };
    for (const Case& k : cases) {
        // The lines are switched on again for each case, because the prompt before it may have
        // hidden them. The counter is cleared after this call, so only what SetPointSprite causes
        // is counted.
        c.SetActive(ECrosshairView::All);
        refreshes = 0;
        c.SetPointSprite(k.mode);
        const int mode = static_cast<int>(k.mode);
        EXPECT_EQ(c.pointRT->sizeOffset, k.size) << mode;
        EXPECT_EQ(c.pointImg->sprite.Get(), k.sprite) << mode;
        EXPECT_TRUE(c.pointRT->GetObject().ActiveSelf()) << mode;
        EXPECT_EQ(c.upRT->GetObject().ActiveSelf(), k.linesShown) << mode;
        EXPECT_EQ(refreshes, k.refreshes) << mode;
    }
}

TEST_F(HudTest, TheSwayFollowsTheHeadBobAndSettlesBack) {
    engine::Transform& sway = *hud.rotationElements;
    engine::UiRect& rect = *sway.GetObject().GetComponent<engine::UiRect>();
    // With 0.1 to the side the target is -(100 x 0.1) = -10, and with -0.04 vertically it is -(125
    // x -0.04) = 5.
    CameraHeadBob::xPos = 0.1f;
    CameraHeadBob::yPos = -0.04f;
    CameraHeadBob::xTilt = 2;
    CameraHeadBob::yTilt = -1;
    const engine::Vec2 bobbed(-10, 5);  // 100 x side, 125 x vertical, both against the bob
    const engine::Quat tilted = engine::math::Euler(-2.5f, -3, 0);
    Step();
    // Dividing by the target gives the share of the way covered in one frame. The bounds allow x
    // to reach between -0.5 and -5 of the -10.
    const float firstMove = rect.anchoredPosition.x / bobbed.x;
    EXPECT_GT(firstMove, 0.05f);  // it eases towards the bob, a fraction each frame
    EXPECT_LT(firstMove, 0.5f);
    // If every frame covers the same share of what is left, coming within 0.001 of a 10 unit move
    // after 61 frames needs a share of about 14%. A slower easing can pass the bounds above and
    // still fail here.
    Step(60);
    EXPECT_NEAR(rect.anchoredPosition.x, bobbed.x, 1e-3f);
    EXPECT_NEAR(rect.anchoredPosition.y, bobbed.y, 1e-3f);
    EXPECT_LT(engine::math::Angle(sway.LocalRotation(), tilted), 0.01f);

    // The bob values are static, so zeroing them both starts the way back and leaves no bob for a
    // later reader.
    CameraHeadBob::xPos = CameraHeadBob::yPos = CameraHeadBob::xTilt = CameraHeadBob::yTilt = 0;
    Step(60);
    EXPECT_NEAR(rect.anchoredPosition.x, 0, 1e-3f);
    EXPECT_NEAR(rect.anchoredPosition.y, 0, 1e-3f);
    EXPECT_LT(engine::math::Angle(sway.LocalRotation(), engine::math::Euler(0, 0, 0)), 0.01f);
}

TEST_F(HudTest, IsTheSharedInstanceAndShownAsTheSettingsSay) {
    EXPECT_EQ(HudElements::Instance(), &hud);
    EXPECT_TRUE(HudElements::isActive());
}

TEST_F(HudTest, CrosshairViewsShowThePointTheLinesBothOrNeither) {
    using Parts = std::array<bool, 5>;
    // Empty braces set all five flags to false. The order is that of Shown(): point, up, down,
    // left, right.
    const Parts all{true, true, true, true, true}, none{};
    const Parts cross{false, true, true, true, true}, point{true, false, false, false, false};
    struct Case {
        ECrosshairView view;
        Parts shown;
    };
    // Each view after All, so that what it hides is seen to go.
    for (const Case& c : {Case{ECrosshairView::OnlyCross, cross}, Case{ECrosshairView::OnlyPoint, point},
                          Case{ECrosshairView::None, none}, Case{static_cast<ECrosshairView>(7), none},
                          Case{ECrosshairView::All, all}}) {
        hud.crosshair.SetActive(ECrosshairView::All);
        hud.crosshair.SetActive(c.view);
        EXPECT_EQ(Shown(), c.shown) << static_cast<int>(c.view);
    }
}

TEST_F(HudTest, TheCrossSpreadsByHalfTheValueWhileTheHudIsShown) {
    hud.crosshair.UpdatePosition(50);
    EXPECT_EQ(hud.crosshair.upRT->anchoredPosition, engine::Vec2(0, 25));
    EXPECT_EQ(hud.crosshair.downRT->anchoredPosition, engine::Vec2(0, -25));
    EXPECT_EQ(hud.crosshair.leftRT->anchoredPosition, engine::Vec2(-25, 0));
    EXPECT_EQ(hud.crosshair.rightRT->anchoredPosition, engine::Vec2(25, 0));
    HudElements::SetActive(false);
    hud.crosshair.UpdatePosition(10);
    EXPECT_EQ(hud.crosshair.upRT->anchoredPosition, engine::Vec2(0, 25));
}

TEST_F(HudTest, TheWeaponPanelShowsAmmunitionAndTheFireModesSprite) {
    // One sprite for each fire mode plus one for the ammunition, so that a swapped pair shows up
    // as a different address.
    std::vector<engine::Sprite> sprites(5);
    auto& panel = hud.weaponInformer;
    panel.SMAutomatic = &sprites[0];
    panel.SMSingle = &sprites[1];
    panel.SMDouble = &sprites[2];
    panel.SMTriple = &sprites[3];
    // The value 9 is no named mode and takes the automatic sprite.
    const std::pair<EFiringMode, engine::Sprite*> modes[] = {{EFiringMode::Single, &sprites[1]},
                                                             {EFiringMode::Double, &sprites[2]},
                                                             {EFiringMode::Triple, &sprites[3]},
                                                             {EFiringMode::Automatic, &sprites[0]},
                                                             {static_cast<EFiringMode>(9), &sprites[0]}};
    for (const auto& [mode, sprite] : modes) {
        panel.UpdateShootingModeIcon(mode);
        EXPECT_EQ(panel.shootingModeIcon->sprite.Get(), sprite) << static_cast<int>(mode);
    }
    panel.UpdateCurrentAmmoInfo(30);
    // A negative count is written as it stands, with no clamping to zero.
    panel.UpdateAllAmmoInfo(-2);
    panel.UpdateAmmoIcon(&sprites[4]);
    EXPECT_EQ(panel.currentAmmoText->text, "30");
    EXPECT_EQ(panel.allAmmoText->text, "-2");
    EXPECT_EQ(panel.ammoIcon->sprite.Get(), &sprites[4]);
    panel.SetActive(false);
    EXPECT_FALSE(panel.ammoIcon->GetObject().ActiveSelf());
}

TEST_F(HudTest, TheHealthBarIsAsWideAsTheShareOfHealthLeft) {
    // Half of the full 200 is 100, and the height stays at 20 because only the width follows the
    // health.
    hud.healthBar.UpdateBar(50, 100);
    EXPECT_FLOAT_EQ(hud.healthBar.healthPanel->sizeOffset.x, 100);
    EXPECT_FLOAT_EQ(hud.healthBar.healthPanel->sizeOffset.y, 20);
    EXPECT_EQ(hud.healthBar.healthText->text, "50");
    // A maximum of 0 would mean dividing by zero, so the bar keeps the width of the call before,
    // 100.
    hud.healthBar.UpdateBar(3, 0);  // no maximum: left as it was
    EXPECT_FLOAT_EQ(hud.healthBar.healthPanel->sizeOffset.x, 100);
}

}  // namespace
