/*
 * Answers action and axis queries from one constant table that ties a name to up to two keys and a
 * wheel direction. Polling searches the table by name on each call, while a binding stores the
 * index found once, so RunHandlers compares no text. Both ways end in the same per-action test, so
 * a polled action and a bound one agree within a frame.
 */
#include "kit/weaponview/rig_input.h"

#include <array>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace Tarrow {

namespace {

using engine::Key;

struct LayoutEntry {
    std::string_view name;
    Key first = Key::None;
    Key second = Key::None;
    int scroll = 0;  // +1 the wheel turned up, -1 down
};

// Find takes the first exact match, so a name should stand here once. Fire and BlockCursor share
// the left button, so one click is Down for both.
constexpr std::array<LayoutEntry, 16> kLayout{{
    {"Fire", Key::Mouse0},
    {"Zoom", Key::Mouse1},
    {"Run", Key::LeftShift},
    {"Jump", Key::Space},
    {"Crouch", Key::C},
    {"Use", Key::E},
    {"Reload", Key::R},
    {"NextFiremode", Key::B},
    {"NextAmmotype", Key::T},
    {"ToSubweapon", Key::V},
    {"DropWeapon", Key::G},
    {"PrevWeapon", Key::Q, Key::None, -1},
    {"NextWeapon", Key::None, Key::None, +1},
    {"Pause", Key::Escape},
    {"BlockCursor", Key::Mouse0},
    {"UnblockCursor", Key::LeftAlt},
}};

}  // namespace

DesktopRigInput::DesktopRigInput(engine::Input& input, engine::Log& log) : m_input(input), m_log(log) {}

int DesktopRigInput::Find(std::string_view name) {
    for (size_t i = 0; i < kLayout.size(); ++i)
        if (kLayout[i].name == name) return static_cast<int>(i);
    return -1;
}

// True when either key shows the event; an empty key slot is skipped, so a wheel-only action goes
// straight to the wheel test. For PrevWeapon a wheel delta of -2 times its scroll of -1 gives 2,
// which is above 0 and counts.
bool DesktopRigInput::ActionIs(size_t action, EActionEvent event) const {
    const LayoutEntry& e = kLayout[action];
    for (Key key : {e.first, e.second}) {
        if (key == Key::None) continue;
        switch (event) {
            case EActionEvent::Down:
                if (m_input.KeyWentDown(key)) return true;
                break;
            case EActionEvent::Press:
                if (m_input.KeyHeld(key)) return true;
                break;
            case EActionEvent::Up:
                if (m_input.KeyWentUp(key)) return true;
                break;
        }
    }
    // A wheel turn is a press of one frame, without a release.
    if (e.scroll != 0 && event != EActionEvent::Up)
        return m_input.ScrollDelta() * static_cast<float>(e.scroll) > 0;
    return false;
}

bool DesktopRigInput::GetAction(std::string_view name, EActionEvent event) {
    const int action = Find(name);
    return action >= 0 && ActionIs(static_cast<size_t>(action), event);
}

// With both directions held the negative one wins: A and D together read -1, not 0. The look axes
// have no upper limit: 30 pixels read 3.
float DesktopRigInput::GetAxis(std::string_view name) {
    const auto pair = [this](Key negative, Key positive, Key negative2, Key positive2) {
        const bool neg = m_input.KeyHeld(negative) || m_input.KeyHeld(negative2);
        const bool pos = m_input.KeyHeld(positive) || m_input.KeyHeld(positive2);
        return neg ? -1.0f : (pos ? 1.0f : 0.0f);
    };
    if (name == "MoveX") return pair(Key::A, Key::D, Key::Left, Key::Right);
    if (name == "MoveY") return pair(Key::S, Key::W, Key::Down, Key::Up);
    if (name == "LookX") return m_input.PointerDelta().x * kLookPerPixel;
    if (name == "LookY") return m_input.PointerDelta().y * kLookPerPixel;
    return 0;
}

void DesktopRigInput::BindActionDown(std::string_view name, std::function<void()> handler) {
    const int action = Find(name);
    if (action < 0) {
        m_log.Error("Action " + std::string(name) + " Not Found.");
        return;
    }
    m_bindings.push_back({static_cast<size_t>(action), std::move(handler)});
}

void DesktopRigInput::RunHandlers() {
    for (const Binding& b : m_bindings)
        if (ActionIs(b.action, EActionEvent::Down)) b.handler();
}

}  // namespace Tarrow
