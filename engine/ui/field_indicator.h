// FieldIndicator: shows an object while a field of another component holds
// a value, so that a control can show a state its behaviour keeps (a stance
// toggle, the selected weapon) without knowing that behaviour's class. The
// field is found by name in the component's class description and must be
// a bool (compared as 0 or 1) or a 32-bit integer. It is read late in each
// frame; `target` is activated or deactivated only when that changes it.
// A field that is missing or of another type logs one error and shows nothing.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

struct FieldInfo;

class FieldIndicator : public Component {
public:
    Ref<Component> source;
    std::string field;
    int value = 1;
    Ref<SceneObject> target;

    // The field's value now (a bool reads 0 or 1); false when it cannot be read.
    bool Read(int& out);

    void LateFrame() override;
    static void Describe(ClassBuilder<FieldIndicator>& c);

private:
    bool Resolve(Component& c);
    ObjectId m_resolvedFor{};
    const FieldInfo* m_field = nullptr;
    bool m_isBool = false;
    bool m_reported = false;
};

}  // namespace engine
