// Fixture for the kit's pause menu: the rig fixture with a menu template
// kept dormant, as scene data keeps it, made into the scene by the input
// manager. The template's menu has two panels, "Gameplay" (the four toggles
// and the sensitivity slider, 1 to 10) and "Audio" (the four volume
// sliders, -80 to 0 dB), and the buttons "Resume", "Quit" and "Restart";
// every control's change event and every button is bound by name to the
// menu's operation, as the scene binds them.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/ui/button.h"
#include "kit/hud/menu_elements.h"
#include "support/rig_fixture.h"

namespace kit_testing {

class MenuTest : public RigTest {
protected:
    using EFirstPanel = Tarrow::MenuElements::EFirstPanel;

    explicit MenuTest(const ProjectFiles& extra = {}) : RigTest(extra) {}

    // The menu template, set up by `setUp` (its panels, say) before the rig copies it.
    engine::SceneObject& MenuTemplate(const std::function<void(Tarrow::MenuElements&)>& setUp = {}) {
        engine::ObjectTree& tree = NewTemplate();
        engine::SceneObject& root = tree.Add("Menu");
        auto& menu = root.AddComponent<Tarrow::MenuElements>();
        engine::SceneObject& gameplay = tree.Add("Gameplay", &root);
        engine::SceneObject& audio = tree.Add("Audio", &root);
        menu.gameplayPanel = &gameplay;
        menu.audioPanel = &audio;
        const auto toggle = [&](const char* name, const char* operation) {
            auto& t = tree.Add(name, &gameplay).AddComponent<engine::Toggle>();
            t.onValueChanged.Add(root, "Tarrow.MenuElements", operation);
            return &t;
        };
        const auto slider = [&](engine::SceneObject& panel, const char* name, const char* operation,
                                float min, float max) {
            auto& s = tree.Add(name, &panel).AddComponent<engine::Slider>();
            s.minValue = min;
            s.maxValue = max;
            s.onValueChanged.Add(root, "Tarrow.MenuElements", operation);
            return &s;
        };
        menu.showHud = toggle("ShowHud", "SetHudIsOn");
        menu.showCrosshair = toggle("ShowCrosshair", "SetCrosshairIsOn");
        menu.invLookX = toggle("InvLookX", "SetInvLookXIsOn");
        menu.invLookY = toggle("InvLookY", "SetInvLookYIsOn");
        menu.lookSens = slider(gameplay, "LookSens", "SetLookSens", 1, 10);
        menu.masterVol = slider(audio, "Master", "SetMasterVolume", -80, 0);
        menu.musicVol = slider(audio, "Music", "SetMusicVolume", -80, 0);
        menu.SFXVol = slider(audio, "SFX", "SetSFXVolume", -80, 0);
        menu.voiceVol = slider(audio, "Voice", "SetVoiceVolume", -80, 0);
        const std::pair<const char*, const char*> buttons[] = {
            {"Resume", "UnPause"}, {"Quit", "QuitGame"}, {"Restart", "StartReloadScene"}};
        for (const auto& [name, operation] : buttons)
            tree.Add(name, &root)
                .AddComponent<engine::Button>()
                .onClick.Add(root, "Tarrow.MenuElements", operation);
        if (setUp) setUp(menu);
        return root;
    }

    // The input manager making its menu from `menuTemplate`; the menu made.
    Tarrow::MenuElements& MakeRig(engine::SceneObject& menuTemplate) {
        MakeInputManager(Tarrow::EUpdateType::EveryFrame,
                         [&](Tarrow::TarrowInputManager& m) { m.m_UIPrefabs.menuElements = &menuTemplate; });
        EXPECT_NE(Tarrow::MenuElements::Instance(), nullptr);
        return *Tarrow::MenuElements::Instance();
    }

    void PressEscape() { Tap(engine::Key::Escape); }
    // Clicks the menu's button of that name.
    static void Click(const Tarrow::MenuElements& menu, const char* name) {
        engine::Transform* button = menu.GetTransform().Find(name);
        ASSERT_NE(button, nullptr) << name;
        button->GetObject().GetComponent<engine::Button>()->Click();
    }
    bool PointerFree() const {
        return input.GetPointerLock() == engine::PointerLock::None && input.PointerVisible();
    }
};

}  // namespace kit_testing
