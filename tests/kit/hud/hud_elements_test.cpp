// The HUD as the weapons and the player character draw on it: which parts of
// the crosshair show, the spread of the cross, the weapon panel and the
// health bar.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/ui/sprite.h"
#include "support/rig_fixture.h"

namespace {

using Tarrow::ECrosshairView;
using Tarrow::EFiringMode;
using Tarrow::HudElements;

class HudTest : public kit_testing::RigTest {
protected:
    HudTest() : hud(MakeHud()) {}

    // Point, up, down, left, right: shown or not.
    std::array<bool, 5> Shown() const {
        const auto& c = hud.crosshair;
        return {c.pointRT->GetObject().ActiveSelf(), c.upRT->GetObject().ActiveSelf(),
                c.downRT->GetObject().ActiveSelf(), c.leftRT->GetObject().ActiveSelf(),
                c.rightRT->GetObject().ActiveSelf()};
    }

    HudElements& hud;
};

TEST_F(HudTest, IsTheSharedInstanceAndShownAsTheSettingsSay) {
    EXPECT_EQ(HudElements::Instance(), &hud);
    EXPECT_TRUE(HudElements::isActive());
}

TEST_F(HudTest, CrosshairViewsShowThePointTheLinesBothOrNeither) {
    using Parts = std::array<bool, 5>;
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
    std::vector<engine::Sprite> sprites(5);
    auto& panel = hud.weaponInformer;
    panel.SMAutomatic = &sprites[0];
    panel.SMSingle = &sprites[1];
    panel.SMDouble = &sprites[2];
    panel.SMTriple = &sprites[3];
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
    panel.UpdateAllAmmoInfo(-2);
    panel.UpdateAmmoIcon(&sprites[4]);
    EXPECT_EQ(panel.currentAmmoText->text, "30");
    EXPECT_EQ(panel.allAmmoText->text, "-2");
    EXPECT_EQ(panel.ammoIcon->sprite.Get(), &sprites[4]);
    panel.SetActive(false);
    EXPECT_FALSE(panel.ammoIcon->GetObject().ActiveSelf());
}

TEST_F(HudTest, TheHealthBarIsAsWideAsTheShareOfHealthLeft) {
    hud.healthBar.UpdateBar(50, 100);
    EXPECT_FLOAT_EQ(hud.healthBar.healthPanel->sizeOffset.x, 100);
    EXPECT_FLOAT_EQ(hud.healthBar.healthPanel->sizeOffset.y, 20);
    EXPECT_EQ(hud.healthBar.healthText->text, "50");
    hud.healthBar.UpdateBar(3, 0);  // no maximum: left as it was
    EXPECT_FLOAT_EQ(hud.healthBar.healthPanel->sizeOffset.x, 100);
}

}  // namespace
