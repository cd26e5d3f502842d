/*
 * Drives health components through a simulated frame loop and checks their points, the order of
 * their events and what they spawn when they die. Bodies carry a probe that writes a journal line
 * with the current points for each event wired to it, so most order checks compare whole journals.
 * The difficulty comes from a global that an installed callback reads, which lets a test change it
 * between hits. Many tests write the points straight into the field to start from a known value
 * without going through damage or healing.
 */
#include "kit/health/health.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "kit/health/character.h"
#include "kit/health/damage/damage_point.h"
#include "kit/health/damage/damage_settings.h"
#include "kit/health/respawner.h"
#include "support/health_fixture.h"

using kit_testing::EventProbe;
using kit_testing::Journal;
using kit_testing::SpawnProbe;
using Tarrow::Character;
using Tarrow::DamageSettings;
using Tarrow::EArmorType;
using Tarrow::Health;
using Tarrow::Respawner;
using Lines = std::vector<std::string>;

namespace {

// Read by the callback the fixture installs, so an assignment takes effect from the next hit on.
// It outlives a single test, which is why the fixture's constructor resets it.
DamageSettings::Difficulty g_difficulty = DamageSettings::Normal;

// Hits the health on its own object again, from inside one of its event lists.
class HitAgain : public engine::Component {
public:
    // Runs while the outer TakeDamage is still on the stack, so it checks that a health can be hit
    // again in the middle of its own death.
    void Hit() {
        GetObject().GetComponent<Tarrow::IHealth>()->TakeDamage(
            std::make_shared<Tarrow::DamageInfo>(50, nullptr, nullptr, Tarrow::EDamageType::Impact));
    }
    // The event list finds its target by class name and operation name, so "Hit" must be
    // registered here before a list can call it.
    static void Describe(engine::ClassBuilder<HitAgain>& c) { c.Operation("Hit", &HitAgain::Hit); }
};

void ExpectNear(engine::Vec3 actual, engine::Vec3 expected) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "axis " << i;
}

class HealthTest : public kit_testing::HealthTest {
protected:
    HealthTest() {
        g_difficulty = DamageSettings::Normal;
        // Keeps the source that was installed before, so the destructor can put it back and later
        // tests do not read this fixture's global.
        m_previous = DamageSettings::Install({nullptr, [] { return g_difficulty; }});
    }
    ~HealthTest() override { DamageSettings::Install(m_previous); }

    // A health with a journal probe on its object, its lists wired to the
    // probe; a sound source before it, when asked for.
    template <class H = Health>
    H& Body(const std::string& name, engine::Vec3 position = {0, 0, 0}, bool withSound = false) {
        engine::SceneObject& o = Create(name);
        o.GetTransform().SetPosition(position);
        if (withSound) o.AddComponent<engine::AudioSource>();
        // The order of adding matters: the health comes after the sound source, and the probe
        // comes last because the two lists below are wired to it.
        auto& health = o.AddComponent<H>();
        auto& probe = o.AddComponent<EventProbe>();
        Listen(FieldOf<engine::EventList>(health, "OnDamage"), probe, "Damaged");
        Listen(FieldOf<engine::EventList>(health, "OnDead"), probe, "Dead");
        return health;
    }
    // Steps until the health's points change (at most `seconds`); the game time then.
    double NextChange(const Health& health, double seconds = 10) {
        // Also returns when the time runs out with the points unchanged, so a caller has to check
        // the points or the time to tell a tick from a timeout. The result is exact to one frame
        // of m_frame.
        const int before = health.CurrentHealth();
        const double until = Now() + seconds;
        while (health.CurrentHealth() == before && Now() < until) Step(1, m_frame);
        return Now();
    }

    // A power of two, so sums of frames are exact in binary: 80 frames make 1.25 s with no
    // rounding error, which the tick tests rely on.
    float m_frame = 1.0f / 64;

private:
    DamageSettings::Source m_previous;
};

