/*
 * Collects raw device events in a queue between frames and turns them into one steady frame state
 * at each latch. The feeding methods check and clamp their values, then append an event; the
 * readable state stays as it was until LatchInput runs. LatchInput clears last frame's edges and
 * applies events in order, stopping at the first one that would hide an edge already set this
 * frame. Pointer delta, wheel keys and virtual axes are then derived from the result, in that
 * order, because each may feed the next. Queries by name go through a lookup that logs an unknown
 * name once until the axis table is replaced.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/runtime.h"
#include "engine/math/format.h"

namespace engine {

namespace {

float StepTowards(float from, float to, float maxStep) {
    if (std::fabs(to - from) <= maxStep) return to;
    return from + (to > from ? maxStep : -maxStep);
}

bool Ended(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Cancelled;
}

// Room for the events and touches of a busy frame, so latching never allocates.
constexpr size_t kReservedEvents = 256;
constexpr size_t kReservedTouches = 16;

// Clamps x and y separately. Callers test for finite values first, since a clamp would turn an
// infinite part into a plausible position at the limit.
Vec2 WithinReach(Vec2 p) {
    return glm::clamp(p, Vec2(-Input::kPositionLimit), Vec2(Input::kPositionLimit));
}

}  // namespace

Input::Input(Runtime& runtime) : m_runtime(runtime) {
    m_queue.reserve(kReservedEvents);
    m_touches.reserve(kReservedTouches);
    SetAxes(DefaultInputAxes());
}

// --- Feeding.

void Input::Queue(const Event& e) {
    // Events wait here untouched; held keys, touches and axes change at the next latch.
    m_queue.push_back(e);
}

void Input::PressKey(Key key) {
    Queue({EventKind::KeyDown, key});
}
void Input::ReleaseKey(Key key) {
    Queue({EventKind::KeyUp, key});
}
void Input::SetPointer(Vec2 p) {
    if (!Finite(p)) return DropPosition("a pointer move", p);
    Queue({EventKind::Pointer, Key::None, 0, WithinReach(p)});
}
void Input::MovePointer(Vec2 delta) {
    if (!Finite(delta)) return DropPosition("a pointer motion", delta);
    // A motion event carries its delta in the position field; Apply adds it to m_motion and leaves
    // the pointer where it is.
    Queue({EventKind::Motion, Key::None, 0, WithinReach(delta)});
}
void Input::Scroll(float delta) {
    if (!std::isfinite(delta)) {
        m_runtime.GetLog().Warning("Input: a scroll by " + FormatFloat(delta) + " steps; ignored");
        return;
    }
    Queue({EventKind::Scroll, Key::None, 0, Vec2(0), std::clamp(delta, -kScrollLimit, kScrollLimit)});
}

void Input::DropPosition(const std::string& what, Vec2 p) {
    m_runtime.GetLog().Warning("Input: " + what + " to (" + FormatFloat(p.x) + ", " + FormatFloat(p.y) +
                               "), which is no screen position; ignored");
}

void Input::PointerDown(int button) {
    // Buttons become ordinary key events, so they share the keys' edge rules, and Mouse0 can drive
    // the simulated touch.
    if (auto key = PointerButtonKey(button)) return PressKey(*key);
    m_runtime.GetLog().Warning("Input: pointer button " + std::to_string(button) +
                               " is outside 0..6; ignored");
}

void Input::PointerUp(int button) {
    if (auto key = PointerButtonKey(button)) return ReleaseKey(*key);
    m_runtime.GetLog().Warning("Input: pointer button " + std::to_string(button) +
                               " is outside 0..6; ignored");
}

void Input::TouchDown(int id, Vec2 p) {
    if (!Finite(p)) return DropPosition("a touch-down of finger " + std::to_string(id), p);
    Queue({EventKind::TouchDown, Key::None, id, WithinReach(p)});
}
void Input::TouchMove(int id, Vec2 p) {
    if (!Finite(p)) return DropPosition("a touch-move of finger " + std::to_string(id), p);
    Queue({EventKind::TouchMove, Key::None, id, WithinReach(p)});
}
void Input::TouchUp(int id) {
    Queue({EventKind::TouchUp, Key::None, id});
}
void Input::TouchCancel(int id) {
    Queue({EventKind::TouchCancel, Key::None, id});
}

void Input::SetJoystickAxis(int axis, float value) {
    // Apply indexes m_joystick with this number unchecked, so the range has to be enforced before
    // queueing.
    if (axis < 0 || axis >= kJoystickAxisCount) {
        m_runtime.GetLog().Warning("Input: joystick axis " + std::to_string(axis) + " is outside 0.." +
                                   std::to_string(kJoystickAxisCount - 1) + "; ignored");
        return;
    }
    // The axis number travels in the id field. A value that is not finite is queued as 0 rather
    // than dropped, because a dropped one would leave the axis at its previous deflection.
    Queue({EventKind::Joystick, Key::None, axis, Vec2(0),
           std::clamp(std::isfinite(value) ? value : 0.0f, -1.0f, 1.0f)});
}

// --- Latching.

void Input::LatchInput() {
    // Last frame's edges are over; ended touches leave; the rest stand still
    // until a move says otherwise.
    m_down.reset();
    // Both edge sets must be empty before the queue is applied: ApplyKey reads them to decide
    // whether an event has to wait. m_held is carried over.
    m_up.reset();
    // Removal comes before the queue, so a touch-down held back because its finger had just lifted
    // now finds no old entry and starts a new touch.
    std::erase_if(m_touches, [](const Touch& t) { return Ended(t.phase); });
    // Leaving Began here is also what lets a lift that waited since last frame go through.
    for (Touch& t : m_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0);
    }
    m_pointerBefore = m_pointer;
    m_scroll = 0;
    m_motion = Vec2(0);

    // Apply the queue in order up to the first event that must wait.
    size_t applied = 0;
    // Cleared before the loop, so it tells whether a pointer position was applied in this latch;
    // one still waiting in the queue does not count.
    m_pointerFed = false;
    while (applied < m_queue.size() && Apply(m_queue[applied])) ++applied;
    // Everything behind the refused event waits too, which keeps the order. With A down, A up, B
    // down queued, this latch applies A down; the next applies A up and B down.
    m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(applied));
    // A touch screen reports its first finger as the mouse.
    if (firstTouchIsPointer && !m_pointerFed && !m_touches.empty()) m_pointer = m_touches.front().position;

    // Taken after the first finger may have replaced the position, so finger movement counts as
    // well. A position going from x 100 to 110 plus a motion of 5 gives 15.
    m_pointerDelta = m_pointer - m_pointerBefore + m_motion;
    // Must precede UpdateAxes, which may read the wheel keys through key-driven axes.
    LatchWheelKeys();
    UpdateAxes(m_runtime.GetTime().unscaledFrameDelta);
    m_latchedFrame = FrameCount();
}

// True means the event is used up, even if it was ignored; false leaves it at the front of the
// queue to be tried again, so a refusing path must not have changed anything.
bool Input::Apply(const Event& e) {
    switch (e.kind) {
        case EventKind::KeyDown:
        case EventKind::KeyUp: {
            const bool down = e.kind == EventKind::KeyDown;
            // The key decides first: if it has to wait, the simulated touch is left alone and both
            // happen together at the later latch.
            if (!ApplyKey(e.key, down)) return false;
            // The release branch looks for the touch first, since simulation may have been
            // switched on after the press, with no touch to end.
            if (simulateTouchesFromPointer && e.key == Key::Mouse0) {
                if (down)
                    ApplyTouchDown(kSimulatedTouchId, m_pointer);
                else if (FindTouch(kSimulatedTouchId))
                    ApplyTouchEnd(kSimulatedTouchId, TouchPhase::Ended);
            }
            return true;
        }
        case EventKind::Pointer:
            // The first position (a window the mouse is found in) is not a move from the corner.
            if (!m_pointerKnown) m_pointerBefore = e.position;
            m_pointerKnown = true;
            m_pointer = e.position;
            // Keeps LatchInput from overwriting this position with the first finger's.
            m_pointerFed = true;
            if (simulateTouchesFromPointer && m_held[Index(Key::Mouse0)] && FindTouch(kSimulatedTouchId))
                ApplyTouchMove(kSimulatedTouchId, e.position);
            return true;
        case EventKind::Motion:
            m_motion += e.position;
            return true;
        case EventKind::Scroll:
            m_scroll += e.value;
            return true;
        case EventKind::TouchDown:
            return ApplyTouchDown(e.id, e.position);
        case EventKind::TouchMove:
            return ApplyTouchMove(e.id, e.position);
        case EventKind::TouchUp:
            return ApplyTouchEnd(e.id, TouchPhase::Ended);
        case EventKind::TouchCancel:
            return ApplyTouchEnd(e.id, TouchPhase::Cancelled);
        case EventKind::Joystick:
            // The latch never resets this array, so a value lasts until the next event for the
            // axis; of several in one frame the last wins.
            m_joystick[e.id] = e.value;
            return true;
    }
    return true;
}

// Edges are set only when the held state changes, so a repeated press of a held key, or a release
// of one that is not held, is used up without effect. The bounds test protects the bitsets from
// key values outside the enumeration.
bool Input::ApplyKey(Key key, bool down) {
    const size_t i = Index(key);
    // The wheel keys follow the scroll alone.
    if (key == Key::None || key == Key::WheelUp || key == Key::WheelDown ||
        i >= static_cast<size_t>(kKeyCount))
        return true;
    if (down) {
        if (m_up[i]) return false;  // released this frame: the new press waits
        if (!m_held[i]) {
            m_held[i] = true;
            m_down[i] = true;
        }
    } else {
        if (m_down[i]) return false;  // pressed this frame: keep it down for one frame
        if (m_held[i]) {
            m_held[i] = false;
            m_up[i] = true;
        }
    }
    return true;
}

// New touches go to the end of the list, so the front one is the earliest still present, the one
// LatchInput may use as the pointer.
bool Input::ApplyTouchDown(int id, Vec2 p) {
    if (Touch* t = FindTouchMutable(id)) {
        if (Ended(t->phase)) return false;  // the finger lifted this frame: it returns next frame
        return ApplyTouchMove(id, p);       // a repeated down is a move of the same finger
    }
    m_touches.push_back({id, p, Vec2(0), p, TouchPhase::Began});
    return true;
}

bool Input::ApplyTouchMove(int id, Vec2 p) {
    Touch* t = FindTouchMutable(id);
    if (!t) {
        m_runtime.GetLog().Warning("Input: move of finger " + std::to_string(id) +
                                   ", which is not down; ignored");
        return true;
    }
    if (Ended(t->phase)) return false;
    // Sums all moves of the frame and must run before position is overwritten: x going 10, 14, 13
    // gives 4 - 1 = 3.
    t->deltaPosition += p - t->position;
    t->position = p;
    // A touch that began this frame stays Began even when it moves, so its start is not hidden.
    // Once Moved, it remains so for the frame, even if later moves bring the delta back to zero.
    if (t->phase == TouchPhase::Stationary && t->deltaPosition != Vec2(0)) t->phase = TouchPhase::Moved;
    return true;
}

bool Input::ApplyTouchEnd(int id, TouchPhase phase) {
    Touch* t = FindTouchMutable(id);
    if (!t) {
        m_runtime.GetLog().Warning("Input: lift of finger " + std::to_string(id) +
                                   ", which is not down; ignored");
        return true;
    }
    // A second lift in the same frame is used up and the first phase stands, so Cancelled does not
    // replace Ended.
    if (Ended(t->phase)) return true;
    if (t->phase == TouchPhase::Began) return false;  // began this frame: it ends next frame
    t->phase = phase;
    return true;
}

// Compares this frame's net scroll with the keys' previous held state. Scrolls of 1, 1, 0 over
// three frames make WheelUp go down, stay held, then go up; +1 and -1 within one frame cancel out
// and press neither key.
void Input::LatchWheelKeys() {
    for (const auto& [key, turned] :
         {std::pair{Key::WheelUp, m_scroll > 0}, std::pair{Key::WheelDown, m_scroll < 0}}) {
        const size_t i = Index(key);
        // Both edges need the old m_held, so it is overwritten last.
        m_down[i] = turned && !m_held[i];
        m_up[i] = !turned && m_held[i];
        m_held[i] = turned;
    }
}

// The pointer refers into m_touches and is good only until a touch is added or removed.
Touch* Input::FindTouchMutable(int id) {
    for (Touch& t : m_touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

const Touch* Input::FindTouch(int id) const {
    for (const Touch& t : m_touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

const Touch& Input::TouchAt(int index) {
    if (index >= 0 && index < TouchCount()) return m_touches[static_cast<size_t>(index)];
    // Static, so the returned reference stays valid after the call. Unlike unknown names, a bad
    // index is logged on every call.
    static const Touch kNone{};
    m_runtime.GetLog().Error("Input: touch index " + std::to_string(index) + " is outside the " +
                             std::to_string(TouchCount()) + " current touches");
    return kNone;
}

// --- Keys and buttons by name.

bool Input::PointerButtonHeld(int button) const {
    // A button without a key reads false silently here; only feeding one logs a warning.
    auto key = PointerButtonKey(button);
    return key && KeyHeld(*key);
}
bool Input::PointerButtonWentDown(int button) const {
    auto key = PointerButtonKey(button);
    return key && KeyWentDown(*key);
}
bool Input::PointerButtonWentUp(int button) const {
    auto key = PointerButtonKey(button);
    return key && KeyWentUp(*key);
}

bool Input::KeyByName(std::string_view keyName, Edge edge) {
    auto key = KeyFromName(keyName);
    if (!key) {
        ReportUnknown("key", keyName);
        return false;
    }
    switch (edge) {
        case Edge::Held:
            return KeyHeld(*key);
        case Edge::Down:
            return KeyWentDown(*key);
        case Edge::Up:
            return KeyWentUp(*key);
    }
    return false;
}

bool Input::KeyHeld(std::string_view n) {
    return KeyByName(n, Edge::Held);
}
bool Input::KeyWentDown(std::string_view n) {
    return KeyByName(n, Edge::Down);
}
bool Input::KeyWentUp(std::string_view n) {
    return KeyByName(n, Edge::Up);
}

// --- Virtual axes.

void Input::SetAxes(std::vector<InputAxis> axes) {
    m_axes = std::move(axes);
    // m_axisState runs parallel to m_axes by index, so the two must be resized together.
    m_axisState.assign(m_axes.size(), AxisState{});
    // Names already reported, keys included, may be logged once more after the table changes.
    m_reported.clear();
}

void Input::UpdateAxes(float dt) {
    for (size_t i = 0; i < m_axes.size(); ++i) {
        const InputAxis& a = m_axes[i];
        AxisState& s = m_axisState[i];
        const float sign = a.invert ? -1.0f : 1.0f;
        switch (a.type) {
            case InputAxisType::KeyOrButton: {
                const bool pos = KeyHeld(a.positiveKey) || KeyHeld(a.altPositiveKey);
                const bool neg = KeyHeld(a.negativeKey) || KeyHeld(a.altNegativeKey);
                // Opposite keys held together give 0, so the value then falls back by gravity as
                // if neither were held.
                s.raw = sign * (static_cast<float>(pos) - static_cast<float>(neg));
                if (s.raw != 0) {
                    // With snap, reversing restarts from zero: a value of 0.6 with raw -1 drops to
                    // 0 before stepping, instead of first working its way down from 0.6.
                    if (a.snap && s.value * s.raw < 0) s.value = 0;
                    // The absolute value keeps the step from going negative, as StepTowards
                    // requires. Sensitivity 3 and dt 0.1 give 0.3, 0.6, 0.9, then 1.
                    s.value = StepTowards(s.value, s.raw, std::fabs(a.sensitivity) * dt);
                } else {
                    s.value = StepTowards(s.value, 0, std::fabs(a.gravity) * dt);
                }
                break;
            }
            case InputAxisType::PointerMotion: {
                const float v = a.axis == 0   ? m_pointerDelta.x
                                : a.axis == 1 ? m_pointerDelta.y
                                : a.axis == 2 ? m_scroll
                                              : 0.0f;
                // Already an amount per frame, so it is neither scaled by dt nor clamped: 20
                // pixels at sensitivity 0.1 read 2. Raw includes the sensitivity here, unlike for
                // the joystick.
                s.raw = s.value = sign * v * a.sensitivity;
                break;
            }
            case InputAxisType::Joystick: {
                float v = (a.axis >= 0 && a.axis < kJoystickAxisCount) ? m_joystick[a.axis] : 0.0f;
                // The dead zone cuts without rescaling: with 0.2, an input of 0.19 reads 0 while
                // 0.5 stays 0.5.
                if (std::fabs(v) < a.deadZone) v = 0;
                s.raw = sign * v;
                // Sensitivity can saturate the value but leaves raw alone: 0.6 at sensitivity 2
                // gives 1, with raw 0.6.
                s.value = std::clamp(sign * v * a.sensitivity, -1.0f, 1.0f);
                break;
            }
        }
    }
}

void Input::ReportUnknown(std::string_view what, std::string_view name) {
    // The kind is part of the tag, so the same unknown name is reported separately as a key and as
    // an axis.
    std::string tag = std::string(what) + ":" + std::string(name);
    if (std::find(m_reported.begin(), m_reported.end(), tag) != m_reported.end()) return;
    m_reported.push_back(std::move(tag));
    if (what == "key")
        m_runtime.GetLog().Error("Input: unknown key name \"" + std::string(name) + "\"");
    else
        m_runtime.GetLog().Error("Input: no virtual axis or button named \"" + std::string(name) +
                                 "\" is configured");
}

int Input::FirstAxis(std::string_view name) {
    for (size_t i = 0; i < m_axes.size(); ++i)
        if (m_axes[i].name == name) return static_cast<int>(i);
    ReportUnknown("axis", name);
    return -1;
}

// Several axes may share a name, such as keys and a stick; the one furthest from zero wins, and a
// tie keeps the earlier entry. Values 0.5 and -0.8 give -0.8.
float Input::Axis(std::string_view name) {
    const int first = FirstAxis(name);
    if (first < 0) return 0;
    float best = 0;
    for (size_t i = static_cast<size_t>(first); i < m_axes.size(); ++i) {
        if (m_axes[i].name != name) continue;
        float v = m_axisState[i].value;
        // Applied to the returned copy only, so the stored value keeps ramping through the dead
        // zone. Joystick axes had theirs applied in UpdateAxes.
        if (m_axes[i].type == InputAxisType::KeyOrButton && std::fabs(v) < m_axes[i].deadZone) v = 0;
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

float Input::RawAxis(std::string_view name) {
    const int first = FirstAxis(name);
    if (first < 0) return 0;
    float best = 0;
    for (size_t i = static_cast<size_t>(first); i < m_axes.size(); ++i)
        if (m_axes[i].name == name && std::fabs(m_axisState[i].raw) > std::fabs(best))
            best = m_axisState[i].raw;
    return best;
}

// Checks each key by itself, so with two keys bound, pressing the second while the first is held
// still reports Down. A name that exists only as a pointer or joystick axis gives false without a
// log line.
bool Input::ButtonEdge(std::string_view name, Edge edge) {
    const int first = FirstAxis(name);
    if (first < 0) return false;
    for (size_t i = static_cast<size_t>(first); i < m_axes.size(); ++i) {
        const InputAxis& a = m_axes[i];
        if (a.name != name || a.type != InputAxisType::KeyOrButton) continue;
        for (Key k : {a.positiveKey, a.altPositiveKey}) {
            if (k == Key::None) continue;
            if ((edge == Edge::Held && KeyHeld(k)) || (edge == Edge::Down && KeyWentDown(k)) ||
                (edge == Edge::Up && KeyWentUp(k)))
                return true;
        }
    }
    return false;
}

bool Input::ButtonHeld(std::string_view n) {
    return ButtonEdge(n, Edge::Held);
}
bool Input::ButtonWentDown(std::string_view n) {
    return ButtonEdge(n, Edge::Down);
}
bool Input::ButtonWentUp(std::string_view n) {
    return ButtonEdge(n, Edge::Up);
}

// --- Frame and screen.

uint64_t Input::FrameCount() const {
    // Read live from the runtime, whereas LatchedFrame keeps the number stored by the last latch.
    return m_runtime.GetTime().frameCount;
}

void Input::SetScreenSize(int width, int height) {
    if (width < 1 || height < 1)
        m_runtime.GetLog().Warning("Input: screen size " + std::to_string(width) + "x" +
                                   std::to_string(height) + " is below 1 pixel; clamped");
    // Each side is clamped by itself: 0x600 becomes 1x600.
    m_screenWidth = std::max(width, 1);
    m_screenHeight = std::max(height, 1);
}

}  // namespace engine
