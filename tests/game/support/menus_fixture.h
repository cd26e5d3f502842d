// Menus test fixture: the game fixture with a two-scene build list built in
// code, the way the game ships it: scene 0 "Menu" (menu buttons, settings
// panel, warning pop-up, and the control-layout window with a copy of each
// of the nine on-screen controls, Beg and Fire draggable) and scene 1 "Level"
// (the level's eight controls placed by MyPosition, the stance buttons, and
// the exit and menu buttons). Objects are found by name after each load;
// buttons are pressed through the pointer.
#pragma once

#include <array>
#include <stdexcept>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_trigger.h"
#include "game/menus/dragable_ui.h"
#include "game/menus/enable_window.h"
#include "game/menus/exit.h"
#include "game/player/my_position.h"
#include "support/game_fixture.h"

namespace testing_support {

class MenusTest : public GameTest {
protected:
    static constexpr const char* kControls[dragable_UI::kSlotCount] = {
        "Beg", "Fire", "Down", "Up", "Scope", "Bomb", "Healthbar", "Joystick", "Inventory"};
    static constexpr engine::Vec2 kControlSize{40, 40};

    MenusTest() {
        runtime.Scenes().SetBuildList({{"Menu", [this](engine::Runtime&) { return BuildMenu(); }},
                                       {"Level", [this](engine::Runtime&) { return BuildLevel(); }}});
    }

    // Where the layout window places its copy of control slot i (lower-left corner).
    static engine::Vec2 WindowSlot(int i) { return {50.0f + 80.0f * i, 250}; }
    // Where the level places control number i of its own eight (lower-left corner).
    static engine::Vec2 LevelSlot(int i) { return {50.0f + 80.0f * i, 100}; }

    engine::SceneObject& Obj(const std::string& name) {
        engine::SceneObject* o = runtime.FindObject(name);
        if (!o) throw std::runtime_error("no object " + name + " in scene " + runtime.Scenes().CurrentName());
        return *o;
    }
    engine::Vec3 PositionOf(const std::string& name) { return Obj(name).GetTransform().Position(); }
    // A press and a release over the object's centre: two frames.
    void Press(const std::string& name) {
        const engine::Vec3 p = PositionOf(name);
        PressAt({p.x, p.y});
        ReleaseAt({p.x, p.y});
    }
    // Grabs a control of the layout window by its centre and moves the pointer through `to`.
    void DragControl(const std::string& name, engine::Vec2 to) {
        const engine::Vec3 p = PositionOf(name);
        PressAt({p.x, p.y});
        MoveTo(to);
        ReleaseAt(to);
    }

    engine::SceneObject& AddPanel(std::string name, engine::Vec2 min, engine::Vec2 size,
                                  engine::Transform* parent, bool active) {
        auto& o = AddRect(std::move(name), min, size, parent).GetObject();
        o.SetActive(active);
        return o;
    }
    engine::SceneObject& AddControl(std::string name, engine::Vec2 min, engine::Transform* parent) {
        auto& o = AddRect(std::move(name), min, kControlSize, parent).GetObject();
        o.AddComponent<engine::Image>();
        return o;
    }
    engine::Button& AddButton(std::string name, engine::Vec2 min, engine::Transform* parent,
                              engine::SceneObject& target, std::string className, std::string operation) {
        auto& o = AddRect(std::move(name), min, {80, 40}, parent).GetObject();
        o.AddComponent<engine::Image>();
        auto& b = o.AddComponent<engine::Button>();
        b.onClick.Add(target, std::move(className), std::move(operation));
        return b;
    }

private:
    engine::Transform& NewCanvas() {
        auto& c = Create("Canvas").AddComponent<engine::Canvas>();
        return c.GetTransform();
    }