TEST_F(HealthTest, ANewHealthIsThreeQuartersFull) {
    auto& health = Create("Crate").AddComponent<Health>();
    EXPECT_EQ(health.CurrentHealth(), 75);
    EXPECT_EQ(health.MaxHealth(), 100);
    EXPECT_EQ(health.HealthInPercent(), 75);
    EXPECT_FALSE(health.isFull());
    EXPECT_TRUE(health.isAlive());
}

TEST_F(HealthTest, HealthInPercentRoundsHalvesToEvenAndSurvivesOddMaximums) {
    struct Case {
        int current;
        int max;
        int percent;
    };
    // Halves go to the even neighbour: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38.
    // The huge case is limited to 2147483520, the largest float that still fits an int. It also
    // shows that setting the maximum leaves the points alone, since points cut to 1 of 1 would
    // give 100. A maximum of 0 yields 0.
    const Case cases[] = {{75, 100, 75}, {1, 8, 12}, {3, 8, 38}, {2147483647, 1, 2147483520}, {5, 0, 0}};
    auto& health = Body("Crate");
    for (const Case& c : cases) {
        FieldOf<int>(health, "currentHealth") = c.current;
        health.SetMaxHealth(c.max);
        EXPECT_EQ(health.HealthInPercent(), c.percent) << c.current << " of " << c.max;
    }
}

TEST_F(HealthTest, DamageIsScaledByArmourAndByTheDifficultyForCharactersOnly) {
    struct Case {
        EArmorType armor;
        DamageSettings::Difficulty difficulty;
        float damage;
        int health;     // points a plain Health loses
        int character;  // points a Character loses
    };
    const auto invalid = static_cast<DamageSettings::Difficulty>(9);
    // Armour scales the damage for both kinds, then the difficulty scales it again for the
    // character: 10 through Medium is 6.5, and Hard takes that to 5.2. Harder settings lower what
    // a character loses (10 becomes 5 on Extreme) and Easy raises it to 13. An unknown difficulty
    // leaves the damage as it is.
    const Case cases[] = {
        {EArmorType::None, DamageSettings::Normal, 12.5f, 12, 12},
        {EArmorType::None, DamageSettings::Normal, 13.5f, 14, 14},
        {EArmorType::None, DamageSettings::Normal, 0.4f, 0, 0},
        {EArmorType::Lite, DamageSettings::Normal, 10, 8, 8},
        {EArmorType::Medium, DamageSettings::Hard, 10, 6, 5},  // 6.5 -> 6; 5.2 -> 5
        {EArmorType::Heavy, DamageSettings::Easy, 10, 5, 6},   // 6.5 rounds to even
        {EArmorType::Ultra, DamageSettings::Delta, 20, 7, 5},  // 7 x 0.75 = 5.25
        {EArmorType::None, DamageSettings::Extreme, 10, 10, 5},
        {EArmorType::None, DamageSettings::Easy, 10, 10, 13},
        {EArmorType::None, invalid, 10, 10, 10},
    };
    auto& health = Body("Crate");
    auto& npc = Body<Character>("Npc");
    // With 1000 points the largest hit, 20, cannot kill, so no OnDead line gets into the journal
    // count below.
    for (Health* h : {&health, static_cast<Health*>(&npc)}) h->SetMaxHealth(1000);
    Step();
    for (const Case& c : cases) {
        g_difficulty = c.difficulty;
        Journal().clear();
        for (Health* h : {&health, static_cast<Health*>(&npc)}) {
            // Refilled directly, so the loss in this case can be read as 1000 minus what is left.
            FieldOf<int>(*h, "currentHealth") = 1000;
            h->armorType = c.armor;
            h->TakeDamage(Hit(c.damage));
        }
        EXPECT_EQ(1000 - health.CurrentHealth(), c.health) << c.damage << " difficulty " << c.difficulty;
        EXPECT_EQ(1000 - npc.CurrentHealth(), c.character) << c.damage << " difficulty " << c.difficulty;
        // Every hit invokes OnDamage, also one that removes nothing.
        EXPECT_EQ(Journal().size(), 2u);
    }
    EXPECT_TRUE(log.Lines().empty());

    // An unknown armour type lets the full 10 points through and logs a line with the object's
    // name, whereas the unknown difficulty above passed without one.
    health.armorType = static_cast<EArmorType>(7);
    FieldOf<int>(health, "currentHealth") = 100;
    health.TakeDamage(Hit(10));
    EXPECT_EQ(health.CurrentHealth(), 90);
    EXPECT_EQ(log.Texts(), (Lines{"Invalid ArmorType in Crate"}));
}

