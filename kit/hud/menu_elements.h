// MenuElements: the kit's pause menu, made by the input manager from its
// template and hidden before the first frame; the pause toggle shows it
// while the game is paused, and the player's death shows it for good. Its
// sliders and toggles edit the settings store: the scene binds each
// control's change event to the operation of the same setting below, and
// each time the menu is enabled the controls take the stored values (which
// may fire those operations with the values already stored: no change).
// Its buttons resume, quit or restart the level (the scene named "Scene").
//
// The last menu made is the process-wide instance; it fills the pause
// control's menu entry while it exists.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace Tarrow {

class MenuElements : public engine::Component {
public:
    // Which panel stays when the menu starts; the other is hidden.
    enum class EFirstPanel : int32_t { Gameplay = 0, Audio = 1 };

    // The scene the restart button loads.
    static constexpr const char* kRestartScene = "Scene";

    engine::Ref<engine::Slider> lookSens;
    engine::Ref<engine::Slider> masterVol;
    engine::Ref<engine::Slider> musicVol;
    engine::Ref<engine::Slider> SFXVol;
    engine::Ref<engine::Slider> voiceVol;
    engine::Ref<engine::Toggle> showHud;
    engine::Ref<engine::Toggle> showCrosshair;
    engine::Ref<engine::Toggle> invLookX;
    engine::Ref<engine::Toggle> invLookY;
    EFirstPanel firstPanel = EFirstPanel::Gameplay;
    engine::Ref<engine::SceneObject> gameplayPanel;
    engine::Ref<engine::SceneObject> audioPanel;

    // The menu of the running scene, or null.
    static MenuElements* Instance() { return s_instance.Get(); }
    // True frees the pointer, false blocks it; then the menu is shown or hidden.
    static void SetActive(bool value);

    // The controls' operations: each writes its setting to the store.
    void SetHudIsOn(bool value);
    void SetCrosshairIsOn(bool value);
    void SetInvLookXIsOn(bool value);
    void SetInvLookYIsOn(bool value);
    void SetLookSens(float value);
    // A volume reaches the mixer only when it differs from the stored one.
    void SetMasterVolume(float value);
    void SetMusicVolume(float value);
    void SetSFXVolume(float value);
    void SetVoiceVolume(float value);

    // The buttons: resume (the pause toggle), quit the application, and
    // restart at time scale 1 in the scene named kRestartScene.
    void UnPause();
    void QuitGame();
    void StartReloadScene();

    void Created() override;
    void Started() override;
    void Enabled() override;
    void Destroyed() override;

    static void Describe(engine::ClassBuilder<MenuElements>& c);

private:
    // The controls show the stored settings.
    void ShowStoredSettings() const;

    static inline engine::Ref<MenuElements> s_instance;
    static const bool s_resetRegistered;
};

}  // namespace Tarrow

namespace engine {

template <>
struct EnumNames<Tarrow::MenuElements::EFirstPanel> {
    using E = Tarrow::MenuElements::EFirstPanel;
    static constexpr std::array<std::pair<E, const char*>, 2> values{
        {{E::Gameplay, "Gameplay"}, {E::Audio, "Audio"}}};
};

}  // namespace engine
