/*
 * Copies the icon of one linked object into the raw image on this component's own object, once per
 * frame; with no object linked, the image stays as it is.
 */
#include "game/inventory/item_display.h"

#include "engine/core/runtime.h"
#include "engine/ui/raw_image.h"
#include "game/inventory/item.h"

ENGINE_REGISTER_CLASS(itemDisplay);

void itemDisplay::Describe(engine::ClassBuilder<itemDisplay>& c) {
    c.Field("item", &itemDisplay::item);
    c.Field("itemImage", &itemDisplay::itemImage);
}

void itemDisplay::Frame() {
    engine::SceneObject* shown = item.Get();
    if (!shown) return;
    // The leading :: picks the class, since the member named item hides it here.
    itemImage = engine::Require(shown->GetComponent<::item>(), "item").icon;
    engine::Require(GetComponent<engine::RawImage>(), "RawImage").texture = itemImage;
}
