/*
 * Runs the game in an SDL window with an OpenGL 3.3 context and offers parsers for scripted input.
 * RunWindow owns the loop: it queues scripted events, drains SDL's queue through EventFeed into
 * the Input service, steps the runtime, draws the scene and then the UI, swaps, and paces the
 * frame. Scripted and real input take the same path through the queue. EventFeed remembers which
 * keys, buttons and fingers the game was told about, so presses and releases stay paired across
 * focus loss and the advert overlay. Display must outlive everything that uses GL or SDL.
 */
#include "app/window/window.h"

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <bitset>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>

#include "app/play/desktop_controls.h"
#include "app/window/audio_device.h"
#include "app/window/gl.h"
#include "app/window/key_map.h"
#include "app/window/scene_draw.h"
#include "app/window/ui_draw.h"
#include "engine/input/input.h"
#include "engine/services/advert.h"

namespace app {
namespace {

// If this file is missing, UiDrawer logs a warning and leaves out the texts; the window still
// runs.
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// SDL mouse buttons 1..5 (left, middle, right, x1, x2) as engine buttons.
int EngineButton(Uint8 sdlButton) {
    // SDL counts left, middle, right as 1, 2, 3, while the engine has right as 1 and middle as 2.
    // Further buttons can exceed the engine's count, so the caller checks the range.
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return sdlButton - 1;  // x1 -> 3, x2 -> 4
    }
}

// Must run before SDL_CreateWindow, which already reads these attributes. The 3.3 core profile
// matches the shaders' "#version 330 core".
void SetContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// SDL video with a window and a current GL context, released together.
struct Display {
    // These three fields record how far Open got, and the destructor releases just that much.
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool video = false;

    // Stops at the first step that fails, with the reason left in SDL_GetError. Callers must read
    // it before this object is destroyed.
    bool Open(const char* title, int width, int height, Uint32 flags) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        // Set straight after the subsystem starts, so a later failure still shuts SDL down.
        video = true;
        // Without a display SDL falls back to drivers that show nothing;
        // they count only when asked for by name (SDL_VIDEODRIVER).
        const char* driver = SDL_GetCurrentVideoDriver();
        const bool invisible =
            driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
        if (invisible && !SDL_getenv("SDL_VIDEODRIVER")) {
            SDL_SetError("no display: only the '%s' video driver is available", driver);
            return false;
        }
        SetContextAttributes();
        window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  flags | SDL_WINDOW_OPENGL);
        if (!window) return false;
        context = SDL_GL_CreateContext(window);
        return context != nullptr;
    }
    ~Display() {
        // The context goes before the window it was created for.
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        // SDL_Quit ends every SDL subsystem, not just video, so other users of SDL must be
        // finished by now.
        if (video) SDL_Quit();  // also ends SDL's D-Bus connection
    }
};

// Takes a copy to sort, so the caller's samples keep their order. With an even count it returns
// the upper of the middle two: 1, 2, 3, 4 gives 3.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Picks an actual sample without interpolating: p = 0.95 of 10 samples is index 9. The min
    // keeps p = 1 inside the vector.
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// Reads the back buffer, so it must be called after drawing and before the swap, which leaves that
// buffer's contents undefined.
bool WriteScreenshot(const std::string& path, int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's first row is the bottom one; PNG's is the top.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<size_t>(height - 1 - y) * row],
                    &pixels[static_cast<size_t>(y) * row], row);
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;  // the window has no transparency
    return stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row)) != 0;
}

// Turns SDL events into the Input service's feed, in pixels with y up.
class EventFeed {
public:
    // `controls` may be null: the keyboard and mouse then reach the game only as themselves.
    EventFeed(engine::Runtime& runtime, SDL_Window* window, DesktopControls* controls)
        : m_runtime(runtime), m_window(window), m_controls(controls) {}

