/*
 * Turns an enumeration's name table into a list of options and a chosen position back into a
 * setting. Started collects the names once and gives them to the engine dropdown or to a row of
 * button copies; both routes end in OnButtonClick, which writes the store and the label. This
 * works only while the enumerations count up from 0 without gaps, in the order of their tables.
 */
#include "kit/settings/dropdown_element.h"

#include <vector>

#include "engine/core/runtime.h"
#include "kit/settings/game_settings.h"

namespace Tarrow {

namespace {

// The identifiers of an enumeration in value order.
template <class E>
std::vector<std::string> Identifiers() {
    std::vector<std::string> names;
    names.reserve(engine::EnumNames<E>::values.size());
    for (const auto& [value, name] : engine::EnumNames<E>::values) names.emplace_back(name);
    return names;
}

// A value's identifier, or its number for a value without one.
template <class E>
std::string Shown(E value) {
    // EDifficultyLevel 2 gives "Hard"; a stored 7 has no table entry and gives "7".
    const std::string_view name = EnumIdentifier(value);
    return name.empty() ? std::to_string(static_cast<int32_t>(value)) : std::string(name);
}

}  // namespace

void DropdownElement::Started() {
    const bool difficulty = enumType == EEnumType::DifficultyLevel;
    std::vector<std::string> names =
        difficulty ? Identifiers<EDifficultyLevel>() : Identifiers<EDamageIndication>();
    const int current = difficulty ? static_cast<int>(GameSettings::DifficultyLevel())
                                   : static_cast<int>(GameSettings::DamageIndication());

    m_Text = engine::Ref<engine::Text>(GetComponentInChildren<engine::Text>());
    if (engine::Dropdown* dropdown = GetComponent<engine::Dropdown>()) {
        m_Dropdown = engine::Ref<engine::Dropdown>(*dropdown);
        dropdown->SetOptions(names);
        // Set before the listener is added, so filling in the current value does not run
        // OnButtonClick.
        dropdown->SetValueQuietly(current);
        // The handler holds its own copy of names, since the local vector is gone once Started
        // returns.
        dropdown->AddChoiceListener(
            *this, [this, names](int i) { OnButtonClick(i, names[static_cast<size_t>(i)]); });
    } else {
        for (int i = 0; i < static_cast<int>(names.size()); ++i)
            MakeOptionButton(i, names[static_cast<size_t>(i)]);
    }
    // After the dropdown, which may show its chosen option on the same label.
    m_Text->text =
        difficulty ? Shown(GameSettings::DifficultyLevel()) : Shown(GameSettings::DamageIndication());
}

void DropdownElement::MakeOptionButton(int index, const std::string& name) {
    const engine::Transform& at = dropdownButton->GetTransform();
    engine::Button& copy = GetRuntime().Copy(*dropdownButton, at.Position(), at.Rotation());
    engine::Ref<engine::Text>(copy.GetComponentInChildren<engine::Text>())->text = name;
    copy.GetTransform().SetParent(&dropdownPanel->GetTransform(), true);
    copy.AddListener(*this, [this, index, name] { OnButtonClick(index, name); });
}

void DropdownElement::SwitchActive() {
    // m_Dropdown is filled in Started; until then it is empty and the call goes to the panel.
    if (engine::Dropdown* dropdown = m_Dropdown.Get()) return dropdown->SwitchOpen();
    engine::SceneObject& panel = dropdownPanel->GetObject();
    panel.SetActive(!panel.ActiveSelf());
}

// The index is cast straight to the enumeration that enumType selects: 2 is stored as Hard for the
// difficulty and as OFF for the damage indication.
void DropdownElement::OnButtonClick(int eIndex, const std::string& eName) {
    if (enumType == EEnumType::DifficultyLevel)
        GameSettings::SetDifficultyLevel(static_cast<EDifficultyLevel>(eIndex));
    else
        GameSettings::SetDamageIndication(static_cast<EDamageIndication>(eIndex));
    m_Text->text = eName;
    // The engine dropdown has closed its list on the choice already.
    if (!m_Dropdown) SwitchActive();
}

void DropdownElement::Describe(engine::ClassBuilder<DropdownElement>& c) {
    c.Name("Tarrow.DropdownElement");
    c.Field("enumType", &DropdownElement::enumType)
        .Field("dropdownButton", &DropdownElement::dropdownButton)
        .Field("dropdownPanel", &DropdownElement::dropdownPanel);
    c.Operation("SwitchActive", &DropdownElement::SwitchActive);
}

}  // namespace Tarrow

ENGINE_REGISTER_CLASS(Tarrow::DropdownElement);
