// The kit weapons' enumerations, read by name in scene data.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "engine/core/data_codec.h"

namespace Tarrow {

enum class EFiringMode : int32_t { Automatic = 0, Single = 1, Double = 2, Triple = 3 };

}  // namespace Tarrow

namespace engine {

template <>
struct EnumNames<Tarrow::EFiringMode> {
    using E = Tarrow::EFiringMode;
    static constexpr std::array<std::pair<E, const char*>, 4> values{
        {{E::Automatic, "Automatic"}, {E::Single, "Single"}, {E::Double, "Double"}, {E::Triple, "Triple"}}};
};

}  // namespace engine
