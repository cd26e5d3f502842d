// Canvas: the root of a screen-space UI tree, drawn over the scene. Its
// rectangle is the whole screen: the Input service's screen size, or
// `referenceSize` when the runtime has no Input service. Canvases draw in
// ascending sortOrder (equal orders in scene order), so a higher order is on
// top for drawing and for pointer hits. A canvas below another canvas is
// part of the outer one's tree and draws in its order. While it runs (from
// its enable step to its disable step) a canvas is listed with the UI event
// service, which lays out only the listed canvases.
#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/ui/screen_rect.h"

namespace engine {

class Canvas : public Component {
public:
    int sortOrder = 0;
    // Canvas units to screen pixels; values at or below 0 read as 1.
    float scaleFactor = 1;
    Vec2 referenceSize{1920, 1080};

    ScreenRect Rect() const;
    float Scale() const { return scaleFactor > 0 ? scaleFactor : 1.0f; }
    // No canvas above it in the hierarchy.
    bool IsRoot() const;

    void Enabled() override;
    void Disabled() override;

    static void Describe(ClassBuilder<Canvas>& c);
};

class Runtime;
// The whole screen of a runtime: its Input service's screen size, else `fallback`.
ScreenRect ScreenOf(const Runtime* runtime, Vec2 fallback = {1920, 1080});

}  // namespace engine
