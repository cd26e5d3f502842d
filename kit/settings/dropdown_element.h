// DropdownElement: a settings-menu dropdown for one enumerated setting of
// the settings store, the difficulty or the damage indication (enumType).
// Before its first frame it lists every identifier of that enumeration in
// value order and shows the setting's current value on its header label
// (the first text on its object or its active children); choosing an
// option writes it to the store (the option's index is its value), shows
// its name on the header and closes the list. A change made elsewhere shows
// only when the component is made again.
//
// The list is the engine's Dropdown on the same object when there is one:
// its options are set, its value set quietly, and every choice by pointer
// counts, the one already shown included. Without one the options are
// copies of the dropdownButton template (each needs a text in itself or a
// child) made children of dropdownPanel in value order, and SwitchActive
// opens and closes the panel; both links are then scene requirements.
// With the engine dropdown its caption opens the list; SwitchActive is for
// code and for buttons elsewhere.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace Tarrow {

class DropdownElement : public engine::Component {
public:
    enum class EEnumType : int32_t { DamageIndication = 0, DifficultyLevel = 1 };

    // Scene-set: which setting it edits, the option template and the panel.
    EEnumType enumType = EEnumType::DamageIndication;
    engine::Ref<engine::Button> dropdownButton;
    engine::Ref<engine::UiRect> dropdownPanel;

    // Opens or closes the options: the panel's own active flag flips, or the
    // engine dropdown's list. Bound to the header button.
    void SwitchActive();

    void Started() override;
    static void Describe(engine::ClassBuilder<DropdownElement>& c);

private:
    // The handler of every option.
    void OnButtonClick(int eIndex, const std::string& eName);
    void MakeOptionButton(int index, const std::string& name);

    engine::Ref<engine::Text> m_Text;
    engine::Ref<engine::Dropdown> m_Dropdown;
};

}  // namespace Tarrow

namespace engine {

template <>
struct EnumNames<Tarrow::DropdownElement::EEnumType> {
    using E = Tarrow::DropdownElement::EEnumType;
    static constexpr std::array<std::pair<E, const char*>, 2> values{
        {{E::DamageIndication, "DamageIndication"}, {E::DifficultyLevel, "DifficultyLevel"}}};
};

}  // namespace engine
