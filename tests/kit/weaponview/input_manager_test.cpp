// The kit input manager through the frame loop, on the shipped input
// database: its update at each rate, what it publishes, what it orders the
// weapons to do, its bindings, names the database lacks, the pause with its
// menu, the pointer lock and the EventSystem it makes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/event_system.h"
#include "kit/movement/first_person_controller.h"
#include "support/menu_fixture.h"
#include "support/rig_fixture.h"

namespace {

using engine::Key;
using Tarrow::EUpdateType;
using Tarrow::EWeaponOrder;
using Tarrow::TarrowInputManager;

// Counts the physics steps the runtime really ran, so the expected value need not be worked out
// from frame times.
struct StepCounter : engine::Component {
    int steps = 0;
    void PhysicsStep() override { ++steps; }
};

class InputManagerTest : public kit_testing::RigTest {};

class FireRateTest : public kit_testing::RigTest, public testing::WithParamInterface<EUpdateType> {};

// Frames of 1/30 s hold one or two physics steps of 0.02 s, so the two rates differ.
TEST_P(FireRateTest, HeldFireIsOrderedOncePerInputUpdate) {
    const EUpdateType type = GetParam();
    auto& counter = Create("Counter").AddComponent<StepCounter>();
    MakeInputManager(type);
    input.PointerDown(0);
    const float dt = 1.0f / 30;
    Step(1, dt);  // the press is latched after this frame's physics steps
    const int stepsBefore = counter.steps;
    orders.clear();
    Step(10, dt);
    const int physicsSteps = counter.steps - stepsBefore;
    // Ten frames of 1/30 s are about 0.333 s, or 16 to 17 steps of 0.02 s. Were there only 10, the
    // per-step case would look the same as the per-frame cases.
    ASSERT_GT(physicsSteps, 10);
    const int expected =
        type == EUpdateType::OFF ? 0 : (type == EUpdateType::PhysicsStep ? physicsSteps : 10);
    EXPECT_EQ(Count(EWeaponOrder::Fire), expected);
    EXPECT_EQ(Count(EWeaponOrder::Reset), 0);
}

INSTANTIATE_TEST_SUITE_P(UpdateTypes, FireRateTest,
                         testing::Values(EUpdateType::EveryFrame, EUpdateType::LateFrame,
                                         EUpdateType::PhysicsStep, EUpdateType::OFF));

TEST_F(InputManagerTest, FireWhileRunningOnlyResetsTheWeapon) {
    MakeInputManager();
    Step();
    EXPECT_EQ(Count(EWeaponOrder::Reset), 1);  // not firing resets every update
    input.PointerDown(0);
    // The flag is static, so the test sets it in place of a controller. The button stays down
    // throughout, so clearing the flag below lets fire go on with no new press.
    Tarrow::FirstPersonController::isRunning = true;
    orders.clear();
    Step(5);
    EXPECT_EQ(Count(EWeaponOrder::Fire), 0);
    EXPECT_EQ(Count(EWeaponOrder::Reset), 5);
    Tarrow::FirstPersonController::isRunning = false;
    orders.clear();
    Step();
    EXPECT_EQ(Count(EWeaponOrder::Fire), 1);
    EXPECT_EQ(Count(EWeaponOrder::Reset), 0);
}

// Digits 1 to 9 select index digit minus one, so 9 gives 8, and 0 selects nothing. For 5 and 3
// together only 3 counts, giving index 2; the higher key is pressed first, so the order of the
// presses does not decide.
TEST_F(InputManagerTest, TheLowestDigitKeyDownSelectsItsSlot) {
    struct Case {
        std::vector<Key> keys;
        std::vector<int> slots;
    };
    const std::vector<Case> cases{{{Key::Digit1}, {0}},
                                  {{Key::Digit9}, {8}},
                                  {{Key::Digit5, Key::Digit3}, {2}},
                                  {{Key::Digit0}, {}},
                                  {{}, {}}};
    MakeInputManager();
    Step();
    for (const Case& c : cases) {
        for (Key k : c.keys) input.PressKey(k);
        orders.clear();
        Step(2);  // a key is down in one frame only
        std::vector<int> slots;
        for (const Order& o : orders)
            if (o.order == EWeaponOrder::SelectByIndex) slots.push_back(o.slot);
        EXPECT_EQ(slots, c.slots) << "keys " << c.keys.size();
        // Released and run for a frame, so that no key of this case is still held in the next,
        // where it could win as the lower digit.
        for (Key k : c.keys) input.ReleaseKey(k);
        Step();
    }
}

TEST_F(InputManagerTest, PublishesMoveLookRunAndZoomOfTheLastUpdate) {
    MakeInputManager();
    // Gives look a known starting point, as it comes from the difference to the pointer's position
    // in the update before.
    input.SetPointer({400, 300});
    Step();
    input.PressKey(Key::W);
    input.PressKey(Key::A);
    input.PressKey(Key::LeftShift);
    input.PointerDown(1);
    input.SetPointer({420, 290});
    Step();
    EXPECT_FLOAT_EQ(TarrowInputManager::moveVertical(), 1);
    EXPECT_FLOAT_EQ(TarrowInputManager::moveHorizontal(), -1);
    // A tenth per pixel: 420 - 400 = 20 gives 2, and 290 - 300 = -10 gives -1.
    EXPECT_FLOAT_EQ(TarrowInputManager::lookHorizontal(), 2);  // 20 pixels
    EXPECT_FLOAT_EQ(TarrowInputManager::lookVertical(), -1);
    EXPECT_TRUE(TarrowInputManager::runAction());
    EXPECT_TRUE(TarrowInputManager::zoomAction());
    EXPECT_TRUE(TarrowInputManager::zoomActionDown());
    EXPECT_FALSE(TarrowInputManager::zoomActionUp());
    // Nothing new comes in this frame: look falls to 0 as the pointer rests, the down flag lasts
    // one update only, and the held state stays.
    Step();
    EXPECT_FLOAT_EQ(TarrowInputManager::lookHorizontal(), 0);
    EXPECT_TRUE(TarrowInputManager::zoomAction());
    EXPECT_FALSE(TarrowInputManager::zoomActionDown());
    input.PointerUp(1);
    input.ReleaseKey(Key::LeftShift);
    Step();
    EXPECT_FALSE(TarrowInputManager::zoomAction());
    EXPECT_TRUE(TarrowInputManager::zoomActionUp());
    EXPECT_FALSE(TarrowInputManager::runAction());
}

TEST_F(InputManagerTest, BindsItsActionsOnDown) {
    MakeInputManager();
    Step();
    input.PressKey(Key::R);
    input.PressKey(Key::G);
    Step();
    EXPECT_EQ(Count(EWeaponOrder::Reload), 1);
    EXPECT_EQ(Count(EWeaponOrder::Drop), 1);
    Step(3);  // held, not down again
    EXPECT_EQ(Count(EWeaponOrder::Reload), 1);
    input.Scroll(-1);  // the wheel towards the user
    Step();
    EXPECT_EQ(Count(EWeaponOrder::SelectNext), 1);
    EXPECT_EQ(Count(EWeaponOrder::SelectPrevious), 0);
    input.Scroll(1);
    Step();
    EXPECT_EQ(Count(EWeaponOrder::SelectPrevious), 1);
    EXPECT_TRUE(log.Lines().empty());
}

// A name the database lacks: the database's line, at creation for the
// bound actions, in each update for the polled ones.
struct UnknownNameCase {
    std::function<void(TarrowInputManager&)> rename;
    std::string line;
    // Lines logged in one update. 0 marks a name looked up once at creation, for which the test
    // expects a single line however many updates follow.
    int perUpdate;
};

TEST_F(InputManagerTest, ANameTheDatabaseLacksIsReportedWithTheDatabasesLine) {
    // The line is given with its exact ending: bound actions and the axis end in a full stop,
    // polled actions in an exclamation mark. Zoom gives 3 lines, in keeping with its held, down
    // and up states, which are published separately.
    const std::vector<UnknownNameCase> cases{
        {[](TarrowInputManager& m) { m.actions.jump = "Leap"; }, "Action Leap Not Found.", 0},
        {[](TarrowInputManager& m) { m.actions.unblockCursor = "Free"; }, "Action Free Not Found.", 0},
        {[](TarrowInputManager& m) { m.actions.fire = "Shoot"; }, "Action Shoot Not Found!", 1},
        {[](TarrowInputManager& m) { m.actions.zoom = "Aim"; }, "Action Aim Not Found!", 3},
        {[](TarrowInputManager& m) { m.actions.pause = "Stop"; }, "Action Stop Not Found!", 1},
        {[](TarrowInputManager& m) { m.axes.lookY = "Pitch"; }, "Axis Pitch Not Found.", 1},
    };
    for (const UnknownNameCase& c : cases) {
        log.Clear();
        TarrowInputManager& manager = MakeInputManager(EUpdateType::EveryFrame, c.rename);
        EXPECT_EQ(log.Count(c.line), c.perUpdate == 0 ? 1 : 0) << c.line;
        Step(2);
        // After two updates a bound name still has its one line, while fire has 2 and zoom 6. The
        // check after this one makes them the only errors in the log.
        EXPECT_EQ(log.Count(c.line), c.perUpdate == 0 ? 1 : 2 * c.perUpdate) << c.line;
        EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), static_cast<size_t>(log.Count(c.line)))
            << c.line;
        // Left alive, this manager would go on polling its wrong name and add lines to the next
        // case.
        runtime.Destroy(manager.GetObject());
        Step();
    }
}

