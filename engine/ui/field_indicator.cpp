/*
 * Each late frame reads a named field of the source component and makes the target active exactly
 * when the value matches. The lookup by name runs once per source component and is cached.
 */
#include "engine/ui/field_indicator.h"

#include <cstdint>
#include <typeinfo>

#include "engine/core/class_info.h"
#include "engine/core/runtime.h"

namespace engine {

void FieldIndicator::Describe(ClassBuilder<FieldIndicator>& c) {
    c.Name("FieldIndicator");
    c.Field("source", &FieldIndicator::source)
        .Field("field", &FieldIndicator::field)
        .Field("value", &FieldIndicator::value)
        .Field("target", &FieldIndicator::target);
}
ENGINE_REGISTER_CLASS(FieldIndicator);

bool FieldIndicator::Resolve(Component& c) {
    // A failed lookup is cached too. The key is the component's id alone, so a new `field` name is
    // not looked up while the source stays the same.
    if (c.Id() == m_resolvedFor) return m_field != nullptr;
    m_resolvedFor = c.Id();
    m_field = c.Class().FindField(field);
    const std::type_info* type = m_field ? &m_field->access->Type() : nullptr;
    m_isBool = type && *type == typeid(bool);
    // Dropping the field here keeps Read from casting its address to a type it does not have.
    if (type && !m_isBool && *type != typeid(int32_t)) m_field = nullptr;
    if (!m_field && !m_reported) {
        m_reported = true;
        GetRuntime().GetLog().Error("FieldIndicator on '" + GetObject().Name() + "': " + c.ClassName() +
                                    " has no bool or integer field '" + field + "'");
    }
    return m_field != nullptr;
}

bool FieldIndicator::Read(int& out) {
    Component* c = source.Get();
    if (!c || !Resolve(*c)) return false;
    const void* address = m_field->access->Address(c->Class().self(*c));
    out = m_isBool ? (*static_cast<const bool*>(address) ? 1 : 0) : *static_cast<const int32_t*>(address);
    return true;
}

void FieldIndicator::LateFrame() {
    SceneObject* shown = target.Get();
    if (!shown) return;
    int now = 0;
    // An unreadable field or an empty source counts as no match, so the target is hidden.
    const bool show = Read(now) && now == value;
    if (shown->ActiveSelf() != show) shown->SetActive(show);
}

}  // namespace engine
