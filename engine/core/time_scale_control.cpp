/*
 * Swaps the runtime's time scale for pausedScale and back, with m_paused telling whether a kept
 * scale is waiting.
 */
#include "engine/core/time_scale_control.h"

#include "engine/core/runtime.h"

namespace engine {

void TimeScaleControl::Pause() {
    Time& time = GetRuntime().GetTime();
    // A second pause keeps the scale from before the first.
    if (!m_paused) m_keptScale = time.timeScale;
    m_paused = true;
    time.timeScale = pausedScale;
}

void TimeScaleControl::Resume() {
    // Disabled() also ends here; without a pause, m_keptScale would overwrite the scale in force.
    if (!m_paused) return;
    m_paused = false;
    // Kept 0.5, then 2 set during the pause: 0.5 returns.
    GetRuntime().GetTime().timeScale = m_keptScale;
}

void TimeScaleControl::Describe(ClassBuilder<TimeScaleControl>& c) {
    c.Name("TimeScaleControl");
    c.Field("pausedScale", &TimeScaleControl::pausedScale);
    c.Operation("Pause", &TimeScaleControl::Pause).Operation("Resume", &TimeScaleControl::Resume);
}

ENGINE_REGISTER_CLASS(TimeScaleControl);

}  // namespace engine
