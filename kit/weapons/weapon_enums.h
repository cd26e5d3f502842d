// The kit weapons' enumerations, read by name in scene data.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "engine/core/data_codec.h"

namespace Tarrow {

enum class EFiringMode : int32_t { Automatic = 0, Single = 1, Double = 2, Triple = 3 };

// How the zoom input drives the ironsight: held, toggled by each press, or
// toggled by a press and left again by a release after a held zoom.
enum class EIronsightingMode : int32_t { Press = 0, Click = 1, Mixed = 2 };

}  // namespace Tarrow

namespace engine {

template <>
struct EnumNames<Tarrow::EFiringMode> {
    using E = Tarrow::EFiringMode;
    static constexpr std::array<std::pair<E, const char*>, 4> values{
        {{E::Automatic, "Automatic"}, {E::Single, "Single"}, {E::Double, "Double"}, {E::Triple, "Triple"}}};
};

template <>
struct EnumNames<Tarrow::EIronsightingMode> {
    using E = Tarrow::EIronsightingMode;
    static constexpr std::array<std::pair<E, const char*>, 3> values{
        {{E::Press, "Press"}, {E::Click, "Click"}, {E::Mixed, "Mixed"}}};
};

}  // namespace engine