TEST_F(HealthTest, IncrementsAndDecrementsStayWithinZeroAndTheMaximum) {
    auto& health = Body("Crate");
    // 98 + 5 would be 103; the points stop at 100, and the call still returns true because some
    // were added. At the maximum, or with an amount of 0, nothing changes and the result is false.
    FieldOf<int>(health, "currentHealth") = 98;
    EXPECT_TRUE(health.IncrementHealth(5));
    EXPECT_EQ(health.CurrentHealth(), 100);
    EXPECT_FALSE(health.IncrementHealth(5));
    EXPECT_FALSE(health.IncrementHealth(0));
    EXPECT_FALSE(health.DecrementHealth(0));

    health.SetImmortal(true);
    EXPECT_FALSE(health.DecrementHealth(50));
    health.TakeDamage(Hit(50));
    EXPECT_EQ(health.CurrentHealth(), 100);
    health.SetImmortal(false);

    EXPECT_TRUE(health.DecrementHealth(150));  // the killing blow counts
    EXPECT_EQ(health.CurrentHealth(), 0);
    EXPECT_FALSE(health.DecrementHealth(10));
    // A dead health raised by an increment is alive again, without any event.
    EXPECT_TRUE(health.IncrementHealth(10));
    EXPECT_TRUE(health.isAlive());
    // "Damaged 100" comes from the hit on the immortal health: it loses nothing but still invokes
    // OnDamage. "Dead 0" comes from the decrement of 150, which invokes OnDead without OnDamage.
    // The calls that returned false left no line.
    EXPECT_EQ(Journal(), (Lines{"Damaged 100", "Dead 0"}));
}

TEST_F(HealthTest, RegenerationTicksOnTheFirstFramePastEachIntervalAfterItsDelay) {
    struct Case {
        float frame;
        double first;   // seconds from the start to the first point
        double period;  // seconds between points
    };
    // regDelay 2, regInterval 1.25. The frame in which the delay ends counts
    // towards the interval; a tick needs more than the interval, and what is
    // over goes.
    const Case cases[] = {
        {1.0f / 64, 2 + 80.0 / 64, 81.0 / 64},  // 80 frames make exactly 1.25: one more
        {0.25f, 2 + 5 * 0.25, 6 * 0.25},
    };
    for (const Case& c : cases) {
        m_frame = c.frame;
        auto& health = Body("Crate" + std::to_string(c.frame));
        health.SetRegeneration(true);
        FieldOf<int>(health, "currentHealth") = 50;
        Step(1, c.frame);  // before its first frame it starts regenerating
        const double start = Now();
        // The ticks are all measured from one start, so a remainder carried over would show. With
        // frames of 0.25 s they fall at 3.25, 4.75 and 6.25 s; were the 0.25 s left over kept, the
        // later ones would come sooner.
        EXPECT_NEAR(NextChange(health) - start, c.first, 1e-9) << c.frame;
        EXPECT_EQ(health.CurrentHealth(), 51);
        EXPECT_NEAR(NextChange(health) - start, c.first + c.period, 1e-9) << c.frame;
        EXPECT_NEAR(NextChange(health) - start, c.first + 2 * c.period, 1e-9) << c.frame;
        EXPECT_EQ(health.CurrentHealth(), 53);
    }
}

