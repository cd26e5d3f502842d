#include "kit/health/health.h"

#include <gtest/gtest.h>

#include "kit/health/character.h"
#include "kit/health/damage/damage_settings.h"
#include "support/health_fixture.h"

using kit_testing::EventProbe;
using kit_testing::Journal;
using Tarrow::Character;
using Tarrow::DamageSettings;
using Tarrow::EArmorType;
using Tarrow::Health;

namespace {

DamageSettings::Difficulty g_difficulty = DamageSettings::Normal;

class HealthTest : public kit_testing::HealthTest {
protected:
    HealthTest() {
        g_difficulty = DamageSettings::Normal;
        m_previous = DamageSettings::Install({nullptr, [] { return g_difficulty; }});
    }
    ~HealthTest() override { DamageSettings::Install(m_previous); }

private:
    DamageSettings::Source m_previous;
};

TEST_F(HealthTest, DamageIsScaledByArmourAndByTheDifficultyForCharactersOnly) {
    struct Case {
        EArmorType armor;
        DamageSettings::Difficulty difficulty;
        float damage;
        int health;     // points a plain Health loses
        int character;  // points a Character loses
    };
    const auto invalid = static_cast<DamageSettings::Difficulty>(9);
    const Case cases[] = {
        {EArmorType::None, DamageSettings::Normal, 12.5f, 12, 12},
        {EArmorType::None, DamageSettings::Normal, 13.5f, 14, 14},
        {EArmorType::Lite, DamageSettings::Normal, 10, 8, 8},
        {EArmorType::Medium, DamageSettings::Hard, 10, 6, 5},  // 6.5 -> 6; 5.2 -> 5
        {EArmorType::Heavy, DamageSettings::Easy, 10, 5, 6},   // 6.5 rounds to even
        {EArmorType::Ultra, DamageSettings::Delta, 20, 7, 5},  // 7 x 0.75 = 5.25
        {EArmorType::None, DamageSettings::Extreme, 10, 10, 5},
        {EArmorType::None, DamageSettings::Easy, 10, 10, 13},
        {EArmorType::None, invalid, 10, 10, 10},
    };
    auto& health = Create("Crate").AddComponent<Health>();
    auto& npc = Create("Npc").AddComponent<Character>();
    for (Health* h : {&health, static_cast<Health*>(&npc)}) h->SetMaxHealth(1000);
    Step();
    for (const Case& c : cases) {
        g_difficulty = c.difficulty;
        for (Health* h : {&health, static_cast<Health*>(&npc)}) {
            FieldOf<int>(*h, "currentHealth") = 1000;
            h->armorType = c.armor;
            h->TakeDamage(Hit(c.damage));
        }
        EXPECT_EQ(1000 - health.CurrentHealth(), c.health) << c.damage << " difficulty " << c.difficulty;
        EXPECT_EQ(1000 - npc.CurrentHealth(), c.character) << c.damage << " difficulty " << c.difficulty;
    }
}

}  // namespace
