// Input: the input service. Raw events (keys, pointer, touches, scroll,
// joystick axes) are fed between frames by tests, scripts or the window and
// queued; LatchInput (frame phase 3) turns them into this frame's state, so
// that every read during the frame's calls agrees:
//   - a key or pointer button reads "down" in exactly one frame, "held"
//     from then until it is released, and "up" in the frame of release;
//   - a touch reads Began, then Moved or Stationary, then Ended or
//     Cancelled, and leaves the list the frame after it ended.
// A press and release fed between the same two frames are spread over two
// frames (the release waits for the next latch), so that no edge is lost.
// Screen positions are pixels, x right, y up from the bottom-left corner.
// Whatever feeds it (the window, a script, a test), nothing absurd gets
// through: a position with a part that is infinite or not a number is
// dropped with a warning, and one far off the screen is clamped to
// kPositionLimit; a scroll that is not finite is dropped, a huge one clamped.
// Unknown axis, button or key names log one error line (once per name)
// and read 0 / false.
#pragma once

#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/service.h"
#include "engine/input/input_axis.h"
#include "engine/input/key.h"
#include "engine/input/touch.h"
#include "engine/math/types.h"

namespace engine {

class Runtime;

enum class PointerLock { None, Locked, Confined };

class Input final : public Service {
public:
    // The finger id of the touch that the pointer simulates.
    static constexpr int kSimulatedTouchId = 0;
    static constexpr int kJoystickAxisCount = 8;
    // Fed positions are clamped to this many pixels either way: farther off
    // the screen than any device reports, near enough that sums and products
    // of positions stay far from the float range.
    static constexpr float kPositionLimit = 100000;
    // Fed scrolls are clamped to this many steps: more than any wheel turns
    // between two frames.
    static constexpr float kScrollLimit = 1000;

    explicit Input(Runtime& runtime);

    // --- Feeding: queued, applied in order at the next latch.
    void PressKey(Key key);
    void ReleaseKey(Key key);
    void SetPointer(Vec2 screenPosition);
    // Motion of the mouse in pixels (y up) without a new position, as a
    // locked pointer reports it: added to this frame's PointerDelta, the
    // position stays. Not finite: dropped with a warning; huge: clamped.
    void MovePointer(Vec2 delta);
    // Button 0 is the primary button; buttons outside 0..6 log a warning.
    // Buttons read as the keys Mouse0..Mouse6 too.
    void PointerDown(int button = 0);
    void PointerUp(int button = 0);
    // Wheel steps, positive away from the user; they also drive the keys
    // WheelUp and WheelDown.
    void Scroll(float delta);
    void TouchDown(int fingerId, Vec2 screenPosition);
    void TouchMove(int fingerId, Vec2 screenPosition);
    void TouchUp(int fingerId);
    void TouchCancel(int fingerId);
    // A device axis value in [-1, 1] (clamped); it holds until fed again.
    void SetJoystickAxis(int axis, float value);

    // --- Keys and pointer buttons, this frame.
    // Values outside the enumeration (from bad data) read false.
    bool KeyHeld(Key key) const { return Index(key) < static_cast<size_t>(kKeyCount) && m_held[Index(key)]; }
    bool KeyWentDown(Key key) const {
        return Index(key) < static_cast<size_t>(kKeyCount) && m_down[Index(key)];
    }
    bool KeyWentUp(Key key) const { return Index(key) < static_cast<size_t>(kKeyCount) && m_up[Index(key)]; }
    bool KeyHeld(std::string_view keyName);
    bool KeyWentDown(std::string_view keyName);
    bool KeyWentUp(std::string_view keyName);
    bool AnyKey() const { return m_held.any(); }
    bool AnyKeyDown() const { return m_down.any(); }
    bool PointerButtonHeld(int button) const;
    bool PointerButtonWentDown(int button) const;
    bool PointerButtonWentUp(int button) const;

    // --- Pointer (mouse).
    Vec2 PointerPosition() const { return m_pointer; }
    // The position's change since the previous frame plus the motion fed
    // by MovePointer.
    Vec2 PointerDelta() const { return m_pointerDelta; }
    float ScrollDelta() const { return m_scroll; }
    // When on, the primary pointer button and the pointer's moves are also
    // reported as the touch kSimulatedTouchId (for touch-driven game code
    // played with a mouse). Takes effect with the next press.
    bool simulateTouchesFromPointer = false;
    // While fingers are down and the mouse did not move, the pointer position
    // is the first finger's, as a touch screen reports it.
    bool firstTouchIsPointer = true;