    // Refreshes the sizes and the ratio of drawable pixels to window coordinates, which differ on
    // high density displays: 1600 pixels across an 800 wide window give 2. RunWindow calls it once
    // before the first event, since Pixel, ToWindow and the drawers depend on it.
    void Resize() {
        SDL_GL_GetDrawableSize(m_window, &m_width, &m_height);
        int w = 0, h = 0;
        SDL_GetWindowSize(m_window, &w, &h);
        m_windowWidth = w;
        m_windowHeight = h;
        m_scale = engine::Vec2(static_cast<float>(m_width) / static_cast<float>(std::max(w, 1)),
                               static_cast<float>(m_height) / static_cast<float>(std::max(h, 1)));
        if (auto* input = m_runtime.FindService<engine::Input>()) input->SetScreenSize(m_width, m_height);
    }
    // True once the window has the size and Resize has seen it too, so the drawable size is known
    // to be up to date as well.
    bool SizeIs(int windowWidth, int windowHeight) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(m_window, &w, &h);
        return w == windowWidth && h == windowHeight && m_windowWidth == w && m_windowHeight == h;
    }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Window coordinates (y down) of a pixel position (y up).
    engine::Vec2 ToWindow(engine::Vec2 p) const {
        // The inverse of Pixel: with scale 2 and a height of 1200, the pixel (100, 200) becomes
        // the window point (50, 500).
        return {p.x / m_scale.x, (static_cast<float>(m_height) - p.y) / m_scale.y};
    }

    // Routes one event. The desktop controls, when present, may claim pointer events before they
    // reach Input, and the advert takes presses made while it shows.
    void Handle(const SDL_Event& e) {
        engine::Input* input = m_runtime.FindService<engine::Input>();
        engine::AdvertService* advert = m_runtime.FindService<engine::AdvertService>();
        const bool advertShowing = advert && advert->IsShowing();
        switch (e.type) {
            case SDL_QUIT:
                // Just a request: the loop in RunWindow tests it at the top, so a frame under way
                // is finished.
                m_runtime.RequestQuit();
                break;
            case SDL_WINDOWEVENT:
                // SIZE_CHANGED also comes when the program changes the size, as with full screen
                // or a scripted resize; SDL's RESIZED event would miss those.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Resize();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && input) ReleaseEverything(*input);
                // The controls keep their own record of what is held, so they are released
                // separately from Input.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && m_controls) m_controls->ReleaseAll();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Repeats of a held key are no new presses.
                if (e.key.repeat) break;
                const engine::Key key = KeyFromSdl(e.key.keysym.sym);
                const bool down = e.type == SDL_KEYDOWN;
                if (input && key != engine::Key::None) {
                    const auto k = static_cast<size_t>(key);
                    // m_keys says what the game was told. A release that arrives after focus loss
                    // has already ended the key finds the bit clear and is dropped.
                    if (down && !m_keys[k]) input->PressKey(key);
                    if (!down && m_keys[k]) input->ReleaseKey(key);
                    m_keys[k] = down;
                }
                if (down && e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
                // With controls present they receive Escape like any other key; without them
                // Escape quits.
                if (m_controls && down)
                    m_controls->KeyDown(key);
                else if (m_controls)
                    m_controls->KeyUp(key);
                else if (down && e.key.keysym.sym == SDLK_ESCAPE)
                    m_runtime.RequestQuit();
                break;
            }
            case SDL_MOUSEMOTION: {
                // SDL also turns touches into mouse events; the finger events handle those, so
                // acting here would count them twice.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !input) break;
                const engine::Vec2 p = Pixel(e.motion.x, e.motion.y);
                // Motion is scaled to pixels, and y is negated because SDL counts downwards.
                const engine::Vec2 motion(static_cast<float>(e.motion.xrel) * m_scale.x,
                                          -static_cast<float>(e.motion.yrel) * m_scale.y);
                // A true result means the controls used the movement, and the game's pointer is
                // left alone.
                if (m_controls && m_controls->PointerMoved(p, motion)) break;
                // A held mouse reports motion only; its position stands still.
                if (SDL_GetRelativeMouseMode() == SDL_TRUE)
                    input->MovePointer(motion);
                else
                    input->SetPointer(p);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Mouse events that SDL makes from touches: the touches come on their own.
                if (e.button.which == SDL_TOUCH_MOUSEID || !input) break;
                const engine::Vec2 p = Pixel(e.button.x, e.button.y);
                const int b = EngineButton(e.button.button);
                // Must come before m_buttons is indexed.
                if (b < 0 || b >= engine::kPointerButtonCount) break;
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                // A press made while the advert covers the screen belongs to the advert.
                if (down && advertShowing) {
                    input->SetPointer(p);
                    // No PointerDown is sent and m_buttons stays clear, which is how the release
                    // is recognised below as not belonging to the game.
                    m_advertPress = b == 0 && AdvertCloseRect(m_width, m_height).Contains(p);
                    break;
                }
                if (m_controls && (down ? m_controls->ButtonDown(b, p) : m_controls->ButtonUp(b, p))) break;
                if (SDL_GetRelativeMouseMode() != SDL_TRUE) input->SetPointer(p);
                // A release whose press the game never saw. The advert closes if the left button
                // went down and came up on its close button; dragging on or off it does nothing. A
                // button held since before the advert has its bit set and skips this, so the game
                // still gets its PointerUp.
                if (!down && !m_buttons[b]) {
                    if (advert && advertShowing && m_advertPress && b == 0 &&
                        AdvertCloseRect(m_width, m_height).Contains(p))
                        advert->Close();
                    m_advertPress = false;
                    break;
                }
                if (down)
                    input->PointerDown(b);
                else
                    input->PointerUp(b);
                m_buttons[b] = down;
                break;
            }
            case SDL_MOUSEWHEEL:
                if (e.wheel.which == SDL_TOUCH_MOUSEID || !input) break;
                input->Scroll(static_cast<float>(e.wheel.y));
                // The wheel goes to both Input and the controls; neither can withhold it from the
                // other.
                if (m_controls) m_controls->Wheel(static_cast<float>(e.wheel.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                if (input) Finger(*input, e.tfinger, advert, advertShowing);
                break;
            default:
                break;
        }
    }

private:
    void ToggleFullscreen() {
        // Desktop full screen keeps the display's mode and stretches the window over it. The new
        // size arrives later as a size event, which calls Resize.
        const bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
        if (SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            m_runtime.GetLog().Warning(std::string("window: cannot change full screen: ") + SDL_GetError());
    }

    engine::Vec2 Pixel(int x, int y) const {
        return {static_cast<float>(x) * m_scale.x,
                static_cast<float>(m_height) - static_cast<float>(y) * m_scale.y};
    }

    // Handles one finger event. m_fingers ties SDL's finger ids to the engine's small ones; a
    // finger missing from it was put down on the advert or has already been cancelled.
    void Finger(engine::Input& input, const SDL_TouchFingerEvent& f, engine::AdvertService* advert,
                bool advertShowing) {
        // SDL gives touch positions as fractions of the window with y down: f.y = 0.25 on a height
        // of 1080 becomes 810.
        const engine::Vec2 p(f.x * static_cast<float>(m_width), (1.0f - f.y) * static_cast<float>(m_height));
        auto it = std::find_if(m_fingers.begin(), m_fingers.end(),
                               [&](const auto& e) { return e.first == f.fingerId; });
        if (f.type == SDL_FINGERDOWN) {
            if (advertShowing) {
                // A finger put down during the advert is not entered in m_fingers, so its later
                // moves do not reach the game, even once the advert has gone.
                if (AdvertCloseRect(m_width, m_height).Contains(p)) m_advertFinger = f.fingerId;
                return;
            }
            if (it != m_fingers.end()) return;
            // Engine ids are small: the lowest one no finger down now uses.
            int id = 0;
            // With ids 0 and 2 in use this stops at 1. An id can be used again once its finger is
            // lifted.
            while (std::any_of(m_fingers.begin(), m_fingers.end(),
                               [&](const auto& e) { return e.second == id; }))
                ++id;
            m_fingers.emplace_back(f.fingerId, id);
            input.TouchDown(id, p);
            return;
        }
        if (it == m_fingers.end()) {
            // As with the mouse, both the touch and the lift must be on the close button.
            if (f.type == SDL_FINGERUP && advert && advertShowing && m_advertFinger == f.fingerId &&
                AdvertCloseRect(m_width, m_height).Contains(p))
                advert->Close();
            if (f.type == SDL_FINGERUP && m_advertFinger == f.fingerId) m_advertFinger = -1;
            return;
        }
        if (f.type == SDL_FINGERMOTION) {
            input.TouchMove(it->second, p);
        } else {
            // The lift carries its own position, so the touch is moved there before it ends.
            input.TouchMove(it->second, p);
            input.TouchUp(it->second);
            m_fingers.erase(it);
        }
    }

    // Losing focus loses the releases too: end every key, button and touch now.
    void ReleaseEverything(engine::Input& input) {
        // Releases just what the tables say is held and then clears them, so the real releases,
        // should they still come, are ignored. Touches are cancelled and not lifted.
        for (size_t k = 0; k < m_keys.size(); ++k)
            if (m_keys[k]) input.ReleaseKey(static_cast<engine::Key>(k));
        m_keys.reset();
        for (int b = 0; b < engine::kPointerButtonCount; ++b)
            if (m_buttons[b]) input.PointerUp(b);
        m_buttons.reset();
        for (const auto& [sdl, id] : m_fingers) input.TouchCancel(id);
        m_fingers.clear();
    }

    engine::Runtime& m_runtime;
    SDL_Window* m_window;
    DesktopControls* m_controls;
    // Starting at 1 gives sensible values before the first Resize.
    int m_width = 1, m_height = 1;              // drawable pixels
    int m_windowWidth = 0, m_windowHeight = 0;  // window coordinates, as of the last size event
    engine::Vec2 m_scale{1};
    std::bitset<engine::kKeyCount> m_keys;
    std::bitset<engine::kPointerButtonCount> m_buttons;
    std::vector<std::pair<SDL_FingerID, int>> m_fingers;
    bool m_advertPress = false;
    // -1 while no finger is down on the close button.
    SDL_FingerID m_advertFinger = -1;
};

// A finger on the window's touch screen, at a point in window pixels.
void PushFingerEvent(Uint32 type, engine::Vec2 windowPoint, int width, int height) {
    SDL_Event e;
    // The fields not set below must read as zero; Handle looks at several of them.
    SDL_zero(e);
    e.type = type;
    // Scripted drags share one finger, so a second drag that starts while another is down has its
    // touch-down ignored by EventFeed::Finger.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 1;
    e.tfinger.x = windowPoint.x / static_cast<float>(std::max(width, 1));
    e.tfinger.y = windowPoint.y / static_cast<float>(std::max(height, 1));
    e.tfinger.pressure = 1;
    SDL_PushEvent(&e);
}

void PushClickEvent(SDL_Window* window, Uint32 type, engine::Vec2 windowPoint) {
    SDL_Event e;
    // Zeroing also sets the mouse id to 0, which is not SDL_TOUCH_MOUSEID, so Handle takes the
    // event for a real mouse.
    SDL_zero(e);
    e.type = type;
    const int x = static_cast<int>(windowPoint.x), y = static_cast<int>(windowPoint.y);
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = SDL_GetWindowID(window);
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.windowID = SDL_GetWindowID(window);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

void PushKeyEvent(SDL_Window* window, Uint32 type, SDL_Keycode code) {
    SDL_Event e;
    // This leaves the repeat flag at 0; a set flag would make Handle ignore the key.
    SDL_zero(e);
    e.type = type;
    e.key.windowID = SDL_GetWindowID(window);
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = code;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    SDL_PushEvent(&e);
}

// Relative motion as a held mouse reports it: the position stays where SDL
// has the mouse (y down in SDL's motion, up in ScriptedMotion).
void PushMotionEvent(SDL_Window* window, int dx, int dy) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window);
    // Uses the mouse's present position, so that when the mouse is not held the pointer does not
    // jump to (0, 0).
    SDL_GetMouseState(&e.motion.x, &e.motion.y);
    e.motion.xrel = dx;
    // Handle negates yrel again, so a positive dy reaches the game as upward motion.
    e.motion.yrel = -dy;
    SDL_PushEvent(&e);
}

// The window holds the mouse (SDL's relative mode: the cursor stays put and
// only motion arrives) while the game locks the pointer or the desktop
// controls want it, keeps it inside while the game confines it, and shows the
// cursor only while the game wants it visible and the mouse is not held.
void ApplyPointerLock(SDL_Window* window, const engine::Input& input, bool controlsLock, engine::Log& log) {
    const bool locked = controlsLock || input.GetPointerLock() == engine::PointerLock::Locked;
    // Called every frame, so it acts and logs just when the wanted state differs from SDL's. A
    // failed switch is tried again at the next call.
    if (locked != (SDL_GetRelativeMouseMode() == SDL_TRUE)) {
        if (SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) != 0)
            log.Warning(std::string("window: cannot lock the pointer: ") + SDL_GetError());
        else
            log.Info(locked ? "window: pointer locked (relative mouse mode on)"
                            : "window: pointer freed (relative mouse mode off)");
    }
    // A held mouse needs no confinement, so the lock takes precedence.
    const bool confined = !locked && input.GetPointerLock() == engine::PointerLock::Confined;
    if (confined != (SDL_GetWindowGrab(window) == SDL_TRUE))
        SDL_SetWindowGrab(window, confined ? SDL_TRUE : SDL_FALSE);
    // Asks SDL for the actual mode instead of using `locked`: if the lock failed, the cursor stays
    // visible for a game that wants it.
    const int shown =
        input.PointerVisible() && SDL_GetRelativeMouseMode() != SDL_TRUE ? SDL_ENABLE : SDL_DISABLE;
    if (SDL_ShowCursor(SDL_QUERY) != shown) SDL_ShowCursor(shown);
}

}  // namespace

