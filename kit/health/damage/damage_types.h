// The kit's kinds of damage and of armour (scene data names them by value
// name, "Heavy"). What each armour lets through: DamageHandler.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "engine/core/data_codec.h"

namespace Tarrow {

enum class EDamageType : int32_t { Unknown = 0, Impact = 1, Melee = 2, Explosion = 3 };

enum class EArmorType : int32_t { None = 0, Lite = 1, Medium = 2, Heavy = 3, Ultra = 4 };

}  // namespace Tarrow

template <>
struct engine::EnumNames<Tarrow::EDamageType> {
    static constexpr std::array<std::pair<Tarrow::EDamageType, const char*>, 4> values{
        {{Tarrow::EDamageType::Unknown, "Unknown"},
         {Tarrow::EDamageType::Impact, "Impact"},
         {Tarrow::EDamageType::Melee, "Melee"},
         {Tarrow::EDamageType::Explosion, "Explosion"}}};
};

template <>
struct engine::EnumNames<Tarrow::EArmorType> {
    static constexpr std::array<std::pair<Tarrow::EArmorType, const char*>, 5> values{
        {{Tarrow::EArmorType::None, "None"},
         {Tarrow::EArmorType::Lite, "Lite"},
         {Tarrow::EArmorType::Medium, "Medium"},
         {Tarrow::EArmorType::Heavy, "Heavy"},
         {Tarrow::EArmorType::Ultra, "Ultra"}}};
};
