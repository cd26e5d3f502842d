// The desktop window: opens an SDL2 window with an OpenGL 3.3 core
// context, feeds the runtime's Input service from the mouse, touches and
// keyboard (the keyboard and mouse also through the on-screen controls, see
// app/play/desktop_controls.h; F11 toggles full screen), steps the runtime on
// the real clock and draws each frame after Step returns (scene through the
// main camera, then the UI in screen pixels, then the advert overlay while
// one is shown) and plays the runtime's sound through the audio device
// (app/window/audio_device.h).
// The runtime must already carry the standard services and a loaded scene.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"

namespace app {

// A primary-button click fed through the window's own event queue:
// pressed before frame `frame` is stepped (frames count from 1) and
// released before the next one. Position in pixels, y up from the bottom.
struct ScriptedClick {
    float x = 0, y = 0;
    int frame = 1;
};

// A primary-button drag fed the same way: pressed at `from` before frame
// `frame`, moved in `steps` equal steps (one before each following frame)
// to `to`, released before the frame after the last step.
struct ScriptedDrag {
    float fromX = 0, fromY = 0, toX = 0, toY = 0;
    int frame = 1, steps = 1;
};

// A window resize asked of SDL before frame `frame` is stepped, as a user's
// drag of the window's border would; the size change arrives as an event.
struct ScriptedResize {
    int width = 1, height = 1;
    int frame = 1;
};

// A key pressed through the window's own event queue before frame `from`
// is stepped and released before frame `to` (from + 1 for a tap).
struct ScriptedKey {
    int keycode = 0;  // SDL's
    int from = 1, to = 2;
};

// Motion of the mouse while the window holds it (SDL's relative mode): `dx`
// right and `dy` up, in window pixels, fed through the window's own event
// queue in `steps` equal parts, one before each frame from `frame` on. It
// carries the mouse's position unchanged, as a held mouse reports it, so a
// free pointer does not move.
struct ScriptedMotion {
    int dx = 0, dy = 0;
    int frame = 1, steps = 1;
};

struct WindowOptions {
    int width = 1280, height = 720;
    // Where textures are looked up by name (textures/<name>.png).
    std::string assetsFolder;
    // Stop after this many frames (0: run until quit).
    int frames = 0;
    // When set, the last frame's image is written here as a PNG.
    std::string screenshotPath;
    std::vector<ScriptedClick> clicks;
    std::vector<ScriptedDrag> drags;
    std::vector<ScriptedResize> resizes;
    std::vector<ScriptedKey> keys;
    std::vector<ScriptedMotion> motions;
    // The keyboard and the mouse play through the on-screen controls
    // (desktop_controls.h); off, they reach the game only as keys and the
    // mouse, and Escape quits.
    bool desktopControls = true;
    // Print median and 95th-percentile frame times at exit.
    bool reportFrameTimes = false;
    // Off: neither vsync nor the sleep-based frame cap (for measuring).
    bool paced = true;
    // Called before each frame is stepped, after the window's own input (an
    // autopilot feeds its fingers here).
    std::function<void(engine::Runtime&)> beforeFrame;
    // Called after each frame is stepped, before it is drawn; false ends the
    // run after this frame (which the screenshot then shows).
    std::function<bool(engine::Runtime&)> afterFrame;
    // A fixed frame time in seconds instead of the real clock (0: real clock).
    double fixedFrameTime = 0;
};

// Parses "X,Y@FRAME"; false when the text is not of that form.
bool ParseClick(const std::string& text, ScriptedClick& out);

// Parses "X1,Y1>X2,Y2@FRAME+STEPS"; false when the text is not of that form.
bool ParseDrag(const std::string& text, ScriptedDrag& out);

// Parses "WxH@FRAME"; false when the text is not of that form.
bool ParseResize(const std::string& text, ScriptedResize& out);

// Parses "NAME@FRAME" or "NAME@FROM-TO" with a key name SDL knows ("W",
// "Escape", "Space", "F11"); false otherwise.
bool ParseKey(const std::string& text, ScriptedKey& out);

// Parses "DX,DY@FRAME+STEPS"; false when the text is not of that form.
bool ParseMotion(const std::string& text, ScriptedMotion& out);

// Whether a window with an OpenGL 3.3 core context can be opened here; when
// not, `why` (if given) says what failed.
bool WindowAvailable(std::string* why = nullptr);

// Opens the window and runs frames until a quit is requested or
// options.frames have run: 0 when all went well, 1 when drawing could not
// be set up or the screenshot failed. Nothing (and nothing stepped) when
// no window can be opened here, so that the caller can run headless.
std::optional<int> RunWindow(engine::Runtime& runtime, const WindowOptions& options);

}  // namespace app
