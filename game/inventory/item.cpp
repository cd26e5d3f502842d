/*
 * Registers the item component and exposes its single field, icon, by name.
 */
#include "game/inventory/item.h"

#include "engine/core/runtime.h"

ENGINE_REGISTER_CLASS(item);

void item::Describe(engine::ClassBuilder<item>& c) {
    c.Field("icon", &item::icon);
}
