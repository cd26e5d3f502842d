/*
 * Follows a hit from a damage zone or directly into a health, and checks the points lost, the
 * record kept as last damage, the messages logged and whether the hit marker shows. A DamagePoint
 * scales the record and passes it to the health it found on its own object or further up, and that
 * health applies armour and difficulty. Zones look for their health before their first frame, so
 * tests call Step between creating a zone and hitting it. The record is shared by pointer and not
 * copied, which several expectations rely on.
 */
#include <gtest/gtest.h>

#include "engine/assets/asset_database.h"
#include "engine/assets/json.h"
#include "kit/health/damage/damage_point.h"
#include "kit/health/damage/damage_settings.h"
#include "support/health_fixture.h"
#include "support/test_health.h"

using kit_testing::Hit;
using kit_testing::TestCharacter;
using kit_testing::TestHealth;
using kit_testing::TestHitMarker;
using Tarrow::DamageInfo;
using Tarrow::DamagePoint;
using Tarrow::DamageSettings;
using Tarrow::EArmorType;
using Tarrow::EDamageType;

namespace {

// Read by the source that DamageTest installs each time the setting is asked for, so a test
// changes the setting by assigning here.
DamageSettings::Indication g_indication = DamageSettings::ForAll;

// Swaps in a damage settings source for the length of one test. Install hands back the source it
// replaces, and the destructor puts that one back so the swap doesn't reach other tests. The
// variable outlives the fixture, hence the reset to ForAll in the constructor.
class DamageTest : public kit_testing::KitTest {
protected:
    DamageTest() {
        g_indication = DamageSettings::ForAll;
        m_previous = DamageSettings::Install({[] { return g_indication; }, nullptr});
    }
    ~DamageTest() override { DamageSettings::Install(m_previous); }

private:
    DamageSettings::Source m_previous;
};

TEST_F(DamageTest, PointsAreHardnessTimesDamageTimesZoneTimesDifficultyRoundedHalvesToEven) {
    struct Case {
        EArmorType armor;
        float zone;  // 0: the health is hit directly
        float difficulty;
        float damage;
        int points;
    };
    // The first rows fix the rounding: 12.5 goes down to 12 and 13.5 up to 14, both to the even
    // neighbour, and -2.5 gives -2. The two Ultra rows together hold its hardness close to 0.35:
    // 100 x 0.35 x 1.35 = 47.25 gives 47, and 10 x 0.35 = 3.5 gives 4. A hardness of 0.4 would
    // satisfy the second but give 54 for the first.
    const Case cases[] = {
        {EArmorType::None, 0, 1, 12.5f, 12}, {EArmorType::None, 0, 1, 13.5f, 14},
        {EArmorType::None, 0, 1, 0.49f, 0},  {EArmorType::None, 0, 1, -2.5f, -2},
        {EArmorType::Lite, 0, 1, 10, 8},     {EArmorType::Medium, 0, 1, 10, 6},
        {EArmorType::Heavy, 0, 1.3f, 10, 6}, {EArmorType::Ultra, 0, 1, 10, 4},
        {EArmorType::None, 0, 1.5f, 10, 15}, {EArmorType::Ultra, 0, 1.35f, 100, 47},
        {EArmorType::Lite, 0.5f, 1, 10, 4},  {EArmorType::None, 2, 1, 65, 130},
        {EArmorType::Medium, 3, 1.2f, 1, 2},
    };
    engine::SceneObject& body = Create("Body");
    auto& health = body.AddComponent<TestHealth>();
    auto& zone = Create("Head", &body.GetTransform()).AddComponent<DamagePoint>();
    zone.armorType = EArmorType::Ultra;  // a zone's own armour plays no part
    // Lets the zone find the health on its parent before the first hit.
    Step();
    for (const Case& c : cases) {
        health.armorType = c.armor;
        health.difficultyFactor = c.difficulty;
        if (c.zone == 0) {
            EXPECT_EQ(health.Points(c.damage), c.points) << c.damage;
            continue;
        }
        // Refilled for each row, and large enough that the loss can be read off in full: 65 x 2 =
        // 130 points would empty a health of 100 and hide the other 30.
        health.currentHealth = health.maxHealth = 1000;
        zone.damageModifier = c.zone;
        auto hit = Hit(c.damage);
        zone.TakeDamage(hit);
        EXPECT_EQ(1000 - health.currentHealth, c.points) << c.damage << " x " << c.zone;
        // The zone's factor is written into the record, while armour and difficulty are not. In
        // the Medium row damage() ends at 1 x 3 = 3, although 2 points are lost.
        EXPECT_EQ(hit->damage(), c.damage * c.zone);  // scaled on the caller's record
        EXPECT_EQ(health.lastDamage(), hit);
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DamageTest, AnArmourOutsideTheTableLogsOncePerHitAndLetsEverythingThrough) {
    auto& health = Create("Crate").AddComponent<TestHealth>();
    // A value with no entry in the hardness table. The damage then counts in full, so two hits of
    // 10 take 100 down to 80.
    health.armorType = static_cast<EArmorType>(7);
    health.TakeDamage(Hit(10));
    health.TakeDamage(Hit(10));
    EXPECT_EQ(health.currentHealth, 80);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              (std::vector<std::string>{"Invalid ArmorType in Crate", "Invalid ArmorType in Crate"}));
}

TEST_F(DamageTest, AZoneKillsThroughItsHealthAndAnswersForIt) {
    engine::SceneObject& body = Create("Zombie");
    auto& npc = body.AddComponent<TestCharacter>();
    // Neck has no health of its own, so Head must search past its direct parent to reach the
    // character on Zombie.
    engine::SceneObject& neck = Create("Neck", &body.GetTransform());
    auto& head = Create("Head", &neck.GetTransform()).AddComponent<DamagePoint>();
    head.damageModifier = 2;
    Step();
    auto hit = Hit(65);
    head.TakeDamage(hit);
    // 130 points against a smaller health stop at 0 and don't go negative.
    EXPECT_EQ(npc.currentHealth, 0);
    EXPECT_EQ(hit->damage(), 130);
    EXPECT_FALSE(head.isAlive());
    EXPECT_TRUE(head.isNPC());
    EXPECT_FALSE(head.isPlayer());
    EXPECT_EQ(head.lastDamage(), hit);
    // The zone must forward the hit exactly once, or the character would be damaged twice by one
    // shot.
    EXPECT_EQ(npc.takeDamageCalls, 1);
    EXPECT_EQ(head.lastDamage(), npc.lastDamage());
}

TEST_F(DamageTest, AZoneWithoutAHealthLogsAtEveryCallAndIgnoresTheHit) {
    engine::SceneObject& crate = Create("Crate");
    auto& zone = crate.AddComponent<DamagePoint>();
    // Has to match the text the zone logs, spelling included.
    const std::string line = "Health componenet is not setup. Error in: Crate";
    Step();
    zone.TakeDamage(Hit(10));
    EXPECT_FALSE(zone.isPlayer());
    EXPECT_FALSE(zone.isNPC());
    // One line each for TakeDamage, isPlayer and isNPC; isAlive and lastDamage below bring the
    // count to 5.
    EXPECT_EQ(log.Count(line), 3);
    EXPECT_FALSE(zone.isAlive());
    EXPECT_EQ(zone.lastDamage(), nullptr);
    EXPECT_EQ(log.Count(line), 5);

    // A zone finds its health before its first frame; hit earlier, it has none yet.
    auto& health = crate.AddComponent<TestHealth>();
    auto& late = crate.AddComponent<DamagePoint>();
    late.TakeDamage(Hit(10));
    EXPECT_EQ(log.Count(line), 6);
    EXPECT_EQ(health.currentHealth, 100);
    Step();
    late.TakeDamage(Hit(10));
    EXPECT_EQ(health.currentHealth, 90);
    EXPECT_EQ(log.Count(line), 6);
}

TEST_F(DamageTest, TheHitMarkerShowsAsTheDamageIndicationSettingSays) {
    auto& hud = Create("Hud").AddComponent<TestHitMarker>();
    auto& crate = Create("Crate").AddComponent<TestHealth>();
    auto& npc = Create("Npc").AddComponent<TestCharacter>();
    auto& player = Create("Player").AddComponent<TestCharacter>();
    player.player = true;
    struct Case {
        DamageSettings::Indication setting;
        Tarrow::ICharacter* owner;
        Tarrow::IDamageHandler* target;
        bool shown;
    };
    // The marker needs both a player as owner and a setting that admits the target. ForAll admits
    // the crate and the character, OnlyCharacters just the character, and OFF neither. A hit with
    // no owner, or one owned by an NPC, shows nothing.
    const Case cases[] = {
        {DamageSettings::ForAll, &player, &crate, true},
        {DamageSettings::ForAll, &player, &npc, true},
        {DamageSettings::ForAll, &npc, &crate, false},
        {DamageSettings::ForAll, nullptr, &npc, false},
        {DamageSettings::OnlyCharacters, &player, &crate, false},
        {DamageSettings::OnlyCharacters, &player, &npc, true},
        {DamageSettings::OnlyCharacters, &npc, &npc, false},
        {DamageSettings::OFF, &player, &npc, false},
    };
    for (const Case& c : cases) {
        g_indication = c.setting;
        // The counter runs on through the table, so each row is judged by its increase.
        const int before = hud.shown;
        auto hit = Hit(1, c.owner);
        c.target->TakeDamage(hit);
        EXPECT_EQ(hud.shown - before, c.shown ? 1 : 0) << c.setting << " " << (c.owner ? "owned" : "none");
        EXPECT_EQ(c.target->lastDamage(), hit);  // whatever the decision
    }
    // Without a HUD nothing is shown and the hit still counts.
    g_indication = DamageSettings::ForAll;
    runtime.Destroy(hud.GetObject());
    Step();
    const int before = crate.currentHealth;
    crate.TakeDamage(Hit(5, &player));
    EXPECT_EQ(crate.currentHealth, before - 5);
}

TEST_F(DamageTest, OneRecordPassedToTwoTargetsEndsAsBothTheirLastDamage) {
    auto& owner = Create("Thrower").AddComponent<TestCharacter>();
    auto& first = Create("A").AddComponent<TestHealth>();
    auto& second = Create("B").AddComponent<TestHealth>();
    auto blast = std::make_shared<DamageInfo>();
    blast->SetInfo(30, nullptr, &owner, EDamageType::Explosion);
    first.TakeDamage(blast);
    // Refills the same record and returns it, so first's last damage changes from 30 to 12
    // although 30 points were taken from it. A health that needs the original values later would
    // have to copy them.
    EXPECT_EQ(&blast->GetItByInfo(12, nullptr, &owner, EDamageType::Explosion), blast.get());
    second.TakeDamage(blast);
    EXPECT_EQ(first.lastDamage(), second.lastDamage());
    EXPECT_EQ(first.lastDamage()->damage(), 12);
    EXPECT_EQ(first.lastDamage()->owner(), &owner);
    EXPECT_EQ(first.currentHealth, 70);
    EXPECT_EQ(second.currentHealth, 88);
    // The owner reads none once it is gone.
    runtime.Destroy(owner.GetObject());
    Step();
    EXPECT_EQ(first.lastDamage()->owner(), nullptr);
}

TEST_F(DamageTest, SceneDataSetsAZonesFieldsByTheKitsClassName) {
    const engine::Result<engine::Data> scene =
        engine::ParseJson(R"({"objects": [{"name": "Leg", "components": [
        {"class": "Tarrow.DamagePoint", "fields": {"damageModifier": 0.5, "armorType": "Heavy", "surfaceIndex": 3}}]}]})");
    ASSERT_TRUE(scene);
    ASSERT_TRUE(engine::AssetDatabase::BuildScene(runtime, scene.Value(), "zones.json"));
    // Read without a Step, so the values come straight from building the scene. The armour is
    // given by its name, "Heavy", and not by number.
    auto* zone = runtime.FindObject("Leg")->GetComponent<DamagePoint>();
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->damageModifier, 0.5f);
    EXPECT_EQ(zone->ArmorType(), EArmorType::Heavy);
    EXPECT_EQ(zone->SurfaceIndex(), 3);
}

}  // namespace