TEST_F(HealthTest, AHitRestartsTheRegenerationDelayAndTheMaximumEndsIt) {
    auto& health = Body("Crate");
    health.SetRegeneration(true);
    health.SetRegAmount(5);
    FieldOf<int>(health, "currentHealth") = 80;
    Step(1, m_frame);
    NextChange(health);  // 85
    // 40 of the 81 frames between two points. The hit has to throw this progress away, or the next
    // point would come early.
    Step(40, m_frame);   // partway to the next point
    health.TakeDamage(Hit(10));
    const double hit = Now();
    // The same wait as from a fresh start: the 2 s delay, then 80 frames of 1/64 s, which is 1.25
    // s. The hit took 85 to 75, and this tick brings 80.
    EXPECT_NEAR(NextChange(health) - hit, 3.25, 1e-9);
    EXPECT_EQ(health.CurrentHealth(), 80);

    NextChange(health);  // 85
    NextChange(health);  // 90
    NextChange(health);  // 95
    NextChange(health);  // 100
    EXPECT_EQ(health.CurrentHealth(), 100);
    // 600 frames are over 9 s, room for several more ticks, so an overshoot past 100 would be
    // seen.
    Step(600, m_frame);
    EXPECT_EQ(health.CurrentHealth(), 100);
}

TEST_F(HealthTest, DeathRunsItsStepsInOrderOnceEvenWhenHitAgainMeanwhile) {
    auto& health = Body("Crate");
    health.SetRegeneration(true);
    health.SetRegDelay(0);
    // With no delay and such a short interval, regeneration would add points many times during the
    // 4.9 s below if death did not stop it.
    health.SetRegInterval(0.1f);
    health.destroyBodyDelay = 5;
    health.deathObjects = {Template("Blast")};
    health.deathDrops = {Template("Medkit")};
    auto& again = health.GetObject().AddComponent<HitAgain>();
    // Added after the probe's entry in the same list, so "Dead 0" is journalled before the second
    // hit lands.
    FieldOf<engine::EventList>(health, "OnDead").Add(again.GetObject(), again.ClassName(), "Hit");
    auto& respawner = health.GetObject().AddComponent<Respawner>();
    Listen(respawner.RespawnStarted, *health.GetObject().GetComponent<EventProbe>(), "RespawnStarted");
    Step();

    health.TakeDamage(Hit(100));
    // The first "Damaged 0" belongs to the nested hit, which finds the health already dead and
    // starts no second death. The spawns follow once OnDead has finished, and the last "Damaged 0"
    // is the killing blow's own, since OnDamage comes after the death steps.
    EXPECT_EQ(Journal(), (Lines{"Dead 0", "Damaged 0", "SetOwner Blast", "OnSpawn Blast", "OnSpawn Medkit",
                                "Damaged 0"}));
    // Regeneration stopped at the death: the body lies dead until it is hidden.
    Simulate(4.9f);
    EXPECT_EQ(health.CurrentHealth(), 0);
    Simulate(0.2f);
    // The respawner makes the death hide the body instead of destroying it, so the object can
    // still be read here.
    EXPECT_FALSE(health.GetObject().ActiveSelf());
    EXPECT_EQ(Journal().back(), "RespawnStarted 0");
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Dead 0"), 1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(HealthTest, DeathObjectsOutliveTheBodyAboveWhereItDiedAndLearnWhoKilledIt) {
    auto& shooter = Create("Shooter").AddComponent<Character>();
    auto& health = Body("Crate", {1, 2, 3});
    health.deathObjects = {Template("Blast"), nullptr, Template("Debris")};
    Step();
    health.TakeDamage(Hit(100, &shooter));
    Step();
    EXPECT_FALSE(runtime.FindObject("Crate"));  // no Respawner: destroyed at once
    // The empty entry between the two templates is skipped without ending the list. A copy learns
    // its owner before OnSpawn, so its spawn code can already use it.
    EXPECT_EQ(Journal(), (Lines{"Dead 0", "SetOwner Blast", "OnSpawn Blast", "SetOwner Debris",
                                "OnSpawn Debris", "Damaged 0"}));
    for (const char* name : {"Blast", "Debris"}) {
        engine::SceneObject* copy = Cached(name);
        ASSERT_TRUE(copy) << name;
        // The copies appear 0.15 above the body's origin: 2 + 0.15 = 2.15.
        ExpectNear(copy->GetTransform().Position(), {1, 2.15f, 3});
        EXPECT_EQ(copy->GetComponent<SpawnProbe>()->owner, &shooter);
    }
}

