/*
 * Compares the screen size with the one last seen and, when it differs, rewrites the shared table
 * dragable_UI::myposition in place for the new size. m_screen is updated in the same pass, so a
 * change is carried once, and several changes are carried step by step from each size to the next.
 */
#include "app/play/saved_layout_keeper.h"

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_dispatcher.h"
#include "engine/ui/ui_rect.h"
#include "game/menus/dragable_ui.h"

namespace app {

namespace {
// The canvas whose units the controls are placed in: the first running one
// that scales with the screen, else the first one; null without canvases.
const engine::Canvas* LayoutCanvas(const engine::Runtime& runtime) {
    const auto* ui = runtime.FindService<engine::UiDispatcher>();
    if (!ui || ui->Canvases().empty()) return nullptr;
    for (const engine::Canvas* c : ui->Canvases())
        if (c->scaleMode == engine::CanvasScaleMode::ScaleWithScreen) return c;
    return ui->Canvases().front();
}
}  // namespace

SavedLayoutKeeper::SavedLayoutKeeper(engine::Runtime& runtime) : m_runtime(runtime) {
    if (const auto* input = runtime.FindService<engine::Input>()) m_screen = input->ScreenSize();
}

void SavedLayoutKeeper::LatchInput() {
    const auto* input = m_runtime.FindService<engine::Input>();
    if (!input || input->ScreenSize() == m_screen) return;
    const engine::Vec2 before = m_screen, after = input->ScreenSize();
    m_screen = after;
    const engine::Canvas* canvas = LayoutCanvas(m_runtime);
    // Each size needs its own scale, since the same canvas distance covers different pixels: 100
    // units are 100 pixels at scale 1 and 200 at scale 2. Without a canvas both are 1.
    const float oldScale = canvas ? canvas->ScaleFor(before) : 1.0f;
    const float newScale = canvas ? canvas->ScaleFor(after) : 1.0f;
    for (engine::Vec3& slot : dragable_UI::myposition) {
        const engine::Vec2 p = engine::CarryToScreen({slot.x, slot.y}, before, oldScale, after, newScale);
        slot = {p.x, p.y, slot.z};
    }
}

}  // namespace app
