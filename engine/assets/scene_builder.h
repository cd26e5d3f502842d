// Builds dormant object trees from scene data: objects with their name, tag,
// layer, active flag, local pose, children and components with their fields.
// All or nothing: the first error stops the build and names the file, the
// object, the component and the field; nothing is handed to the runtime.
//
// An object:
//   { "id": "player", "name": "Player", "tag": "Player", "layer": 0, "active": true,
//     "parent": "id"   (optional, instead of nesting),
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//     "keepAcrossLoads": false,
//     "components": [ { "class": "ClassName", "enabled": true, "fields": { ... } } ],
//     "children": [ objects... ] }
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/data.h"
#include "engine/core/result.h"
#include "engine/core/scene_object.h"

namespace engine {

class SceneBuilder {
public:
    // `assets` resolves asset names and "template:Name" references.
    SceneBuilder(std::string file, const AssetStore& assets) : m_file(std::move(file)), m_assets(assets) {}

    // Builds the objects of a list into trees (one per root), or the first error.
    Result<std::vector<ObjectTree>> BuildObjects(const Data& objects);

private:
    struct PendingFields {
        Component* component;
        const Data* fields;
        std::string objectName;
    };
    bool BuildAll(const Data& objects, std::vector<ObjectTree>& roots);
    bool CreateObject(const Data& entry, SceneObject* parent, ObjectTree& tree,
                      std::vector<ObjectTree>& roots,
                      std::vector<std::pair<SceneObject*, std::string>>& parentLinks);
    // Keeps the first error; always false.
    bool Refuse(const std::string& object, const std::string& component, const std::string& message);

    std::string m_file;
    const AssetStore& m_assets;
    std::map<std::string, SceneObject*, std::less<>> m_ids;
    std::vector<PendingFields> m_pending;
    std::string m_error;
};

}  // namespace engine
