// itemDisplay: a UI raw image that shows the icon of one fixed item, kept
// up to date each frame the way an inventory slot does.
#pragma once

#include "engine/core/scene_object.h"
#include "engine/ui/texture.h"

class itemDisplay : public engine::Component {
public:
    engine::Ref<engine::SceneObject> item;
    engine::Ref<engine::Texture> itemImage;

    void Frame() override;

    static void Describe(engine::ClassBuilder<itemDisplay>& c);
};
