/*
 * Follows the bomb objective from pick-up to win screen and checks the level's timed bomb and
 * grenade warning zone. BombObjective builds a pick-up, a trigger zone that shows the bomb button,
 * and the blast script behind that button; the pick-up's bomb flag decides whether a press warns
 * or explodes. The win screen waits in game time, whereas the timer tested on a bare Runtime
 * follows the application clock. DangerZone walks the player into a volume that looks through
 * linked slots for grenades.
 */
#include "engine/assets/template_asset.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "game/objective/blast.h"
#include "game/objective/bomb_show_trigger.h"
#include "game/objective/danger_warning.h"
#include "game/objective/gun_rotate.h"
#include "game/objective/timer_for_active_bomb.h"
#include "support/inventory_fixture.h"

namespace {

using engine::Vec3;

// Counts the trigger entries its volume sees, to show that a contact happened.
class EntryCounter : public engine::Component {
public:
    void TriggerEnter(engine::Collider&) override { ++entries; }
    int entries = 0;
};

class BombObjective : public testing_support::InventoryTest {
protected:
    BombObjective() {
        auto& glow = runtime.Assets().Add<engine::TemplateAsset>("BombGlow");
        // A particle system of its own, kept as an asset: the pick-up makes a copy of it when it
        // starts and holds that in particleClone.
        glow.tree.Add("BombGlow").AddComponent<engine::ParticleSystem>();

        // The rotating pick-up, beside the machine's zone.
        pickUp = &Create("Bomb");
        pickUp->GetTransform().SetPosition({3, 0.5f, 6});
        pickUp->AddComponent<engine::BoxCollider>();
        rotate = &pickUp->AddComponent<GunRotate>();
        rotate->Particle = glow.Root();
        // The three visible parts are separate children with their own renderers, so taking the
        // pick-up has to hide each of them.
        for (auto* part : {&rotate->GunBody, &rotate->GunBody1, &rotate->GunBody2}) {
            auto& o = Create("Body", &pickUp->GetTransform());
            o.AddComponent<engine::Renderer>();
            *part = o;
        }

        // The machine and what the blast hides or shows.
        auto& manager = Create("GameManager");
        blast = &manager.AddComponent<Blast>();
        // The blast reads the bomb flag through this link, so the press depends on what happened
        // to the pick-up.
        blast->ForBomb = *rotate;
        blast->Explosion = Hidden("Explosion");
        blast->Warning = Hidden("Warning");
        blast->WinScreen = Hidden("WinScreen");
        blast->bombsign = Create("bombsign");
        blast->BombClone = Create("BombClone");
        blast->Spwanpoint = Create("Spwanpoint");
        blast->Spwanmachine = Create("Spwanmachine");
        blast->parent = Create("BombHud");

        button = &MakeButton("BombButton", {600, 100}, {100, 100}, manager, "Blast", "BombIconDetect");
        button->GetObject().SetActive(false);

        // The zone in front of the machine that shows the bomb button.
        zone = &Create("BombZone");
        // With a size of 2 the zone covers x from -1 to 1 and z from 5 to 7. The pick-up at x = 3
        // lies outside, so the player can visit one without the other.
        zone->GetTransform().SetPosition({0, 1, 6});
        auto& box = zone->AddComponent<engine::BoxCollider>();
        box.size = Vec3(2, 2, 2);
        box.isTrigger = true;
        zone->AddComponent<BombShowTrigger>().bomb = button->GetObject();
        // The first frame starts the scripts, so particleClone already exists when a test begins.
        Step();
    }

    engine::SceneObject& Hidden(const char* name) {
        auto& o = Create(name);
        o.SetActive(false);
        return o;
    }
    // The link must be set, as it is followed without a check.
    bool Active(const engine::Ref<engine::SceneObject>& o) const { return o->ActiveSelf(); }
    void PressBomb() { Click({650, 150}); }

    // A zombie falling from 3 m above (x, z).
    engine::SceneObject& DropZombie(float x, float z) {
        auto& o = Create("Zombie");
        o.SetTag("Enemy");
        o.GetTransform().SetPosition({x, 3, z});
        o.AddComponent<engine::SphereCollider>().radius = 0.3f;
        o.AddComponent<engine::RigidBody>();
        return o;
    }