    // What the game asks of the pointer; the window holds the mouse (its
    // moves then arrive as MovePointer) and hides the cursor accordingly.
    PointerLock GetPointerLock() const { return m_lock; }
    void SetPointerLock(PointerLock lock) { m_lock = lock; }
    bool PointerVisible() const { return m_pointerVisible; }
    void SetPointerVisible(bool visible) { m_pointerVisible = visible; }

    // --- Touches, this frame, in the order they went down.
    int TouchCount() const { return static_cast<int>(m_touches.size()); }
    // An index outside the list logs an error and gives an empty touch.
    const Touch& TouchAt(int index);
    std::span<const Touch> Touches() const { return m_touches; }
    // The touch with that finger id, or null.
    const Touch* FindTouch(int fingerId) const;

    // --- Virtual axes and buttons.
    float Axis(std::string_view name);
    float RawAxis(std::string_view name);
    // A key-driven axis of that name has its positive (or alternative
    // positive) key held / gone down / gone up this frame.
    bool ButtonHeld(std::string_view name);
    bool ButtonWentDown(std::string_view name);
    bool ButtonWentUp(std::string_view name);
    // Replaces the table (default: DefaultInputAxes()); values restart at 0.
    void SetAxes(std::vector<InputAxis> axes);
    const std::vector<InputAxis>& Axes() const { return m_axes; }

    // --- Frame and screen.
    // The number of the current frame (the runtime's frame count).
    uint64_t FrameCount() const;
    // The frame number of the last latch (0 before the first).
    uint64_t LatchedFrame() const { return m_latchedFrame; }
    int ScreenWidth() const { return m_screenWidth; }
    int ScreenHeight() const { return m_screenHeight; }
    Vec2 ScreenSize() const {
        return {static_cast<float>(m_screenWidth), static_cast<float>(m_screenHeight)};
    }
    // Sizes below 1 pixel are clamped to 1 with a warning.
    void SetScreenSize(int width, int height);

    void LatchInput() override;

private:
    enum class EventKind : uint8_t {
        KeyDown,
        KeyUp,
        Pointer,
        Motion,
        Scroll,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        Joystick
    };
    struct Event {
        EventKind kind;
        Key key = Key::None;
        int id = 0;
        Vec2 position{0};
        float value = 0;
    };
    struct AxisState {
        float value = 0;
        float raw = 0;
    };
    enum class Edge { Held, Down, Up };

    static size_t Index(Key key) { return static_cast<size_t>(key); }
    void Queue(const Event& e);
    // Logs a fed position that is not finite (`what` went there); it is dropped.
    void DropPosition(const std::string& what, Vec2 position);
    // Applies one event; false when it collides with an edge already latched
    // this frame and must wait for the next latch.
    bool Apply(const Event& e);
    bool ApplyKey(Key key, bool down);
    bool ApplyTouchDown(int id, Vec2 position);
    bool ApplyTouchMove(int id, Vec2 position);
    bool ApplyTouchEnd(int id, TouchPhase phase);
    Touch* FindTouchMutable(int id);
    void UpdateAxes(float dt);
    // The wheel keys from this frame's scroll.
    void LatchWheelKeys();
    // Index of the first axis of that name, or -1 after logging the name once.
    int FirstAxis(std::string_view name);
    bool ButtonEdge(std::string_view name, Edge edge);
    bool KeyByName(std::string_view keyName, Edge edge);
    void ReportUnknown(std::string_view what, std::string_view name);

    Runtime& m_runtime;
    std::vector<Event> m_queue;
    std::bitset<kKeyCount> m_held, m_down, m_up;
    std::vector<Touch> m_touches;
    bool m_pointerFed = false;  // the mouse moved in the frame being latched
    // Until the mouse first reports where it is, its position is no place it moved from.
    bool m_pointerKnown = false;
    Vec2 m_pointer{0}, m_pointerDelta{0}, m_motion{0};
    Vec2 m_pointerBefore{0};  // where the frame being latched started from
    float m_scroll = 0;
    float m_joystick[kJoystickAxisCount] = {};
    std::vector<InputAxis> m_axes;
    std::vector<AxisState> m_axisState;
    std::vector<std::string> m_reported;
    PointerLock m_lock = PointerLock::None;
    bool m_pointerVisible = true;
    int m_screenWidth = 1920, m_screenHeight = 1080;
    uint64_t m_latchedFrame = 0;
};

}  // namespace engine
