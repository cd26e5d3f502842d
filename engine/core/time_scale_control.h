// TimeScaleControl: operations that scene data binds to buttons to stop and
// restart game time (a pause panel's open and resume buttons). Pausing keeps
// the scale that was in force and sets pausedScale; resuming puts the kept
// scale back. A pause never outlives the component: when it stops running
// (its scene unloads, say through a "back to menu" button) the kept scale is
// restored, so the next scene does not start frozen.
#pragma once

#include "engine/core/component.h"

namespace engine {

class TimeScaleControl : public Component {
public:
    float pausedScale = 0;

    void Pause();
    void Resume();
    bool Paused() const { return m_paused; }

    void Disabled() override { Resume(); }

    static void Describe(ClassBuilder<TimeScaleControl>& c);

private:
    bool m_paused = false;
    float m_keptScale = 1;
};

}  // namespace engine