TEST_F(HealthTest, ADeferredSpawnComesAfterTheBodyHasGoneWithTheLastDamageOfThen) {
    auto& first = Create("First").AddComponent<Character>();
    auto& second = Create("Second").AddComponent<Character>();
    auto& health = Body("Crate");
    // Longer than the body's own delay, so the spawn is still due when the body no longer exists
    // and cannot depend on it.
    health.spawnObjectsDelay = 1;
    health.destroyBodyDelay = 0.5f;
    health.deathObjects = {Template("Blast")};
    Step();
    health.TakeDamage(Hit(100, &first));
    health.TakeDamage(Hit(1, &second));  // a hit on the dead body is the last damage
    Simulate(0.6f);
    EXPECT_FALSE(runtime.FindObject("Crate"));
    EXPECT_FALSE(Cached("Blast"));
    // 1.1 s after the death in all, just past the spawn delay of 1 s.
    Simulate(0.5f);
    ASSERT_TRUE(Cached("Blast"));
    // The owner is looked up when the spawn happens, not at the death, so the later hit wins.
    EXPECT_EQ(Cached("Blast")->GetComponent<SpawnProbe>()->owner, &second);
}

TEST_F(HealthTest, DropsLieAroundTheBodyAndOnlyTheFirstIsTriedWhenAskedSo) {
    for (bool onlyOne : {true, false}) {
        Journal().clear();
        // Repeated because the place of a drop varies; the checks below then cover many positions.
        for (int i = 0; i < 10; ++i) {
            auto& health = Body("Crate", {10, 0, -4});
            health.dropOnlyOnePickup = onlyOne;
            // The leading empty entry does not use up the single try: with dropOnlyOnePickup set,
            // Ammo still drops and Medkit does not.
            health.deathDrops = {nullptr, Template("Ammo"), Template("Medkit")};
            health.DecrementHealth(1000);
        }
        const std::string ammo = "OnSpawn Ammo";
        const std::string medkit = "OnSpawn Medkit";
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), ammo), 10);
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), medkit), onlyOne ? 0 : 10);
    }
    // Within 1 m sideways and 0.15 to 1.15 m up of the body's origin.
    for (const auto& o : runtime.Objects()) {
        if (!o->GetComponent<SpawnProbe>() || !o->IsLive()) continue;
        const engine::Vec3 p = o->GetTransform().Position();
        EXPECT_LE(std::abs(p.x - 10), 1);
        EXPECT_LE(std::abs(p.z + 4), 1);
        EXPECT_GE(p.y, 0.15f - 1e-6f);
        EXPECT_LE(p.y, 1.15f + 1e-6f);
        // Drops hang under the cache root, not under the body, so they remain when the body is
        // destroyed.
        EXPECT_EQ(o->GetTransform().Parent(), &CacheRoot()->GetTransform());
    }
}

TEST_F(HealthTest, ACharactersKillingBlowPlaysTheDeathBeforeThePain) {
    auto* death = &runtime.Assets().Add<engine::AudioClip>("die");
    auto* ouch = &runtime.Assets().Add<engine::AudioClip>("ouch");
    death->length = ouch->length = 1;
    // The sound source has to exist before the character is added, hence the last argument.
    auto& npc = Body<Character>("Npc", {}, true);
    npc.deathSound = death;
    npc.painSounds = {ouch};
    Listen(npc.OnPain, *npc.GetObject().GetComponent<EventProbe>(), "Pain");
    Step();
    ASSERT_TRUE(npc.m_Audio());
    engine::AudioSource& audio = *npc.m_Audio();
    EXPECT_EQ(audio.spatialBlend, 1);  // prepared for effects before its first frame

    npc.TakeDamage(Hit(10));  // below damageToPain and above percentToPain: no pain
    EXPECT_EQ(audio.OneShotCount(), 0);
    // The first hit left 65 of 75 points, so this one takes exactly the rest and kills.
    npc.TakeDamage(Hit(65));
    // The death sound plays before OnDead; the pain (list, then sound) after both.
    EXPECT_EQ(Journal(),
              (Lines{"Damaged 65 sounds=0", "Dead 0 sounds=1", "Pain 0 sounds=1", "Damaged 0 sounds=2"}));
}

}  // namespace