// Reads "name@from" or "name@from-to", where the key goes down at frame from and up at frame to:
// "Space@10-20" holds it for ten frames. `out` is written on success alone.
bool ParseKey(const std::string& text, ScriptedKey& out) {
    // The last '@' separates the frames, so the key named "@" itself can be given as "@@5".
    const size_t at = text.rfind('@');
    if (at == std::string::npos || at == 0) return false;
    int from = 0, to = 0;
    char tail = 0;
    const std::string frames = text.substr(at + 1);
    const int read = std::sscanf(frames.c_str(), "%d-%d%c", &from, &to, &tail);
    // A lone number means one frame, so "A@5" runs from 5 to 6. A dash without a second number is
    // refused.
    if (read == 1 && frames.find('-') == std::string::npos)
        to = from + 1;
    else if (read != 2)
        return false;
    const SDL_Keycode code = SDL_GetKeyFromName(text.substr(0, at).c_str());
    if (code == SDLK_UNKNOWN || from < 1 || to <= from) return false;
    out = {static_cast<int>(code), from, to};
    return true;
}

// Reads "dx,dy@frame+steps", with signs allowed: "100,-40@5+10" spreads the motion over frames 5
// to 14.
bool ParseMotion(const std::string& text, ScriptedMotion& out) {
    ScriptedMotion m;
    char tail = 0;
    // The trailing %c matches if anything follows the last number, which makes the count 5 and
    // refuses the text. The parsers below use the same trick.
    if (std::sscanf(text.c_str(), "%d,%d@%d+%d%c", &m.dx, &m.dy, &m.frame, &m.steps, &tail) != 4 ||
        m.frame < 1 || m.steps < 1)
        return false;
    out = m;
    return true;
}