    engine::SceneObject* pickUp = nullptr;
    GunRotate* rotate = nullptr;
    Blast* blast = nullptr;
    engine::Button* button = nullptr;
    engine::SceneObject* zone = nullptr;
};

TEST_F(BombObjective, WarningWithoutTheBombThenTheBlastAndTheWinPanelFourGameSecondsLater) {
    ASSERT_TRUE(rotate->particleClone);
    EXPECT_FALSE(rotate->bomb);

    // 2 m/s for 3 s is 6 m, from the start to the middle of the zone.
    Walk({0, 0, 2}, 3);  // into the machine's zone
    ASSERT_TRUE(button->GetObject().ActiveSelf());
    PressBomb();
    EXPECT_TRUE(Active(blast->Warning));
    EXPECT_FALSE(Active(blast->parent));
    EXPECT_TRUE(Active(blast->Spwanmachine));
    EXPECT_FALSE(Active(blast->Explosion));
    EXPECT_EQ(log.Count("khgk"), 0);

    // 2 m/s for 1.5 s is 3 m, just the distance to the pick-up. Passing x = 1 on the way leaves
    // the zone and hides the button.
    Walk({2, 0, 0}, 1.5f);  // out of the zone and through the pick-up
    EXPECT_FALSE(button->GetObject().ActiveSelf());
    EXPECT_TRUE(rotate->bomb);
    EXPECT_FALSE(rotate->particleClone);
    EXPECT_FALSE(pickUp->GetComponent<engine::BoxCollider>()->IsEnabled());
    for (auto* part : {&rotate->GunBody, &rotate->GunBody1, &rotate->GunBody2})
        EXPECT_FALSE((*part)->GetComponent<engine::Renderer>()->IsEnabled());
    EXPECT_TRUE(pickUp->ActiveSelf()) << "the pick-up stays, invisible and no longer solid";

    Walk({-2, 0, 0}, 1.5f);  // back into the zone
    ASSERT_TRUE(button->GetObject().ActiveSelf());
    PressBomb();
    EXPECT_TRUE(Active(blast->Explosion));
    for (auto* gone : {&blast->BombClone, &blast->bombsign, &blast->Spwanpoint, &blast->Spwanmachine})
        EXPECT_FALSE(Active(*gone));
    EXPECT_EQ(log.Count("khgk"), 1);

    // The wait is game time: nothing happens while the game is paused.
    runtime.GetTime().timeScale = 0;
    Simulate(10);
    EXPECT_FALSE(Active(blast->WinScreen));
    runtime.GetTime().timeScale = 1;
    // 3.9 s is just short of the wait and 4.05 s just past it. The ten paused seconds count for
    // nothing.
    Simulate(3.9f);
    EXPECT_FALSE(Active(blast->WinScreen));
    EXPECT_EQ(adverts.ShowCount(), 0);
    Simulate(0.15f);
    EXPECT_TRUE(Active(blast->WinScreen));
    EXPECT_EQ(adverts.ShowCount(), 1);

    // Every press runs the success path again; the one advert is spent.
    PressBomb();
    EXPECT_EQ(log.Count("khgk"), 2);
    // The second run reaches its end as well and asks for an advert again. None is left, so the
    // count stays at 1 and a line is logged instead.
    Simulate(4.1f);
    EXPECT_EQ(adverts.ShowCount(), 1);
    EXPECT_EQ(log.Count("Full screen ad not loaded"), 1);
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << ::testing::PrintToString(log.Texts());
}

TEST_F(BombObjective, TheWinShowsTheLinkedAdvert) {
    auto& own = Create("Adverts").AddComponent<testing_support::CountingAdvert>();
    blast->adverts = &own;
    // Sets the flag directly and calls the handler without the button, since only the end of the
    // wait matters here. The fixture's own advert must stay unused once another one is linked.
    rotate->bomb = true;
    blast->BombIconDetect();
    Simulate(4.1f);
    ASSERT_TRUE(Active(blast->WinScreen));
    EXPECT_EQ(own.shows, 1);
    EXPECT_EQ(adverts.ShowCount(), 0);
    EXPECT_EQ(log.Count("Full screen ad not loaded"), 0);
}

TEST_F(BombObjective, OnlyThePlayerTakesTheBombOrShowsTheButton) {
    auto& onPickUp = DropZombie(3, 6);
    // Without this counter a hidden button could also mean that no zombie ever reached the zone.
    auto& counter = zone->AddComponent<EntryCounter>();
    DropZombie(0, 6);
    Simulate(2);
    // A sphere of radius 0.3 resting on a floor at height 0 would have its centre at about 0.3, so
    // a height above 1 means that something holds it up.
    EXPECT_GT(onPickUp.GetTransform().Position().y, 1.0f) << "the zombie came to rest on the pick-up";
    EXPECT_FALSE(rotate->bomb);
    EXPECT_TRUE(pickUp->GetComponent<engine::BoxCollider>()->IsEnabled());
    EXPECT_TRUE(rotate->particleClone);
    EXPECT_GE(counter.entries, 1) << "the zone saw the other zombie";
    EXPECT_FALSE(button->GetObject().ActiveSelf());
}

TEST_F(BombObjective, PickUpTurnsOneDegreePerFrameBesideItsEffect) {
    const engine::SceneObject& glow = *rotate->particleClone;
    // The effect has no parent and keeps its angle of 0 while the pick-up turns. As a child it
    // would turn along.
    EXPECT_EQ(glow.GetTransform().Parent(), nullptr);
    EXPECT_NEAR(glow.GetTransform().Position().x, 3, 1e-5);
    EXPECT_NEAR(glow.GetTransform().Position().z, 6, 1e-5);
    EXPECT_NEAR(glow.GetTransform().EulerAngles().y, 0, 1e-3);

    struct Case {
        float frameDelta;
        int frames;
        float degrees;
    };
    for (const Case c : {Case{1.0f / 60, 60, 60}, Case{1.0f / 30, 30, 30}}) {
        // The angle carries over from one case to the next, so the difference is what counts.
        // Together the cases turn it by about 90 degrees, which keeps the reading clear of the
        // wrap at 360.
        const float before = pickUp->GetTransform().EulerAngles().y;
        // Both cases last one second, yet give 60 and 30 degrees: the turn is counted in frames
        // and not scaled by the frame time.
        Step(c.frames, c.frameDelta);
        EXPECT_NEAR(pickUp->GetTransform().EulerAngles().y - before, c.degrees, 1e-2)
            << "one second at " << c.frames;
    }
}

TEST(BombTimer, ActivatesOnTheApplicationClockNotGameTime) {
    // This test has no fixture, so it clears the static state that earlier tests in the process
    // may have left.
    engine::ProcessState::ResetAll();
    engine::Runtime runtime;
    runtime.SetConsoleEcho(false);
    auto& bomb = runtime.CreateObject("TimedBomb");
    bomb.SetActive(false);
    runtime.CreateObject("Timer").AddComponent<TimerForActiveBomb>().Bomb = bomb;
    runtime.GetTime().timeScale = 0;  // a paused game: only the application clock runs
    runtime.Steps(299, 1.0f);
    EXPECT_FALSE(bomb.ActiveSelf()) << "at 299 s";
    runtime.Step(1.0f);
    EXPECT_TRUE(bomb.ActiveSelf()) << "at 300 s";
    // Switched off by hand to show that the timer does not fire just once: past 300 s it activates
    // the bomb again.
    bomb.SetActive(false);
    runtime.Step(0.01f);
    EXPECT_TRUE(bomb.ActiveSelf()) << "again in every later frame";

    // A timer that appears later (a reloaded level) acts in its first frame.
    auto& another = runtime.CreateObject("TimedBomb");
    another.SetActive(false);
    runtime.CreateObject("Timer").AddComponent<TimerForActiveBomb>().Bomb = another;
    // The clock is already beyond 300 s, so the new timer does not wait for another 300 s of its
    // own.
    runtime.Step(0.01f);
    EXPECT_TRUE(another.ActiveSelf());
}

class DangerZone : public testing_support::InventoryTest {
protected:
    // Slots without an entry in `held`, or with a null one, stay empty. The items lie at z = 10
    // and from x = 10 on, away from the player's straight path through the zone.
    DangerWarning& MakeZone(size_t slotCount, std::vector<const char*> held) {
        for (size_t i = 0; i < slotCount; ++i) {
            auto& s = Create("Slot" + std::to_string(i)).AddComponent<Slots>();
            if (i < held.size() && held[i])
                s.item = MakeItem(held[i], 10.0f + 2 * static_cast<float>(i), 10, Icon("i"));
            slots.push_back(&s);
        }
        auto& zone = Create("DangerZone");
        // With a depth of 2 the zone reaches from z = 3 to 5, so a walk of 2 m/s for 2.5 s ends 5
        // m ahead and is sure to enter it.
        zone.GetTransform().SetPosition({0, 1, 4});
        auto& box = zone.AddComponent<engine::BoxCollider>();
        box.size = Vec3(3, 2, 2);
        box.isTrigger = true;
        auto& warning = zone.AddComponent<DangerWarning>();
        for (Slots* s : slots) warning.slot.push_back(*s);
        Step();
        return warning;
    }
};

TEST_F(DangerZone, NamesEachGrenadeInTheFirstThreeSlots) {
    MakeZone(5, {"HandGrenade", "Rifle_World", "HandGrenade", "HandGrenade", "HandGrenade"});
    auto& goneGrenade = MakeItem("HandGrenade", 20, 20, Icon("g"));
    // Replaces the rifle by a grenade that is then destroyed, so slot 1 must not count even though
    // it was linked to the right kind of item.
    slots[1]->item = goneGrenade;
    runtime.Destroy(goneGrenade);
    Step();
    log.Clear();
    Walk({0, 0, 2}, 2.5f);
    // The two lines stand for slots 0 and 2. Slots 3 and 4 also hold grenades but lie beyond the
    // three that are looked at.
    EXPECT_EQ(log.Texts(engine::LogLevel::Info),
              (std::vector<std::string>{"Use Bomb for Destroy", "I have Bomb", "I have Bomb"}));
}

TEST_F(DangerZone, FewerThanThreeSlotsIsASceneError) {
    MakeZone(2, {"HandGrenade", "HandGrenade"});
    Walk({0, 0, 2}, 2.5f);
    EXPECT_EQ(log.Count("Use Bomb for Destroy"), 1);
    EXPECT_EQ(log.Count("I have Bomb"), 2);
    // Both existing slots are reported before the missing third one raises the error, so the
    // failure does not take back the earlier lines.
    EXPECT_EQ(log.CountContaining("slot entry"), 1) << ::testing::PrintToString(log.Texts());
}

}  // namespace
