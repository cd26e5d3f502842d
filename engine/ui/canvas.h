// Canvas: the root of a screen-space UI tree, drawn over the scene. Its
// rectangle is the whole screen: the Input service's screen size, or
// `referenceSize` when the runtime has no Input service. Canvases draw in
// ascending sortOrder (equal orders in scene order), so a higher order is on
// top for drawing and for pointer hits. A canvas below another canvas is
// part of the outer one's tree and draws in its order. While it runs (from
// its enable step to its disable step) a canvas is listed with the UI event
// service, which lays out only the listed canvases.
//
// Scale: UI sizes and offsets are canvas units; Scale() is the screen
// pixels per unit, the one factor that layout, pointer hits and drawing
// use. ConstantPixels keeps `scaleFactor` on every screen. ScaleWithScreen
// fits the `referenceSize` rectangle into the screen: the factor is the
// smaller of width / reference width and height / reference height, so the
// canvas is never smaller than the reference size in either direction. A
// layout that fits the reference size without overlaps, its elements
// anchored to the edges, corners or centre, therefore fits every screen
// shape: elements keep their size relative to the screen's shorter side and
// only move apart along the longer one.
#pragma once

#include <array>
#include <utility>

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/ui/screen_rect.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixels, ScaleWithScreen };
template <>
struct EnumNames<CanvasScaleMode> {
    static constexpr std::array<std::pair<CanvasScaleMode, const char*>, 2> values{
        {{CanvasScaleMode::ConstantPixels, "ConstantPixels"},
         {CanvasScaleMode::ScaleWithScreen, "ScaleWithScreen"}}};
};

class Canvas : public Component {
public:
    int sortOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixels;
    // ConstantPixels: canvas units to screen pixels; values at or below 0 read as 1.
    float scaleFactor = 1;
    // ScaleWithScreen: the screen size the layout is made for.
    Vec2 referenceSize{1920, 1080};

    ScreenRect Rect() const;
    // Screen pixels per canvas unit on the current screen.
    float Scale() const { return ScaleFor(Rect().size); }
    // Screen pixels per canvas unit on a screen of that size.
    float ScaleFor(Vec2 screenSize) const;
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