// Reads "x,y@frame", in drawable pixels with y up, as ToWindow takes them. Frames count from 1.
bool ParseClick(const std::string& text, ScriptedClick& out) {
    float x = 0, y = 0;
    int frame = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%f,%f@%d%c", &x, &y, &frame, &tail) != 3 || frame < 1) return false;
    out = {x, y, frame};
    return true;
}

// Reads "x,y>x,y@frame+steps". For "100,200>300,200@10+5" the finger goes down at frame 10, moves
// in frames 11 to 15 and lifts at 16.
bool ParseDrag(const std::string& text, ScriptedDrag& out) {
    ScriptedDrag d;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%f,%f>%f,%f@%d+%d%c", &d.fromX, &d.fromY, &d.toX, &d.toY, &d.frame,
                    &d.steps, &tail) != 6 ||
        d.frame < 1 || d.steps < 1)
        return false;
    out = d;
    return true;
}

// Reads "widthxheight@frame", such as "800x600@3", in window coordinates.
bool ParseResize(const std::string& text, ScriptedResize& out) {
    int w = 0, h = 0, frame = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%dx%d@%d%c", &w, &h, &frame, &tail) != 3 || w < 1 || h < 1 || frame < 1)
        return false;
    out = {w, h, frame};
    return true;
}

