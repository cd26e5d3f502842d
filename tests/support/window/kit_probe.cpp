/*
 * Samples the view, target, weapon, pause state and menu at a fixed frame interval and writes them
 * as one log line. It only reads, looking everything up again for each sample, so parts that are
 * missing show as fallback values.
 */
#include "support/window/kit_probe.h"

#include <cstdio>

#include "engine/core/data_rule.h"
#include "engine/core/runtime.h"
#include "kit/health/damage/i_health.h"
#include "kit/hud/menu_elements.h"
#include "kit/input/pause_control.h"
#include "kit/weapons/firearms.h"

namespace testing_support {

void KitProbe::Frame() {
    // With `every` at 10 the lines come on frames 10, 20 and 30; zero would divide by zero here.
    if (++m_frames % every != 0) return;
    const engine::Transform* v = view.Get();
    const engine::SceneObject* t = target.Get();
    const Tarrow::IHealth* health = t ? t->GetComponent<Tarrow::IHealth>() : nullptr;
    const engine::SceneObject* w = weapon.Get();
    const Tarrow::Firearms* firearm = w ? w->GetComponent<Tarrow::Firearms>() : nullptr;
    const Tarrow::MenuElements* menu = Tarrow::MenuElements::Instance();
    char line[160];
    // snprintf cuts the text to the buffer, terminator included. A missing menu and an inactive
    // one both print 0.
    std::snprintf(
        line, sizeof line, "KitProbe frame %d: yaw %.1f, target health %d, ammo %d, paused %d, menu %d",
        m_frames, v ? static_cast<double>(v->EulerAngles().y) : -1.0, health ? health->CurrentHealth() : -1,
        firearm ? firearm->currentSlot().currentAmmo : -1, Tarrow::PauseControl::GameIsPaused() ? 1 : 0,
        menu && menu->GetObject().ActiveInHierarchy() ? 1 : 0);
    GetRuntime().GetLog().Info(line);
}

void KitProbe::Describe(engine::ClassBuilder<KitProbe>& c) {
    c.Name("KitProbe");
    // The rule ties `every` to values above 0, which the modulo in Frame depends on.
    c.Field("view", &KitProbe::view)
        .Field("target", &KitProbe::target)
        .Field("weapon", &KitProbe::weapon)
        .Field("every", &KitProbe::every, engine::FieldRule::Above(0));
}

}  // namespace testing_support

ENGINE_REGISTER_CLASS(testing_support::KitProbe);
