/*
 * Checks the settings dropdown in its two forms: one that fills a panel with option buttons, and
 * one that drives the engine's own dropdown list. The fixture loads the shipped project, lays out
 * a canvas in code and counts requests for the Normal crosshair colour. A test builds a header
 * with PanelDropdown or EngineDropdown, sets enumType if it needs to, and only then steps a frame,
 * after which the options and the header label must be in place. Choices are made by clicking a
 * panel button directly or with the pointer, and are read back through GameSettings.
 */
#include "kit/settings/dropdown_element.h"

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_dispatcher.h"
#include "kit/settings/game_settings.h"
#include "kit/settings/settings_links.h"
#include "support/kit_resources_fixture.h"

namespace {

using namespace Tarrow;
using EEnumType = DropdownElement::EEnumType;
using engine::Vec2;
using engine::Vec3;

// A settings menu on an 800 x 600 screen, with the game's settings resource
// (Normal difficulty, damage indication ForAll).
class DropdownElementTest : public testing_support::KitResourcesTest {
protected:
    // Static because the lambda that counts captures nothing; the constructor zeroes it so that
    // one test's count does not leak into the next.
    static inline int colourResets = 0;

    DropdownElementTest() {
        UseProject(SHOOTER_ASSETS_DIR);
        input.SetScreenSize(800, 600);
        colourResets = 0;
        // The comparison converts to 1 or 0, so a request for any colour but Normal leaves the
        // count alone.
        SettingsLinks::setCrosshairColor = [](ECrosshairColor c) {
            colourResets += c == ECrosshairColor::Normal;
        };
    }
    // The links are static and outlive the fixture, so without this a later test would still reach
    // the counting lambda.
    ~DropdownElementTest() override { SettingsLinks::Clear(); }

    // With anchors and pivot at zero, min is the lower-left corner measured from the parent's:
    // {100, 500} with size {200, 40} covers x 100 to 300 and y 500 to 540.
    engine::UiRect& Rect(const char* name, engine::Transform& parent, Vec2 min, Vec2 size) {
        auto& r = Create(name, &parent).AddComponent<engine::UiRect>();
        r.anchorMin = r.anchorMax = r.pivot = Vec2(0);
        r.anchoredPosition = min;
        r.sizeOffset = size;
        r.Rect();  // laid out before the first frame, as scene data would be
        r.GetObject().AddComponent<engine::Image>();
        return r;
    }
    engine::Text& Label(engine::Transform& parent) {
        auto& text = Create("Label", &parent).AddComponent<engine::Text>();
        // The text lies over its header or option, so it opts out of pointer input and leaves the
        // click to the object beneath.
        text.receivesPointer = false;
        return text;
    }

    // A header with a label, an options panel and an option-button template.
    DropdownElement& PanelDropdown() {
        auto& header = Rect("Header", canvas.GetTransform(), {100, 500}, {200, 40});
        header.GetObject().AddComponent<engine::Button>();
        headerLabel = &Label(header.GetTransform());
        panel = &Rect("Panel", canvas.GetTransform(), {100, 300}, {200, 200});
        // The template hangs on the canvas and not on the panel, so Options() and OptionButton()
        // see only what the element itself puts there.
        auto& option = Rect("Option", canvas.GetTransform(), {500, 100}, {200, 40});
        auto& button = option.GetObject().AddComponent<engine::Button>();
        Label(option.GetTransform());
        auto& element = header.GetObject().AddComponent<DropdownElement>();
        element.dropdownButton = button;
        element.dropdownPanel = *panel;
        return element;
    }

    // A header that is the engine's dropdown, its caption at (100, 500)..(300, 540).
    DropdownElement& EngineDropdown() {
        // Only headerLabel and dropdown are set in this form. The panel pointer stays null, so
        // Options(), OptionButton() and PanelOpen() must not be used with it.
        auto& header = Rect("Header", canvas.GetTransform(), {100, 500}, {200, 40});
        headerLabel = &Label(header.GetTransform());
        dropdown = &header.GetObject().AddComponent<engine::Dropdown>();
        dropdown->captionText = *headerLabel;
        return header.GetObject().AddComponent<DropdownElement>();
    }
    // The centre of the engine dropdown's item i (40 pixels each, below the caption).
    static Vec2 Item(int i) { return {200, 480 - 40.0f * static_cast<float>(i)}; }
    // Press and release fall in separate frames, so the dispatcher gets a step to see each of
    // them.
    void ClickAt(Vec2 p) {
        input.SetPointer(p);
        input.PointerDown(0);
        Step();
        input.PointerUp(0);
        Step();
    }

    // The option buttons' labels, in the panel's order.
    std::vector<std::string> Options() const {
        std::vector<std::string> names;
        for (size_t i = 0; i < panel->GetTransform().ChildCount(); ++i)
            names.push_back(
                panel->GetTransform().Child(i).GetObject().GetComponentInChildren<engine::Text>()->text);
        return names;
    }
    // The index is the child's place in the panel, which follows the order of the enumeration: 2
    // is Hard for the difficulty and OFF for the damage indication.
    engine::Button& OptionButton(size_t i) const {
        return *panel->GetTransform().Child(i).GetObject().GetComponent<engine::Button>();
    }
    bool PanelOpen() const { return panel->GetObject().ActiveSelf(); }

