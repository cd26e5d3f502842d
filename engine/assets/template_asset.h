// A template: an object tree that lives outside any scene and is copied at
// run time. Scene data refers to it as "template:Name".
#pragma once

#include "engine/core/asset.h"
#include "engine/core/scene_object.h"

namespace engine {

class TemplateAsset : public Asset {
public:
    ObjectTree tree;
    SceneObject& Root() const { return tree.Root(); }
};

}  // namespace engine