TEST_F(InputManagerTest, MakesAnEventSystemOnlyWhenTheSceneHasNone) {
    for (const bool sceneHasOne : {false, true}) {
        if (sceneHasOne) Create("Own").AddComponent<engine::EventSystem>();
        TarrowInputManager& manager = MakeInputManager();
        const std::vector<engine::EventSystem*> systems = runtime.FindComponents<engine::EventSystem>();
        ASSERT_EQ(systems.size(), 1u) << sceneHasOne;
        EXPECT_EQ(systems[0]->GetObject().Name(), sceneHasOne ? "Own" : "EventSystem");
        runtime.Destroy(manager.GetObject());
        // The event system the manager made has to go too; left over, it would be a second one
        // beside Own in the next round.
        runtime.Destroy(systems[0]->GetObject());
        Step();
    }
}

class InputManagerMenuTest : public kit_testing::MenuTest {};

TEST_F(InputManagerMenuTest, EscapePausesWithTheMenuAndThePointerFreeAndResumes) {
    // Shows that creation writes the scale; starting from 1, the check below would prove nothing.
    runtime.GetTime().timeScale = 0.25f;
    Tarrow::MenuElements& menu = MakeRig(MenuTemplate());
    EXPECT_FLOAT_EQ(runtime.GetTime().timeScale, 1);  // restored at creation
    Step(10);
    EXPECT_FALSE(menu.GetObject().ActiveSelf());  // hidden before the first frame
    ASSERT_EQ(input.GetPointerLock(), engine::PointerLock::Locked);

    input.PressKey(Key::Escape);
    Step();
    EXPECT_TRUE(TarrowInputManager::gameIsPaused());
    EXPECT_FLOAT_EQ(runtime.GetTime().timeScale, 0);
    EXPECT_TRUE(menu.GetObject().ActiveSelf());
    EXPECT_TRUE(PointerFree());
    EXPECT_FALSE(TarrowInputManager::cursorIsBlocked());
    // Let go here so that the press below counts as a new one; it is read although the time scale
    // is 0.
    input.ReleaseKey(Key::Escape);
    input.PointerDown(0);
    input.PressKey(Key::R);
    orders.clear();
    Step(3);
    EXPECT_TRUE(orders.empty());  // nothing is read while paused, handlers included
    EXPECT_TRUE(PointerFree());   // the left button does not take the pointer back

    input.PressKey(Key::Escape);
    Step();
    EXPECT_FALSE(TarrowInputManager::gameIsPaused());
    EXPECT_FLOAT_EQ(runtime.GetTime().timeScale, 1);
    EXPECT_FALSE(menu.GetObject().ActiveSelf());
    EXPECT_EQ(input.GetPointerLock(), engine::PointerLock::Locked);
    // The button held since the pause fires in the same update that resumes, without a new press.
    EXPECT_EQ(Count(EWeaponOrder::Fire), 1);
}

