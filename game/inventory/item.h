// item: marks a world object as collectable and carries the picture that an
// inventory slot shows for it. Having one is all it takes to be picked up.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/texture.h"

class item : public engine::Component {
public:
    engine::Ref<engine::Texture> icon;

    static void Describe(engine::ClassBuilder<item>& c);
};
