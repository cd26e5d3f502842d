// CameraHeadBob: the walking cycle that paces the footsteps and offsets the
// camera. Its offsets are published process-wide for the weapon view.
#pragma once

#include "engine/core/component.h"

namespace Tarrow {

class CameraHeadBob : public engine::Component {
public:
    // Side and vertical offsets of the head bob; 0 while nobody bobs.
    static inline float xPos = 0;
    static inline float yPos = 0;

    static void Describe(engine::ClassBuilder<CameraHeadBob>& c);
};

}  // namespace Tarrow
