// Key: the keyboard keys and pointer (mouse) buttons the input service
// tracks, and their names as scene data and settings write them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

class Data;
class DataReader;
class DataWriter;

// clang-format off
enum class Key : uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Escape, Return, Tab, Backspace, Delete,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Up, Down, Left, Right,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    // Pointer buttons: Mouse0 is the primary (left) button.
    Mouse0, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
    // The wheel turned away from (up) or towards the user (down): held in
    // each frame it turns that way, so it goes down in the first such frame
    // and up in the first frame after. Fed by the wheel only (Input::Scroll).
    WheelUp, WheelDown,
    Count
};
// clang-format on

inline constexpr int kKeyCount = static_cast<int>(Key::Count);
inline constexpr int kPointerButtonCount = 7;

// The key for a name, ignoring case, spaces and underscores: "left shift",
// "LeftShift" and "leftshift" all name Key::LeftShift; "a", "7", "f5",
// "mouse 0", "wheel up", "up", "escape". Empty names give Key::None; unknown ones nullopt.
std::optional<Key> KeyFromName(std::string_view name);
// The canonical name ("a", "7", "left shift", "mouse 0"); "none" for None.
std::string_view KeyName(Key key);

// Mouse0 + button, or nullopt for a button outside 0..6.
std::optional<Key> PointerButtonKey(int button);

// A key in scene data and resources is its name, in any spelling
// KeyFromName takes ("left shift", "LeftShift", "mouse 0"); numbers are
// refused, since "7" and 7 would mean different keys. Written as KeyName.
bool ReadData(const Data& d, Key& out, DataReader& r);
Data WriteData(Key key, DataWriter& w);

}  // namespace engine
