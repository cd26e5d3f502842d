// The input database's enumerations: where an action comes from, what drives
// an axis, where an axis read as a button is read, which of its directions
// count, and the state of such an axis. Resources name them by identifier
// (or number).
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "engine/core/data_codec.h"

namespace Tarrow {

enum class EActionType : int32_t { Key = 0, Axis = 1, Mixed = 2 };
// Native: the engine's input axes; Custom: pairs of keys.
enum class EAxisType : int32_t { Native = 0, Custom = 1, Mixed = 2 };
// InputManager: an axis of the input database; NativeInput: an engine input axis.
enum class EAxisSource : int32_t { InputManager = 0, NativeInput = 1 };
enum class EAxisStateClamp : int32_t { NotClamped = 0, OnlyPositive = 1, OnlyNegative = 2 };
enum class EAxisState : int32_t {
    NONE = 0,
    PositiveDown = 1,
    PositivePress = 2,
    PositiveUp = 3,
    NegativeDown = 4,
    NegativePress = 5,
    NegativeUp = 6
};

}  // namespace Tarrow

namespace engine {

template <>
struct EnumNames<Tarrow::EActionType> {
    using E = Tarrow::EActionType;
    static constexpr std::array<std::pair<E, const char*>, 3> values{
        {{E::Key, "Key"}, {E::Axis, "Axis"}, {E::Mixed, "Mixed"}}};
};
template <>
struct EnumNames<Tarrow::EAxisType> {
    using E = Tarrow::EAxisType;
    static constexpr std::array<std::pair<E, const char*>, 3> values{
        {{E::Native, "Native"}, {E::Custom, "Custom"}, {E::Mixed, "Mixed"}}};
};
template <>
struct EnumNames<Tarrow::EAxisSource> {
    using E = Tarrow::EAxisSource;
    static constexpr std::array<std::pair<E, const char*>, 2> values{
        {{E::InputManager, "InputManager"}, {E::NativeInput, "NativeInput"}}};
};
template <>
struct EnumNames<Tarrow::EAxisStateClamp> {
    using E = Tarrow::EAxisStateClamp;
    static constexpr std::array<std::pair<E, const char*>, 3> values{{{E::NotClamped, "NotClamped"},
                                                                      {E::OnlyPositive, "OnlyPositive"},
                                                                      {E::OnlyNegative, "OnlyNegative"}}};
};
template <>
struct EnumNames<Tarrow::EAxisState> {
    using E = Tarrow::EAxisState;
    static constexpr std::array<std::pair<E, const char*>, 7> values{{{E::NONE, "NONE"},
                                                                      {E::PositiveDown, "PositiveDown"},
                                                                      {E::PositivePress, "PositivePress"},
                                                                      {E::PositiveUp, "PositiveUp"},
                                                                      {E::NegativeDown, "NegativeDown"},
                                                                      {E::NegativePress, "NegativePress"},
                                                                      {E::NegativeUp, "NegativeUp"}}};
};

}  // namespace engine
