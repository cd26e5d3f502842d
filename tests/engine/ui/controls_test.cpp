/*
 * Exercises the UI controls from pointer input or direct calls through to the listeners they run
 * and the values they hold. Scene-bound event lists find their target by object, class and
 * operation name, which is why Counter registers its methods as strings; code listeners are plain
 * callables that may be tied to an owner or cut through a Connection. The tests place a control on
 * the canvas, press, move and release at pixel positions, then check Counter's records, the
 * control's state and the captured log.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/mixer_volume_slider.h"
#include "engine/ui/pointer_trigger.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "support/ui_fixture.h"

namespace {

using engine::Button;
using engine::Vec2;

// A scene behaviour with operations that event lists bind to.
class Counter : public engine::Component {
public:
    void Bump() { ++bumps; }
    void Fail() { throw std::runtime_error("bad bump"); }
    void SetLevel(float v) { levels.push_back(v); }
    void SetFlag(bool v) { flags.push_back(v); }
    // These strings are what the event lists below look up, so renaming one breaks the bindings at
    // run time, not at compile time. Bump and Fail take no argument and are registered with
    // Operation; the two that receive a control's new value use Event.
    static void Describe(engine::ClassBuilder<Counter>& c) {
        c.Name("Counter");
        c.Operation("Bump", &Counter::Bump).Operation("Fail", &Counter::Fail);
        c.Event("SetLevel", &Counter::SetLevel).Event("SetFlag", &Counter::SetFlag);
    }
    int bumps = 0;
    std::vector<float> levels;
    std::vector<bool> flags;
};

class ControlsTest : public testing_support::UiTest {
protected:
    template <class T>
    T& Control(const char* name, Vec2 min, Vec2 size) {
        // The image gives the pointer something to hit; the control sits on the same object and
        // handles what lands there.
        auto& r = AddRect(name, min, size);
        r.GetObject().AddComponent<engine::Image>();
        return r.GetObject().template AddComponent<T>();
    }
};

TEST_F(ControlsTest, ButtonClicksOnReleaseOverItselfOnly) {
    struct Case {
        const char* what;
        Vec2 press, release;
        bool interactable;
        int clicks;
    };
    // The button spans (100, 100)..(200, 150).
    const Case cases[] = {
        {"press and release over it", {150, 120}, {160, 130}, true, 1},
        {"released elsewhere", {150, 120}, {400, 400}, true, 0},
        {"pressed elsewhere, released over it", {400, 400}, {150, 120}, true, 0},
        {"not interactable", {150, 120}, {150, 120}, false, 0},
    };
    for (const Case& c : cases) {
        auto& button = Control<Button>("button", {100, 100}, {100, 50});
        button.interactable = c.interactable;
        int clicks = 0;
        button.AddListener([&] { ++clicks; });
        PressAt(c.press);
        EXPECT_EQ(clicks, 0) << c.what << ": a press alone never clicks";
        ReleaseAt(c.release);
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_FALSE(button.IsPressed()) << c.what;
        // The next pass puts its button on the same rectangle, and this one's listener refers to
        // this pass's counter, so it has to go. Moving the pointer off clears the hover as well.
        runtime.Destroy(button.GetObject());
        MoveTo({700, 500});
    }
}

TEST_F(ControlsTest, ClickRunsSceneBoundListThenCodeListenersAndSkipsBadEntries) {
    auto& button = Control<Button>("button", {0, 0}, {100, 100});
    auto& target = Create("player");
    auto& counter = target.AddComponent<Counter>();
    auto& gone = Create("gone");
    std::vector<std::string> order;
    button.onClick.Add(target, "Counter", "Bump");
    button.onClick.Add(gone, "Counter", "Bump");       // target destroyed below
    button.onClick.Add(target, "Counter", "Missing");  // no such operation
    button.onClick.Add(target, "Counter", "Fail");     // throws: guarded
    button.onClick.Add(target, "", "Bump");            // any class with the operation
    // Records the bump count at the moment it runs. A value of 2 shows that the first and last
    // entries had both run by then, despite the three bad ones between them.
    button.AddListener([&] { order.push_back("code, bumps=" + std::to_string(counter.bumps)); });
    runtime.Destroy(gone);
    Step();
    PressAt({50, 50});
    ReleaseAt({50, 50});
    EXPECT_EQ(counter.bumps, 2);
    EXPECT_EQ(order, (std::vector<std::string>{"code, bumps=2"}));
    // Entries are numbered from zero in the message, so entry 1 is the second one added, whose
    // target was destroyed.
    EXPECT_EQ(log.CountContaining("target of entry 1 (Counter.Bump) is missing"), 1);
    EXPECT_EQ(log.CountContaining("'player' has no component with operation Counter.Missing"), 1);
    EXPECT_EQ(log.CountContaining("bad bump"), 1);
}

TEST_F(ControlsTest, CodeListenersEndWhenRemovedOrWithTheirOwner) {
    auto& button = Control<Button>("button", {0, 0}, {100, 100});
    auto& toggle = Control<engine::Toggle>("toggle", {200, 0}, {50, 50});
    auto& slider = Control<engine::Slider>("slider", {300, 0}, {100, 20});
    auto& owner = Create("menu").AddComponent<Counter>();
    std::vector<std::string> calls;
    button.AddListener(owner, [&] { calls.push_back("click, owned"); });
    engine::Connection click = button.AddListener([&] { calls.push_back("click"); });
    // This listener is owned by the scene object, while the button's and slider's are owned by the
    // component on it, so both kinds of owner are covered.
    toggle.AddListener(owner.GetObject(), [&](bool on) { calls.push_back(on ? "on, owned" : "off, owned"); });
    engine::Connection toggled =
        toggle.AddListener([](bool) { throw std::runtime_error("bad toggle listener"); });
    // Added after the throwing listener, so its call shows that the exception did not end the
    // round.
    toggle.AddListener([&](bool) { calls.push_back("toggle after the throw"); });
    slider.AddListener(owner, [&](float v) { calls.push_back(v == 0.5f ? "slid to 0.5, owned" : "slid"); });
    auto act = [&](bool on, float value) {
        button.Click();
        toggle.SetIsOn(on);
        slider.SetValue(value);
    };
    act(true, 0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"click, owned", "click", "on, owned", "toggle after the throw",
                                               "slid to 0.5, owned"}));
    EXPECT_EQ(log.CountContaining("bad toggle listener"), 1);

    calls.clear();
    click.Disconnect();
    toggled.Disconnect();
    runtime.Destroy(owner.GetObject());  // the component goes with it
    Step();
    // Both values differ from the first round's true and 0.5. Repeating those would change
    // nothing, and silent listeners would then prove nothing.
    act(false, 1);
    // Of the seven listeners, this is the one that was neither disconnected nor tied to the
    // destroyed owner.
    EXPECT_EQ(calls, (std::vector<std::string>{"toggle after the throw"}));
    EXPECT_EQ(log.CountContaining("bad toggle listener"), 1);
}

TEST_F(ControlsTest, PointerTriggerForwardsPressAndRelease) {
    auto& trigger = Control<engine::PointerTrigger>("jump", {0, 0}, {100, 100});
    auto& counter = Create("controls").AddComponent<Counter>();
    trigger.onPointerDown.Add(counter.GetObject(), "Counter", "Bump");
    trigger.onPointerUp.Add(counter.GetObject(), "Counter", "Bump");
    PressAt({10, 10});
    EXPECT_EQ(counter.bumps, 1);
    // The release is far outside the trigger's 100 x 100 area and still counts, because it goes to
    // the element that took the press.
    ReleaseAt({500, 500});
    EXPECT_EQ(counter.bumps, 2);
}

TEST_F(ControlsTest, SliderKeepsItsValueInRangeAndReportsChanges) {
    auto& slider = Control<engine::Slider>("volume", {100, 0}, {200, 20});
    auto& counter = Create("menu").AddComponent<Counter>();
    slider.onValueChanged.Add(counter.GetObject(), "Counter", "SetLevel");
    slider.minValue = -80;
    slider.maxValue = 0;
    struct Case {
        float set, expected;
    };
    // The rows share one slider, so their order matters: NaN expects -80 because the row before
    // left that value there.
    const Case cases[] = {{-20, -20}, {-20, -20}, {5, 0}, {-100, -80}, {std::nanf(""), -80}};
    for (const Case& c : cases) {
        slider.SetValue(c.set);
        EXPECT_EQ(slider.Value(), c.expected) << c.set;
    }
    // Only changes are reported: -20, 0, -80 (setting -20 twice and NaN after -80 change nothing).
    EXPECT_EQ(counter.levels, (std::vector<float>{-20, 0, -80}));

    slider.wholeNumbers = true;
    slider.SetValue(-10.5f);
    EXPECT_EQ(slider.Value(), -10.0f);  // halves go to even
    // The track runs from x = 100 to 300, so 150 gives (150 - 100) / 200 = 0.25, and -80 + 0.25 *
    // 80 = -60.
    PressAt({150, 10});                 // a quarter along the track
    EXPECT_EQ(slider.Value(), -60.0f);
    // The press is still held, so this move drags the slider; the position is clamped to the end
    // of the track.
    MoveTo({400, 10});  // dragged past the end
    EXPECT_EQ(slider.Value(), 0.0f);
    EXPECT_EQ(slider.NormalizedValue(), 1.0f);
}

TEST_F(ControlsTest, MixerVolumeSliderSetsTheMixerLevelInDecibels) {
    auto& mixer = runtime.Assets().Add<engine::AudioMixer>("Mixer");
    mixer.Expose("MasterVolume", -20);
    // Fields set before the control runs, as scene data sets them.
    engine::SceneObject& o = AddRect("volume", {100, 0}, {200, 20}).GetObject();
    // Kept inactive while the components are added, so the volume control does not run before its
    // mixer field is set.
    o.SetActive(false);
    o.AddComponent<engine::Image>();
    auto& slider = o.AddComponent<engine::Slider>();
    o.AddComponent<engine::MixerVolumeSlider>().mixer = &mixer;
    o.SetActive(true);
    EXPECT_FLOAT_EQ(slider.Value(), 0.1f) << "-20 dB is a tenth of the gain";
    auto level = [&] {
        // Starts at 1, which is none of the levels expected here, so a failed read cannot pass for
        // a real one.
        float db = 1;
        EXPECT_TRUE(mixer.GetFloat("MasterVolume", db));
        return db;
    };
    EXPECT_FLOAT_EQ(level(), -20) << "showing the level changes nothing";

    struct Case {
        float x, decibels;
    };
    // The slider holds gain and the mixer decibels, 20 * log10(gain). At x = 200 the gain is 0.5,
    // giving -6.0206; at 250 it is 0.75, giving -2.4988. Zero gain has no finite logarithm, so x =
    // 100 gives the floor of -80. The last position is left of the rectangle, where the level
    // stays at -80.
    const Case cases[] = {{200, -6.0206f}, {250, -2.4988f}, {300, 0}, {100, -80}, {50, -80}};
    for (const Case& c : cases) {
        PressAt({c.x, 10});
        ReleaseAt({c.x, 10});
        EXPECT_NEAR(level(), c.decibels, 1e-3f) << c.x;
    }

    // Off, it leaves the mixer alone; on again, it shows what the mixer holds.
    o.SetActive(false);
    // Changed while inactive, this 0.5 must neither reach the mixer now nor be pushed to it on
    // activation. The slider instead takes its value from the mixer's 0 dB, which is a gain of 1.
    slider.SetValue(0.5f);
    EXPECT_FLOAT_EQ(level(), -80);
    mixer.SetFloat("MasterVolume", 0);
    o.SetActive(true);
    EXPECT_FLOAT_EQ(slider.Value(), 1);
    EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty()) << ::testing::PrintToString(log.Texts());

    // Without a mixer it says so once and does nothing.
    engine::SceneObject& lone = AddRect("lone", {100, 100}, {200, 20}).GetObject();
    lone.SetActive(false);
    lone.AddComponent<engine::Image>();
    lone.AddComponent<engine::Slider>();
    lone.AddComponent<engine::MixerVolumeSlider>();
    lone.SetActive(true);
    // This press lands a quarter along the lone slider. The first mixer must still read 0
    // afterwards, so the control has not fallen back to another mixer.
    PressAt({150, 110});
    EXPECT_EQ(log.Count("MixerVolumeSlider on 'lone': no mixer; the control does nothing"), 1);
    EXPECT_FLOAT_EQ(level(), 0);
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndGroupKeepsOneOn) {
    auto& group = Create("group").AddComponent<engine::ToggleGroup>();
    auto& a = Control<engine::Toggle>("a", {0, 0}, {50, 50});
    auto& b = Control<engine::Toggle>("b", {100, 0}, {50, 50});
    auto& counter = Create("menu").AddComponent<Counter>();
    b.onValueChanged.Add(counter.GetObject(), "Counter", "SetFlag");
    for (auto* t : {&a, &b}) {
        t->group = group;
        t->SetEnabled(false);  // rejoin with the group set
        t->SetEnabled(true);
    }
    a.SetIsOn(true);
    // The point lies inside b. Clicking it turns b on, and the group turns a off in response.
    PressAt({120, 20});
    ReleaseAt({120, 20});
    EXPECT_TRUE(b.IsOn());
    EXPECT_FALSE(a.IsOn());
    PressAt({120, 20});  // the one that is on stays on
    ReleaseAt({120, 20});
    EXPECT_TRUE(b.IsOn());
    // With this set, the same click that was refused just before may turn off the last toggle that
    // is on.
    group.allowAllOff = true;
    PressAt({120, 20});
    ReleaseAt({120, 20});
    EXPECT_FALSE(b.IsOn());
    EXPECT_FALSE(group.AnyTogglesOn());
    // Three clicks give two entries, since the click the group refused changed nothing and so
    // reported nothing.
    EXPECT_EQ(counter.flags, (std::vector<bool>{true, false}));
}

}  // namespace
