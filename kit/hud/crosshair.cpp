/*
 * Drives the parts of the aiming mark through references to their rectangles and images. SetUp has
 * to come first, because it finds the images that SetColor and SetPointSprite change; the other
 * methods then switch, move, tint or re-dress the parts. They are const because they change the
 * referenced objects and not the crosshair's own fields. The current colour type is static, so it
 * is shared by all crosshairs and put back to normal by a process reset.
 */
#include "kit/hud/crosshair.h"

#include "engine/core/process_state.h"
#include "engine/core/scene_object.h"
#include "kit/hud/hud_elements.h"
#include "kit/settings/settings_links.h"

namespace Tarrow {

namespace {

// The plain point, and a prompt sprite in its place, in canvas units.
constexpr engine::Vec2 kPointSize{2, 2};
constexpr engine::Vec2 kPromptSize{64, 64};

// An unassigned part is passed over, so a crosshair may lack some of its pieces.
void ShowObject(const engine::Component* c, bool on) {
    if (c) c->GetObject().SetActive(on);
}

}  // namespace

// The variable exists for its initialiser, which registers the reset when the program's statics
// are set up.
const bool Crosshair::s_resetRegistered =
    engine::ProcessState::OnReset([] { s_currentColorType = ECrosshairColor::Normal; });

// The five images are left out of the fields because SetUp derives them from the rectangles.
void Crosshair::Describe(engine::RecordBuilder<Crosshair>& r) {
    r.Name("Crosshair");
    r.Field("pointRT", &Crosshair::pointRT)
        .Field("upRT", &Crosshair::upRT)
        .Field("downRT", &Crosshair::downRT)
        .Field("leftRT", &Crosshair::leftRT)
        .Field("rightRT", &Crosshair::rightRT)
        .Field("normalColor", &Crosshair::normalColor)
        .Field("damagerColor", &Crosshair::damagerColor)
        .Field("onDamageColor", &Crosshair::onDamageColor)
        .Field("pointIcon", &Crosshair::pointIcon)
        .Field("cancelIcon", &Crosshair::cancelIcon)
        .Field("handIcon", &Crosshair::handIcon)
        .Field("swapIcon", &Crosshair::swapIcon)
        .Field("ammoIcon", &Crosshair::ammoIcon)
        .Field("healthIcon", &Crosshair::healthIcon)
        .Field("damageIndicator", &Crosshair::damageIndicator);
}

void Crosshair::SetUp() {
    const auto imageOf = [](const engine::Ref<engine::UiRect>& rect) -> engine::Image* {
        return rect ? rect->GetComponent<engine::Image>() : nullptr;
    };
    pointImg = imageOf(pointRT);
    upImg = imageOf(upRT);
    downImg = imageOf(downRT);
    leftImg = imageOf(leftRT);
    rightImg = imageOf(rightRT);
    if (engine::Image* point = pointImg.Get()) point->sprite = pointIcon;
    // Only the alpha goes to 0: the marker's object stays active and keeps the rest of its colour.
    if (engine::Image* marker = damageIndicator.Get()) marker->color.a = 0;
    // This comes after the image lookups, since SetColor tints only images already found.
    SetColor(ECrosshairColor::Normal);
}

void Crosshair::SetActive(ECrosshairView view) const {
    const bool point = view == ECrosshairView::OnlyPoint || view == ECrosshairView::All;
    const bool lines = view == ECrosshairView::OnlyCross || view == ECrosshairView::All;
    ShowObject(pointRT.Get(), point);
    for (const auto* line : {&upRT, &downRT, &leftRT, &rightRT}) ShowObject(line->Get(), lines);
}

// A value of 30 puts the upper line at (0, 15) and the left one at (-15, 0). While the HUD is
// hidden the lines keep their last place.
void Crosshair::UpdatePosition(float value) const {
    if (!HudElements::isActive()) return;
    const float gap = value * 0.5f;
    if (engine::UiRect* up = upRT.Get()) up->anchoredPosition = {0, gap};
    if (engine::UiRect* down = downRT.Get()) down->anchoredPosition = {0, -gap};
    if (engine::UiRect* left = leftRT.Get()) left->anchoredPosition = {-gap, 0};
    if (engine::UiRect* right = rightRT.Get()) right->anchoredPosition = {gap, 0};
}

void Crosshair::SetColor(ECrosshairColor type) const {
    const engine::Color colour = type == ECrosshairColor::Damager ? damagerColor : normalColor;
    // The type is stored as given, even when it shows the normal colour or no image is there to
    // tint.
    s_currentColorType = type;
    for (const auto* image : {&pointImg, &upImg, &downImg, &leftImg, &rightImg})
        if (engine::Image* i = image->Get()) i->color = colour;
}

void Crosshair::SetPointSprite(ECrosshairMode mode) const {
    engine::UiRect* point = pointRT.Get();
    engine::Image* image = pointImg.Get();
    // Showing only the point also hides the four lines, and nothing in this method turns them on
    // again itself.
    const auto prompt = [&](const engine::Ref<engine::Sprite>& icon) {
        if (point) point->sizeOffset = kPromptSize;
        SetActive(ECrosshairView::OnlyPoint);
        if (image) image->sprite = icon;
    };
    switch (mode) {
        case ECrosshairMode::None:
        case ECrosshairMode::Point:
            if (point) point->sizeOffset = mode == ECrosshairMode::None ? engine::Vec2(0) : kPointSize;
            // The hook may be unset, hence the test. It is what lets the weapons bring back the
            // lines that a prompt has hidden.
            if (SettingsLinks::updateWeaponHud) SettingsLinks::updateWeaponHud(true);
            // A prompt leaves its own sprite on the point, so the plain one has to be put back
            // here.
            if (image) image->sprite = pointIcon;
            break;
        case ECrosshairMode::Cancel:
            prompt(cancelIcon);
            break;
        case ECrosshairMode::Hand:
            prompt(handIcon);
            break;
        case ECrosshairMode::Swap:
            prompt(swapIcon);
            break;
        case ECrosshairMode::Ammo:
            prompt(ammoIcon);
            break;
        case ECrosshairMode::Health:
            prompt(healthIcon);
            break;
    }
}

}  // namespace Tarrow
