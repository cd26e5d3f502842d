// The kit's setting enumerations. Their identifiers are part of the
// behaviour: the settings dropdowns show them to the player and the
// settings store builds mixer parameter names from them, so scene data and
// resources read them by name (or by number).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/data_codec.h"

namespace Tarrow {

// Pairs each enumeration with a table of its identifiers, which EnumIdentifier searches by value.
// The tables list the values from 0 upward without gaps, and other code relies on it: the settings
// dropdown stores an option's position as the value, and the settings store picks a volume's
// parameter name by its number. A new value therefore needs a table entry at the position equal to
// its number.
enum class EDifficultyLevel : int32_t { Easy = 0, Normal = 1, Hard = 2, Delta = 3, Extreme = 4 };
enum class EDamageIndication : int32_t { OnlyCharacters = 0, ForAll = 1, OFF = 2 };
enum class ECrosshairView : int32_t { None = 0, OnlyPoint = 1, OnlyCross = 2, All = 3 };
enum class ECrosshairMode : int32_t {
    None = 0,
    Point = 1,
    Cancel = 2,
    Hand = 3,
    Swap = 4,
    Ammo = 5,
    Health = 6
};
enum class ECrosshairColor : int32_t { Normal = 0, Damager = 1 };
// Each identifier followed by "Volume" is the name of a mixer parameter, so renaming one here also
// changes which parameter its volume is sent to.
enum class EVolumeType : int32_t { Master = 0, Music = 1, SFX = 2, Voice = 3 };

// The identifier of a value ("Hard", "OFF"); empty for a value outside the enumeration.
template <class E>
requires engine::NamedEnum<E> std::string_view EnumIdentifier(E value) {
    // Compares values, not positions. The returned view points into a string literal of the table,
    // so it stays valid for the whole run.
    for (const auto& [v, name] : engine::EnumNames<E>::values)
        if (v == value) return name;
    // Reachable because an enumeration based on int32_t can hold a number it does not name, such
    // as a difficulty of 9.
    return {};
}

}  // namespace Tarrow

namespace engine {

// EnumIdentifier may stand above these tables because, as a template, it looks one up only when it
// is instantiated.
template <>
struct EnumNames<Tarrow::EDifficultyLevel> {
    using E = Tarrow::EDifficultyLevel;
    // The count must match the entries. One too many would leave a last pair of value 0 and a null
    // name, which the dropdown would turn into a std::string.
    static constexpr std::array<std::pair<E, const char*>, 5> values{{{E::Easy, "Easy"},
                                                                      {E::Normal, "Normal"},
                                                                      {E::Hard, "Hard"},
                                                                      {E::Delta, "Delta"},
                                                                      {E::Extreme, "Extreme"}}};
};
template <>
struct EnumNames<Tarrow::EDamageIndication> {
    using E = Tarrow::EDamageIndication;
    static constexpr std::array<std::pair<E, const char*>, 3> values{
        {{E::OnlyCharacters, "OnlyCharacters"}, {E::ForAll, "ForAll"}, {E::OFF, "OFF"}}};
};
template <>
struct EnumNames<Tarrow::ECrosshairView> {
    using E = Tarrow::ECrosshairView;
    static constexpr std::array<std::pair<E, const char*>, 4> values{
        {{E::None, "None"}, {E::OnlyPoint, "OnlyPoint"}, {E::OnlyCross, "OnlyCross"}, {E::All, "All"}}};
};
template <>
struct EnumNames<Tarrow::ECrosshairMode> {
    using E = Tarrow::ECrosshairMode;
    static constexpr std::array<std::pair<E, const char*>, 7> values{{{E::None, "None"},
                                                                      {E::Point, "Point"},
                                                                      {E::Cancel, "Cancel"},
                                                                      {E::Hand, "Hand"},
                                                                      {E::Swap, "Swap"},
                                                                      {E::Ammo, "Ammo"},
                                                                      {E::Health, "Health"}}};
};
template <>
struct EnumNames<Tarrow::ECrosshairColor> {
    using E = Tarrow::ECrosshairColor;
    static constexpr std::array<std::pair<E, const char*>, 2> values{
        {{E::Normal, "Normal"}, {E::Damager, "Damager"}}};
};
template <>
struct EnumNames<Tarrow::EVolumeType> {
    using E = Tarrow::EVolumeType;
    static constexpr std::array<std::pair<E, const char*>, 4> values{
        {{E::Master, "Master"}, {E::Music, "Music"}, {E::SFX, "SFX"}, {E::Voice, "Voice"}}};
};

}  // namespace engine