    // The services and the canvas are member initialisers, so they exist before the constructor
    // body sets the screen size and before a test adds its UI.
    engine::Input& input = runtime.AddService<engine::Input>(runtime);
    engine::UiDispatcher& events = runtime.AddService<engine::UiDispatcher>(runtime);
    engine::Canvas& canvas = Create("Canvas").AddComponent<engine::Canvas>();
    engine::UiRect* panel = nullptr;
    engine::Text* headerLabel = nullptr;
    engine::Dropdown* dropdown = nullptr;
};

TEST_F(DropdownElementTest, DifficultyPanelListsEveryLevelAndAChoiceWritesItAndCloses) {
    DropdownElement& element = PanelDropdown();
    element.enumType = EEnumType::DifficultyLevel;
    // The element fills its panel and label during this first frame, so enumType has to be set
    // before it.
    Step();
    EXPECT_EQ(headerLabel->text, "Normal");
    EXPECT_EQ(Options(), (std::vector<std::string>{"Easy", "Normal", "Hard", "Delta", "Extreme"}));
    EXPECT_EQ(OptionButton(0).GetTransform().Position(), Vec3(500, 100, 0)) << "where the template is";

    // The header's button toggles the panel open and closed.
    ASSERT_TRUE(PanelOpen());
    element.SwitchActive();
    EXPECT_FALSE(PanelOpen());
    element.SwitchActive();
    ASSERT_TRUE(PanelOpen());

    // Click() presses the button without the pointer, so this test does not depend on where the
    // options lie.
    OptionButton(2).Click();
    EXPECT_EQ(GameSettings::DifficultyLevel(), EDifficultyLevel::Hard);
    EXPECT_EQ(headerLabel->text, "Hard");
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(colourResets, 0);
}

// enumType is left at its default here, which must select the damage indication.
TEST_F(DropdownElementTest, UnsetTypeEditsTheDamageIndicationAndOffResetsTheCrosshairEachTime) {
    DropdownElement& element = PanelDropdown();
    Step();
    EXPECT_EQ(headerLabel->text, "ForAll");
    ASSERT_EQ(Options(), (std::vector<std::string>{"OnlyCharacters", "ForAll", "OFF"}));
    OptionButton(2).Click();
    EXPECT_EQ(GameSettings::DamageIndication(), EDamageIndication::OFF);
    EXPECT_EQ(colourResets, 1);
    ASSERT_FALSE(PanelOpen());
    element.SwitchActive();
    // The stored value is already OFF, so the setting does not change, yet the choice must still
    // ask for the Normal colour and close the panel.
    OptionButton(2).Click();  // OFF again
    EXPECT_EQ(colourResets, 2);
    EXPECT_FALSE(PanelOpen());
    element.SwitchActive();
    OptionButton(0).Click();
    EXPECT_EQ(GameSettings::DamageIndication(), EDamageIndication::OnlyCharacters);
    EXPECT_EQ(headerLabel->text, "OnlyCharacters");
    EXPECT_EQ(colourResets, 2);
}

TEST_F(DropdownElementTest, OnTheEngineDropdownThePointerChoosesTheSetting) {
    DropdownElement& element = EngineDropdown();
    element.enumType = EEnumType::DifficultyLevel;
    Step();
    EXPECT_EQ(dropdown->Options(), (std::vector<std::string>{"Easy", "Normal", "Hard", "Delta", "Extreme"}));
    // Index 1 is Normal, the shipped difficulty, so the list opens on the stored setting and not
    // on its first entry.
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_EQ(headerLabel->text, "Normal");

    // This is the centre of the caption. Item(4) then lies at y = 480 - 160 = 320, the fifth
    // entry, Extreme.
    ClickAt({200, 520});
    ASSERT_TRUE(dropdown->IsOpen());
    ClickAt(Item(4));
    EXPECT_EQ(GameSettings::DifficultyLevel(), EDifficultyLevel::Extreme);
    EXPECT_EQ(headerLabel->text, "Extreme");
    EXPECT_FALSE(dropdown->IsOpen());

    element.SwitchActive();
    EXPECT_TRUE(dropdown->IsOpen()) << "SwitchActive opens the engine list";
    element.SwitchActive();
    EXPECT_FALSE(dropdown->IsOpen());
}

TEST_F(DropdownElementTest, OnTheEngineDropdownOffChosenAgainStillResetsTheCrosshair) {
    EngineDropdown();
    Step();
    // The second round picks the entry that is already selected. A dropdown that reported only
    // changes of value would leave the count at 1.
    for (int round = 1; round <= 2; ++round) {
        ClickAt({200, 520});
        ClickAt(Item(2));
        EXPECT_EQ(GameSettings::DamageIndication(), EDamageIndication::OFF);
        EXPECT_EQ(colourResets, round);
        EXPECT_FALSE(dropdown->IsOpen());
    }
    EXPECT_EQ(headerLabel->text, "OFF");
}

// The header gets a dropdown but neither a caption text nor a label child, so the element has
// nowhere to show the choice. The log must name both the component and the object.
TEST_F(DropdownElementTest, MissingHeaderLabelIsLoggedAsASceneError) {
    auto& header = Rect("Header", canvas.GetTransform(), {100, 500}, {200, 40});
    header.GetObject().AddComponent<engine::Dropdown>();
    header.GetObject().AddComponent<DropdownElement>();
    Step();
    EXPECT_TRUE(log.Contains("MissingReference in Tarrow.DropdownElement of 'Header'"))
        << ::testing::PrintToString(log.Texts());
}

}  // namespace
