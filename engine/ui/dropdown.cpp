/*
 * Keeps one chosen index over a list of strings and turns pointer events into opening,
 * highlighting and choosing. A press records the item under it, and the click that follows
 * compares that item with the one under the release; a match goes through Choose, which closes the
 * list, stores the index and then notifies. Setters pass the index through Constrain and refresh
 * the caption. List geometry is not stored: it is worked out from the caption's last layout
 * whenever it is asked for.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_dispatcher.h"
#include "engine/ui/ui_rect.h"

namespace engine {

// With 3 options, 7 becomes 2 and -4 becomes 0. The empty test has to come first, since std::clamp
// with an upper bound of -1 below its lower bound of 0 is undefined.
int Dropdown::Constrain(int index) const {
    if (m_options.empty()) return kNoItem;
    return std::clamp(index, 0, static_cast<int>(m_options.size()) - 1);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
    // Closes first because the highlighted and pressed indices refer to the old options.
    Hide();
    m_options = std::move(options);
    SetValueQuietly(m_value);
}

void Dropdown::AddOption(std::string option) {
    m_options.push_back(std::move(option));
    // Constraining again matters for the first option: the stored index was -1 while there were
    // none and now becomes 0.
    SetValueQuietly(m_value);
}

void Dropdown::SetValueQuietly(int index) {
    m_value = Constrain(index);
    RefreshCaption();
}

void Dropdown::SetValue(int index) {
    // Value() rather than m_value, so an out-of-range index from scene data does not count as a
    // change: with 3 options a stored 9 reads as 2, and SetValue(2) notifies nobody.
    const int before = Value();
    SetValueQuietly(index);
    if (m_value == before) return;
    onValueChanged.Invoke(GetRuntime(), std::any(m_value));
    m_listeners.InvokeGuarded(GetRuntime().GuardFor(*this), m_value);
}

// The view points into m_options, so it holds only until the options change.
std::string_view Dropdown::ChosenText() const {
    const int i = Value();
    return i == kNoItem ? std::string_view{} : std::string_view{m_options[static_cast<size_t>(i)]};
}

void Dropdown::RefreshCaption() {
    if (Text* label = captionText.Get()) label->text = ChosenText();
}

void Dropdown::Show() {
    if (m_open || !interactable || m_options.empty() || !IsActiveAndEnabled()) return;
    UiDispatcher* events = GetRuntime().FindService<UiDispatcher>();
    if (events) {
        // One list open at a time: the one that had the pointers closes.
        if (SceneObject* other = events->Popup(); other && other != &GetObject())
            if (auto* dropdown = other->GetComponent<Dropdown>()) dropdown->Hide();
        events->SetPopup(&GetObject());
    }
    m_open = true;
    m_highlighted = m_pressedItem = kNoItem;
}

void Dropdown::Hide() {
    if (!m_open) return;
    m_open = false;
    m_highlighted = m_pressedItem = kNoItem;
    // Gives the popup up only while it is still this object's, so a popup set by another stays.
    if (UiDispatcher* events = GetRuntime().FindService<UiDispatcher>();
        events && events->Popup() == &GetObject())
        events->SetPopup(nullptr);
}

void Dropdown::Highlight(const PointerEvent& e) {
    m_highlighted = m_open ? ItemAt(e.position) : kNoItem;
    m_highlightPointer = e.pointerId;
}

void Dropdown::PointerLeave(const PointerEvent& e) {
    // Another pointer going (the mouse once a finger is down) leaves the highlight alone.
    if (e.pointerId == m_highlightPointer) m_highlighted = kNoItem;
}

void Dropdown::PointerDown(const PointerEvent& e) {
    m_pressedItem = m_open ? ItemAt(e.position) : kNoItem;
    Highlight(e);
}

void Dropdown::PointerClick(const PointerEvent& e) {
    if (!m_open) return Show();
    const int item = ItemAt(e.position);
    // A press on item 1 released on item 2 does nothing, and the list stays open.
    if (item == kNoItem) {
        // A press that began on an item and slid off it only cancels that item.
        if (m_pressedItem == kNoItem) Hide();
    } else if (item == m_pressedItem && interactable) {
        Choose(item);
    }
    m_pressedItem = kNoItem;
}

void Dropdown::Choose(int index) {
    Hide();
    SetValue(index);
    // Passes Value() rather than index, because a change listener may have set another value
    // meanwhile.
    m_choiceListeners.InvokeGuarded(GetRuntime().GuardFor(*this), Value());
}

ScreenRect Dropdown::ListRect() const {
    const UiRect* rect = GetComponent<UiRect>();
    if (!rect) return {};
    const ScreenRect caption = rect->LastRect();
    const float item = itemHeight > 0 ? itemHeight * rect->Scale() : caption.size.y;
    const float height = item * static_cast<float>(m_options.size());
    ScreenRect list{{caption.min.x, caption.min.y - height}, {caption.size.x, height}};
    // Above the caption when the screen has no room below and has room above.
    const ScreenRect screen = ScreenOf(&GetRuntime());
    // A caption from y 100 to 130 with four items of 30 needs 120 below and would end at -20. On a
    // screen starting at 0 it flips to 130..250 if that fits, else it stays below.
    if (list.min.y < screen.min.y && caption.Max().y + height <= screen.Max().y) list.min.y = caption.Max().y;
    return list;
}

ScreenRect Dropdown::ItemRect(int index) const {
    if (index < 0 || index >= static_cast<int>(m_options.size())) return {};
    const ScreenRect list = ListRect();
    const float item = list.size.y / static_cast<float>(m_options.size());
    // y points up, so item 0 touches the list's top: in a list from 0 to 90 with 3 items it starts
    // at y 60.
    return {{list.min.x, list.Max().y - item * static_cast<float>(index + 1)}, {list.size.x, item}};
}

int Dropdown::ItemAt(Vec2 p) const {
    const ScreenRect list = ListRect();
    if (!list.Contains(p)) return kNoItem;
    const float item = list.size.y / static_cast<float>(m_options.size());
    // In that same list y 50 gives 40 / 30, cut to item 1. A point exactly on the bottom edge
    // would give 3, which the min brings back to 2.
    const int index = static_cast<int>((list.Max().y - p.y) / item);
    return std::min(index, static_cast<int>(m_options.size()) - 1);
}

void Dropdown::Describe(ClassBuilder<Dropdown>& c) {
    c.Name("Dropdown");
    c.Field("options", &Dropdown::m_options)
        .Field("value", &Dropdown::m_value)
        .Field("interactable", &Dropdown::interactable)
        .Field("captionText", &Dropdown::captionText)
        .Field("itemHeight", &Dropdown::itemHeight, FieldRule::AtLeast(0))
        .Field("fontSize", &Dropdown::fontSize)
        .Field("onValueChanged", &Dropdown::onValueChanged);
    c.Operation("Show", &Dropdown::Show)
        .Operation("Hide", &Dropdown::Hide)
        .Operation("SwitchOpen", &Dropdown::SwitchOpen);
}

ENGINE_REGISTER_CLASS(Dropdown);

}  // namespace engine
