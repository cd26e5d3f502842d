// EventSystem: the component a scene's "EventSystem" object carries, the
// scene's side of the UI event service (UiDispatcher). The service sends
// pointer events to the UI with or without one; while an EventSystem runs
// (from its enable step to its disable step) its settings are the ones the
// service uses, the latest enabled one's when there are several. Code that
// wants the scene to hold one looks for it with Current().
#pragma once

#include "engine/core/component.h"

namespace engine {

class EventSystem : public Component {
public:
    // Pixels a pressed pointer must move before the press becomes a drag.
    float dragThreshold = 0;

    // The running EventSystem of the runtime's UI event service, or null.
    static EventSystem* Current(const Runtime& runtime);

    void Enabled() override;
    void Disabled() override;

    static void Describe(ClassBuilder<EventSystem>& c);
};

}  // namespace engine
