/*
 * Drives the static PauseControl and compares the outcome as one Seen value: pause flag, time
 * scale, pointer lock and pointer visibility. The fixture installs lambdas as hooks that append to
 * a shared static log, so a test checks both the state after a call and the order in which the
 * menu and the HUD were switched. The calls run inside InFrame, and the log is compared once the
 * frame is over.
 */
#include "kit/input/pause_control.h"

#include <ostream>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "kit/settings/settings_links.h"
#include "support/kit_resources_fixture.h"

namespace {

using namespace Tarrow;
using engine::PointerLock;

// What the pause and the pointer operations change.
struct Seen {
    bool paused;
    float timeScale;
    PointerLock lock;
    bool visible;
    friend bool operator==(const Seen&, const Seen&) = default;
};
std::ostream& operator<<(std::ostream& o, const Seen& s) {
    return o << "{paused " << s.paused << ", scale " << s.timeScale << ", lock " << static_cast<int>(s.lock)
             << ", visible " << s.visible << "}";
}

class PauseControlTest : public testing_support::KitResourcesTest {
protected:
    // Static because the hooks set in the constructor are lambdas without captures, which could
    // not reach members of one fixture object.
    static inline std::vector<std::string> calls;
    static inline bool alive = true;

    PauseControlTest() : input(runtime.AddService<engine::Input>(runtime)) {
        PauseControl::Reset();
        SettingsLinks::Clear();
        calls.clear();
        alive = true;
        PauseControl::playerIsAlive = [] { return alive; };
        PauseControl::setMenuActive = [](bool on) { calls.push_back(on ? "menu on" : "menu off"); };
        SettingsLinks::setHudActive = [](bool on) { calls.push_back(on ? "hud on" : "hud off"); };
    }
    // PauseControl and SettingsLinks keep static state that outlasts one fixture, so both are
    // reset on the way in and on the way out.
    ~PauseControlTest() override {
        PauseControl::Reset();
        SettingsLinks::Clear();
    }

    Seen Now() {
        return {PauseControl::GameIsPaused(), runtime.GetTime().timeScale, input.GetPointerLock(),
                input.PointerVisible()};
    }

    engine::Input& input;
};

TEST_F(PauseControlTest, PauseTogglesTimeTheMenuTheHudAndThePointer) {
    // No settings resource here: the store answers its initial values (the HUD is shown).
    InFrame([&] {
        PauseControl::BlockCursor();
        PauseControl::LockBlockedPointer();
        EXPECT_EQ(Now(), (Seen{false, 1, PointerLock::Locked, false}));
        PauseControl::Pause();
        EXPECT_EQ(Now(), (Seen{true, 0, PointerLock::None, true}));
        // Pause is a toggle: the second call resumes, and the pointer is locked again without
        // another LockBlockedPointer.
        PauseControl::Pause();
        EXPECT_EQ(Now(), (Seen{false, 1, PointerLock::Locked, false}));
    });
    EXPECT_EQ(calls, (std::vector<std::string>{"menu on", "hud off", "menu off", "hud on"}));

    // Paused with the pointer free, resuming leaves it free.
    InFrame([&] {
        // The block from the first frame still holds here, so it has to be lifted before pausing.
        PauseControl::UnblockCursor();
        PauseControl::Pause();
        PauseControl::Pause();
        EXPECT_EQ(Now(), (Seen{false, 1, PointerLock::None, true}));
    });
}

TEST_F(PauseControlTest, WhileThePlayerIsDeadPauseDoesNothing) {
    alive = false;
    InFrame([&] {
        PauseControl::Pause();
        EXPECT_EQ(Now(), (Seen{false, 1, PointerLock::None, true}));
    });
    EXPECT_TRUE(calls.empty());
}

TEST_F(PauseControlTest, UnblockingFreesThePointerAtOnceAndDeathShowsTheMenu) {
    InFrame([&] {
        PauseControl::BlockCursor();
        EXPECT_EQ(input.GetPointerLock(), PointerLock::None) << "the input update locks it";
        PauseControl::LockBlockedPointer();
        PauseControl::UnblockCursor();
        EXPECT_FALSE(PauseControl::CursorIsBlocked());
        EXPECT_EQ(Now(), (Seen{false, 1, PointerLock::None, true}));
        // With nothing blocked any more, this call must leave the pointer free.
        PauseControl::LockBlockedPointer();
        EXPECT_EQ(input.GetPointerLock(), PointerLock::None);

        PauseControl::BlockCursor();
        PauseControl::LockBlockedPointer();
        PauseControl::PlayerDie();
        // Death frees the pointer but is no pause: the flag stays false and time runs on at scale
        // 1.
        EXPECT_EQ(Now(), (Seen{false, 1, PointerLock::None, true}));
    });
    EXPECT_EQ(calls, (std::vector<std::string>{"menu on"}));
}

}  // namespace
