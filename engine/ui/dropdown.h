// Dropdown: a caption that shows the chosen option, and a list of every
// option that opens on a click on the caption. The list hangs below the
// caption, as wide as it, one item per option from the top (above the
// caption when the screen has no room below). While it is open the list
// takes every pointer before any other element (the UI event service's
// popup): a pointer over an item highlights it, a press and release on the
// same item chooses it and closes the list, and a click anywhere off the
// items (the caption included) closes it without a choice and reaches
// nothing under it. The list also closes when the dropdown is disabled.
//
// The chosen index is within the options (-1 only when there are none),
// whatever scene data wrote. A change of it invokes onValueChanged with the
// new index (an int), then the listeners added in code; SetValueQuietly
// changes it without telling anyone. Choosing an item by pointer also tells
// the choice listeners, the item that was chosen already included, after the
// change (the list is closed by then). The optional captionText label shows
// the chosen option's text; without one a window draws it on the caption.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/listeners.h"
#include "engine/core/ref.h"
#include "engine/ui/event_list.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/screen_rect.h"

namespace engine {

class Text;

class Dropdown : public Component, public PointerHandler {
public:
    static constexpr int kNoItem = -1;

    bool interactable = true;
    Ref<Text> captionText;
    // Canvas units per item; 0 makes each item as high as the caption.
    float itemHeight = 0;
    // Canvas units of the texts a window draws itself (the list's, and the
    // caption's without a captionText).
    int fontSize = 14;
    EventList onValueChanged;

    const std::vector<std::string>& Options() const { return m_options; }
    // Replaces the options; the chosen index is kept within the new ones
    // without telling anyone, and an open list is closed.
    void SetOptions(std::vector<std::string> options);
    void AddOption(std::string option);

    int Value() const { return Constrain(m_value); }
    void SetValue(int index);
    void SetValueQuietly(int index);
    // The chosen option's text; empty without options.
    std::string_view ChosenText() const;

    bool IsOpen() const { return m_open; }
    // Opens the list (while interactable and there are options); an other
    // dropdown's open list closes.
    void Show();
    void Hide();
    void SwitchOpen() { m_open ? Hide() : Show(); }
    // The item under the pointer while the list is open, or kNoItem.
    int HighlightedItem() const { return m_open ? m_highlighted : kNoItem; }

    // Screen pixels, from the caption's last layout.
    ScreenRect ListRect() const;
    ScreenRect ItemRect(int index) const;
    // The item whose rectangle holds p, or kNoItem.
    int ItemAt(Vec2 p) const;

    // A listener for every change of the chosen index.
    Connection AddListener(std::function<void(int)> listener) { return m_listeners.Add(std::move(listener)); }
    Connection AddListener(const Object& owner, std::function<void(int)> listener) {
        return m_listeners.Add(owner, std::move(listener));
    }
    // A listener for every item chosen by pointer, a repeated choice included.
    Connection AddChoiceListener(std::function<void(int)> listener) {
        return m_choiceListeners.Add(std::move(listener));
    }
    Connection AddChoiceListener(const Object& owner, std::function<void(int)> listener) {
        return m_choiceListeners.Add(owner, std::move(listener));
    }
    void RemoveAllListeners() {
        m_listeners.Clear();
        m_choiceListeners.Clear();
    }

    void PointerEnter(const PointerEvent& e) override { Highlight(e); }
    void PointerMove(const PointerEvent& e) override { Highlight(e); }
    void PointerLeave(const PointerEvent& e) override;
    void PointerDown(const PointerEvent& e) override;
    void PointerClick(const PointerEvent& e) override;
    void Created() override { SetValueQuietly(m_value); }
    void Disabled() override { Hide(); }

    static void Describe(ClassBuilder<Dropdown>& c);

private:
    int Constrain(int index) const;
    // The item under the pointer of the latest event is the highlighted one.
    void Highlight(const PointerEvent& e);
    void Choose(int index);
    void RefreshCaption();

    std::vector<std::string> m_options;
    int m_value = 0;
    bool m_open = false;
    int m_highlighted = kNoItem;
    int m_highlightPointer = 0;
    int m_pressedItem = kNoItem;
    Listeners<int> m_listeners;
    Listeners<int> m_choiceListeners;
};

}  // namespace engine
