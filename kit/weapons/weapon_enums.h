// The kit weapons' enumerations. Scene data names them by their
// identifiers (or numbers), so the identifiers are part of the behaviour.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "engine/core/data_codec.h"

namespace Tarrow {

// How the zoom input drives the ironsight: held, toggled by each press, or
// toggled by a press and left again by a release after a held zoom.
enum class EIronsightingMode : int32_t { Press = 0, Click = 1, Mixed = 2 };

}  // namespace Tarrow

namespace engine {

template <>
struct EnumNames<Tarrow::EIronsightingMode> {
    using E = Tarrow::EIronsightingMode;
    static constexpr std::array<std::pair<E, const char*>, 3> values{
        {{E::Press, "Press"}, {E::Click, "Click"}, {E::Mixed, "Mixed"}}};
};

}  // namespace engine
