/*
 * Translates between Key values and their text names, and reads and writes keys as strings in
 * data. The name table is indexed by the numeric value of Key, so its order must match the enum's.
 * Lookup folds the given name and tries the table, then the digit form, then the aliases, while
 * KeyName goes back by direct index.
 */
#include "engine/input/key.h"

#include <array>
#include <cctype>
#include <string>

#include "engine/core/data_codec.h"

namespace engine {

namespace {

// clang-format off
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "none",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "space", "escape", "return", "tab", "backspace", "delete",
    "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
    "up", "down", "left", "right",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "mouse 0", "mouse 1", "mouse 2", "mouse 3", "mouse 4", "mouse 5", "mouse 6",
    "wheel up", "wheel down",
};
// clang-format on

// Lower case without spaces and underscores, so that several spellings meet.
std::string Fold(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        if (ch == ' ' || ch == '_') continue;
        // The cast to unsigned char is needed because std::tolower is undefined for negative char
        // values.
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    }
    return out;
}

// Alias names are compared with folded text as they stand, so they must be written in lower case
// without spaces or underscores.
struct Alias {
    std::string_view name;
    Key key;
};
constexpr Alias kAliases[] = {
    {"enter", Key::Return},         {"esc", Key::Escape},
    {"uparrow", Key::Up},           {"downarrow", Key::Down},
    {"leftarrow", Key::Left},       {"rightarrow", Key::Right},
    {"leftcontrol", Key::LeftCtrl}, {"rightcontrol", Key::RightCtrl},
};

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    const std::string folded = Fold(name);
    // A name made only of spaces and underscores also folds to nothing and gives None.
    if (folded.empty()) return Key::None;
    // Table entries are folded too: "Left_Shift" and the entry "left shift" both become
    // "leftshift" and meet at Key::LeftShift.
    for (int i = 0; i < kKeyCount; ++i)
        if (Fold(kNames[static_cast<size_t>(i)]) == folded) return static_cast<Key>(i);
    // "digit7" for the digits.
    if (folded.size() == 6 && folded.starts_with("digit") &&
        std::isdigit(static_cast<unsigned char>(folded[5])))
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (folded[5] - '0'));
    for (const Alias& a : kAliases)
        if (a.name == folded) return a.key;
    return std::nullopt;
}

// Values from Key::Count upwards have no table entry and give "none".
std::string_view KeyName(Key key) {
    const auto i = static_cast<size_t>(key);
    return i < kNames.size() ? kNames[i] : std::string_view("none");
}

// Relies on Mouse0 to Mouse6 being consecutive in the enum.
std::optional<Key> PointerButtonKey(int button) {
    if (button < 0 || button >= kPointerButtonCount) return std::nullopt;
    return static_cast<Key>(static_cast<int>(Key::Mouse0) + button);
}

bool ReadData(const Data& d, Key& out, DataReader& r) {
    if (!d.IsString())
        return r.Fail(std::string("expected a key name, found ") + Data::KindName(d.GetKind()));
    // An empty string is accepted as Key::None; on failure `out` keeps its old value.
    const std::optional<Key> key = KeyFromName(d.String());
    if (!key)
        return r.Fail("'" + d.String() +
                      "' is not a key name (\"a\", \"7\", \"left shift\", \"mouse 0\", ...)");
    out = *key;
    return true;
}

Data WriteData(Key key, DataWriter&) {
    return Data::MakeString(std::string(KeyName(key)));
}

}  // namespace engine
