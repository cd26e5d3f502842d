// ToggleGroup: keeps at most one of its toggles on. Toggles join it while
// they are enabled (their `group` names it).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    // Whether the toggle that is on may be turned off, leaving none on.
    bool allowAllOff = false;

    bool AnyTogglesOn() const;
    size_t Count() const { return m_toggles.size(); }

    static void Describe(ClassBuilder<ToggleGroup>& c);

private:
    friend class Toggle;
    void Join(Toggle& t);
    void Leave(Toggle& t);
    void TurnOthersOff(Toggle& on);
    std::vector<Ref<Toggle>> m_toggles;
};

}  // namespace engine