// Tries the same steps as RunWindow on a small hidden window and releases it again. Its cleanup
// calls SDL_Quit, so it must not be used while a window is running.
bool WindowAvailable(std::string* why) {
    Display d;
    if (d.Open("probe", 16, 16, SDL_WINDOW_HIDDEN)) return true;
    // Copied while the Display still exists, before its cleanup can replace the message.
    if (why) *why = SDL_GetError();
    return false;
}

// Returns no value if the window cannot be opened, 1 if the drawers are not ready or the
// screenshot fails, and 0 after a normal run.
std::optional<int> RunWindow(engine::Runtime& runtime, const WindowOptions& options) {
    engine::Log& log = runtime.GetLog();
    // Declared before the drawers and the audio device, so it is destroyed after them.
    Display display;
    if (!display.Open("Zombie Shooter", std::max(options.width, 1), std::max(options.height, 1),
                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI)) {
        log.Warning(std::string("window: cannot open an OpenGL 3.3 window: ") + SDL_GetError());
        return std::nullopt;
    }
    // Vsync where the driver gives it (adaptive first); a sleep caps the rate otherwise.
    bool vsync = false;
    // An interval of -1 is adaptive vsync, which not every driver supports; 1 is the plain kind.
    // If both are refused, the sleep at the end of the loop does the pacing.
    if (options.paced)
        vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    else
        SDL_GL_SetSwapInterval(0);
    // 60 stands in when the display reports no rate. At 60 Hz the shortest frame is then 15 ms
    // with vsync and about 16.7 ms without.
    SDL_DisplayMode mode;
    const int refresh =
        SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    // With vsync the cap sits below the refresh rate so that it never costs a vblank.
    const double minFrame = !options.paced ? 0.0 : (vsync ? 0.9 : 1.0) / refresh;

    {
        // The enclosing block ends before Display's destructor runs, so textures, programs and
        // audio are released while the context and SDL still exist.
        gl::TextureCache textures(options.assetsFolder, log);
        SceneDrawer scene(log, textures);
        UiDrawer ui(log, textures, kFontFile);
        if (!scene.Ready() || !ui.Ready()) return 1;
        AudioDevice audio(runtime);

        DesktopControls controls;
        EventFeed feed(runtime, display.window, options.desktopControls ? &controls : nullptr);
        // Gives Input and the drawers a real size before the first frame.
        feed.Resize();
        const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
        std::vector<double> work, intervals;
        // Reserved up front so that recording a time does not allocate in the middle of a measured
        // run; an open-ended run gets room for 65536 frames.
        work.reserve(options.frames > 0 ? options.frames : 1 << 16);
        intervals.reserve(work.capacity());
        Uint64 previous = SDL_GetPerformanceCounter();
        bool screenshotDone = false;

        // Frames count from 1, as the scripted inputs do. A quit requested before the loop means
        // that no frame runs.
        for (int frame = 1; !runtime.QuitRequested(); ++frame) {
            // Scripted clicks go through SDL's own queue, as a real mouse's would.
            for (const ScriptedClick& c : options.clicks) {
                const engine::Vec2 w = feed.ToWindow({c.x, c.y});
                // The press falls in one frame and the release in the next, so the game steps at
                // least once with the button held.
                if (c.frame == frame) {
                    PushClickEvent(display.window, SDL_MOUSEMOTION, w);
                    PushClickEvent(display.window, SDL_MOUSEBUTTONDOWN, w);
                } else if (c.frame + 1 == frame) {
                    PushClickEvent(display.window, SDL_MOUSEBUTTONUP, w);
                }
            }
            for (const ScriptedDrag& d : options.drags) {
                // Step 0 puts the finger down, 1 to steps move it, and steps + 1 lifts it.
                const int step = frame - d.frame;
                if (step < 0 || step > d.steps + 1) continue;
                // Reaches 1 at the last move and stays there, so the lift happens at the end
                // point.
                const float k = static_cast<float>(std::min(step, d.steps)) / static_cast<float>(d.steps);
                const engine::Vec2 w =
                    feed.ToWindow({d.fromX + (d.toX - d.fromX) * k, d.fromY + (d.toY - d.fromY) * k});
                // A drag is a finger's, as on a phone: the mouse's left button would fire.
                const Uint32 type = step == 0             ? SDL_FINGERDOWN
                                    : step == d.steps + 1 ? SDL_FINGERUP
                                                          : SDL_FINGERMOTION;
                PushFingerEvent(type, w, feed.Width(), feed.Height());
            }
            for (const ScriptedResize& r : options.resizes)
                if (r.frame == frame) {
                    SDL_SetWindowSize(display.window, r.width, r.height);
                    // The window system answers with a size event: wait for it briefly.
                    for (int i = 0; i < 100 && !feed.SizeIs(r.width, r.height); ++i) {
                        SDL_Event e;
                        // Other events that arrive during the wait are handled too, not lost. The
                        // wait gives up after 100 rounds of at most 10 ms.
                        if (SDL_WaitEventTimeout(&e, 10)) feed.Handle(e);
                    }
                }
            for (const ScriptedMotion& m : options.motions) {
                // Each part is the difference of two rounded running totals, so rounding does not
                // add up: 10 pixels in 4 steps give 2, 3, 2, 3.
                const int step = frame - m.frame;
                if (step < 0 || step >= m.steps) continue;
                // Whole pixels, as a mouse reports them, that add up to the whole motion.
                auto part = [&](int total) { return total * (step + 1) / m.steps - total * step / m.steps; };
                PushMotionEvent(display.window, part(m.dx), part(m.dy));
            }
            for (const ScriptedKey& k : options.keys) {
                // The release comes at frame `to`, so that frame already runs with the key up.
                if (k.from == frame) PushKeyEvent(display.window, SDL_KEYDOWN, k.keycode);
                if (k.to == frame) PushKeyEvent(display.window, SDL_KEYUP, k.keycode);
            }
            SDL_Event e;
            while (SDL_PollEvent(&e)) feed.Handle(e);
            if (auto* input = runtime.FindService<engine::Input>()) {
                // Fed after the queue is drained, so the controls act on this frame's input, and
                // before the pointer lock, which asks them whether they want it.
                if (options.desktopControls) controls.Feed(runtime, *input);
                ApplyPointerLock(display.window, *input, options.desktopControls && controls.PointerLocked(),
                                 log);
            }

            // Work time is measured from here, after the events, up to the end of the swap.
            const Uint64 start = SDL_GetPerformanceCounter();
            // The first frame has no previous one: it gets a nominal step.
            const double dt = frame == 1 ? 1.0 / refresh : static_cast<double>(start - previous) * tick;
            previous = start;
            if (frame > 1) intervals.push_back(dt);
            if (options.beforeFrame) options.beforeFrame(runtime);
            // A fixed frame time replaces the measured one, so the step no longer depends on the
            // machine's speed.
            runtime.Step(static_cast<float>(options.fixedFrameTime > 0 ? options.fixedFrameTime : dt));
            audio.Feed();
            // A false result ends the run, but this frame is still drawn, captured if asked for,
            // and shown.
            const bool ended = options.afterFrame && !options.afterFrame(runtime);

            // The scene goes first because the UI is blended over it without a depth test.
            scene.Draw(runtime, feed.Width(), feed.Height());
            ui.Draw(runtime, feed.Width(), feed.Height());
            const bool last = ended || (options.frames > 0 && frame >= options.frames);
            // A quit requested during this step also makes it the last frame, so the picture is
            // taken now, before the swap.
            if (!options.screenshotPath.empty() && (last || runtime.QuitRequested())) {
                if (!WriteScreenshot(options.screenshotPath, feed.Width(), feed.Height())) {
                    log.Error("window: cannot write the screenshot '" + options.screenshotPath + "'");
                    return 1;
                }
                screenshotDone = true;
            }
            SDL_GL_SwapWindow(display.window);
            // The swap may wait for the display, so with vsync on this figure can include that
            // wait.
            work.push_back(static_cast<double>(SDL_GetPerformanceCounter() - start) * tick);
            if (last) break;

            // Frame pacing on the real clock when vsync does not hold the frame back.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) * tick;
            // Unpaced runs have a minimum of 0 and do not sleep.
            if (spent < minFrame)
                std::this_thread::sleep_for(std::chrono::duration<double>(minFrame - spent));
        }
        if (!options.screenshotPath.empty() && !screenshotDone)
            log.Warning("window: no frame ran, no screenshot");
        // Work times cover every frame that ran, while the intervals leave out the first, which
        // has no predecessor.
        if (options.reportFrameTimes) {
            std::printf(
                "frame times over %zu frames (%dx%d, vsync %s, %s): work median %.3f ms, p95 %.3f ms; "
                "interval median %.3f ms\n",
                work.size(), feed.Width(), feed.Height(), vsync ? "on" : "off",
                options.paced ? "paced" : "unpaced", Median(work) * 1e3, Percentile(work, 0.95) * 1e3,
                Median(intervals) * 1e3);
        }
    }
    return 0;
}

}  // namespace app