TEST_F(InputManagerTest, LocksThePointerOnceTheSceneHasRunForATenthOfASecond) {
    runtime.Scenes().SetBuildList({{"Level", [this](engine::Runtime&) {
                                        MakeInputManager();
                                        return true;
                                    }}});
    // Puts the clock well past a tenth of a second before the load, so a wait counted from the
    // start of the runtime, not of the scene, would lock too early and fail.
    Step(60);
    runtime.LoadScene(0);
    Step();  // loaded at the end of this frame
    ASSERT_EQ(runtime.Scenes().LoadCount(), 1);
    // Five frames of 0.02 s reach 0.1 s but do not pass it, so the pointer is still free though
    // cursorIsBlocked is already true: that is the wish, the lock mode is what has been carried
    // out. Two more frames, 0.14 s in all, lock it.
    Step(5);
    EXPECT_TRUE(TarrowInputManager::cursorIsBlocked());
    EXPECT_EQ(input.GetPointerLock(), engine::PointerLock::None);
    EXPECT_TRUE(input.PointerVisible());
    Step(2);
    EXPECT_EQ(input.GetPointerLock(), engine::PointerLock::Locked);
    EXPECT_FALSE(input.PointerVisible());

    // Freed at once by its action, locked again by the next update after blocking.
    input.PressKey(Key::LeftAlt);
    Step();
    EXPECT_FALSE(TarrowInputManager::cursorIsBlocked());
    EXPECT_EQ(input.GetPointerLock(), engine::PointerLock::None);
    EXPECT_TRUE(input.PointerVisible());
}

TEST_F(InputManagerTest, DeathFreesThePointerAndStopsTheUpdates) {
    auto& manager = MakeInputManager();
    input.PressKey(Key::W);
    Step(10);
    ASSERT_EQ(input.GetPointerLock(), engine::PointerLock::Locked);
    // Called directly, it acts at once: no frame runs before the two checks, and the move drops to
    // 0 with W still held.
    manager.PlayerDie();
    EXPECT_EQ(input.GetPointerLock(), engine::PointerLock::None);
    EXPECT_FLOAT_EQ(TarrowInputManager::moveVertical(), 0);
    input.PointerDown(0);
    orders.clear();
    Step(3);
    // A running update would send Fire, or at least a Reset, so an empty list means that none ran.
    EXPECT_TRUE(orders.empty());
    EXPECT_FLOAT_EQ(TarrowInputManager::moveVertical(), 0);
}

}  // namespace