    bool BuildMenu() {
        engine::Transform& root = NewCanvas();
        auto& menu = Create("MenuLogic").AddComponent<EnableWindow>();
        auto& settings = AddPanel("SettingPanel", {0, 0}, {800, 200}, &root, false);
        auto& warning = AddPanel("Warning", {300, 400}, {200, 100}, &root, true);
        auto& window = AddPanel("Canvaswin", {0, 0}, {800, 600}, &root, false);
        menu.settingPanel = settings;
        menu.Warning = warning;
        menu.Canvaswin = window;

        AddButton("PlayBtn", {20, 540}, &root, menu.GetObject(), "EnableWindow", "Play");
        AddButton("SettingBtn", {140, 540}, &root, menu.GetObject(), "EnableWindow", "Setting");
        AddButton("WarningOk", {10, 10}, &warning.GetTransform(), menu.GetObject(), "EnableWindow",
                  "WarningPopUP");
        AddButton("CustomBtn", {20, 20}, &settings.GetTransform(), menu.GetObject(), "EnableWindow",
                  "custom");
        AddButton("BackBtn", {140, 20}, &settings.GetTransform(), menu.GetObject(), "EnableWindow",
                  "Backbutton");
        AddButton("SettingBackBtn", {700, 20}, &window.GetTransform(), menu.GetObject(), "EnableWindow",
                  "SettingBack");

        engine::SceneObject* copies[dragable_UI::kSlotCount];
        for (int i = 0; i < dragable_UI::kSlotCount; ++i)
            copies[i] = &AddControl(kControls[i], WindowSlot(i), &window.GetTransform());
        for (engine::SceneObject* grip : {copies[0], copies[1]}) {
            auto& d = grip->AddComponent<dragable_UI>();
            d.Beg = *copies[0], d.Fire = *copies[1], d.Down = *copies[2], d.Up = *copies[3],
            d.Scope = *copies[4];
            d.Bomb = *copies[5], d.Healthbar = *copies[6], d.Joystick = *copies[7], d.Inventory = *copies[8];
            auto& trigger = grip->AddComponent<engine::PointerTrigger>();
            trigger.onPointerDown.Add(*grip, "dragable_UI", "OnButtonDown");
            trigger.onPointerUp.Add(*grip, "dragable_UI", "OnButtonUp");
        }
        AddButton("SaveBtn", {600, 20}, &window.GetTransform(), *copies[0], "dragable_UI", "SaveButtonCheck");
        return true;
    }

    bool BuildLevel() {
        engine::Transform& root = NewCanvas();
        auto& layout = Create("Layout").AddComponent<MyPosition>();
        engine::Ref<engine::SceneObject>* slots[] = {&layout.Beg,      &layout.Fire,     &layout.Down,
                                                     &layout.Up,       &layout.Scope,    &layout.Healthbar,
                                                     &layout.Joystick, &layout.Inventory};
        int placed = 0;
        for (int i = 0; i < dragable_UI::kSlotCount; ++i) {
            if (std::string(kControls[i]) == "Bomb") continue;  // the level has no bomb control
            *slots[placed] = AddControl(kControls[i], LevelSlot(placed), &root);
            ++placed;
        }
        auto& exit = Create("ExitLogic").AddComponent<Exit>();
        auto& popup = AddPanel("Exitpopup", {300, 300}, {200, 100}, &root, false);
        exit.Exitpopup = popup;
        exit.Canvas = root.GetObject();
        auto& menu = Create("MenuLogic").AddComponent<EnableWindow>();
        AddButton("QuitBtn", {700, 540}, &root, exit.GetObject(), "Exit", "QuitButton");
        AddButton("ExitBtn", {600, 540}, &root, exit.GetObject(), "Exit", "ExitButton");
        AddButton("MenuBtn", {500, 540}, &root, menu.GetObject(), "EnableWindow", "Menu");
        AddButton("YesBtn", {10, 10}, &popup.GetTransform(), exit.GetObject(), "Exit", "YesButton");
        AddButton("CancelBtn", {110, 10}, &popup.GetTransform(), exit.GetObject(), "Exit", "CancleButton");
        return true;
    }
};

}  // namespace testing_support
