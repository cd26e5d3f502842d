// The kit weapons' enumerations, read by name in scene data.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "engine/core/data_codec.h"

namespace Tarrow {

// Standart weapons count against the manager's limit; a Thrown weapon's slot
// is given up once the weapon and its stock are spent.
enum class EWeaponType : int32_t { Standart = 0, Keep = 1, Thrown = 2 };

enum class EFiringMode : int32_t { Automatic = 0, Single = 1, Double = 2, Triple = 3 };

// How the zoom input drives the ironsight: held, toggled by each press, or
// toggled by a press and left again by a release after a held zoom.
enum class EIronsightingMode : int32_t { Press = 0, Click = 1, Mixed = 2 };

// Simple projectiles move themselves; Ballistic ones are moved by the physics.
enum class EProjectileType : int32_t { Simple = 0, Ballistic = 1 };

enum class EProjectileSubType : int32_t { Bullet = 0, Arrow = 1, Throw = 2, Rocket = 3 };

}  // namespace Tarrow

namespace engine {

template <>
struct EnumNames<Tarrow::EWeaponType> {
    using E = Tarrow::EWeaponType;
    static constexpr std::array<std::pair<E, const char*>, 3> values{
        {{E::Standart, "Standart"}, {E::Keep, "Keep"}, {E::Thrown, "Thrown"}}};
};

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

template <>
struct EnumNames<Tarrow::EProjectileType> {
    using E = Tarrow::EProjectileType;
    static constexpr std::array<std::pair<E, const char*>, 2> values{
        {{E::Simple, "Simple"}, {E::Ballistic, "Ballistic"}}};
};

template <>
struct EnumNames<Tarrow::EProjectileSubType> {
    using E = Tarrow::EProjectileSubType;
    static constexpr std::array<std::pair<E, const char*>, 4> values{
        {{E::Bullet, "Bullet"}, {E::Arrow, "Arrow"}, {E::Throw, "Throw"}, {E::Rocket, "Rocket"}}};
};

}  // namespace engine
