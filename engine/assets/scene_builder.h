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
//
// A hierarchy is at most kMaxObjectDepth levels deep, counting nesting under
// "children" and "parent" links alike; a position or scale component is
// within kMaxFieldMagnitude, and no scale component is 0.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/data.h"
#include "engine/core/result.h"
#include "engine/core/scene_object.h"

namespace engine {

// The most levels of one object hierarchy (a root alone is 1 level).
inline constexpr int kMaxObjectDepth = 100;

class SceneBuilder {
public:
    // `assets` resolves asset names and "template:Name" references.
    SceneBuilder(std::string file, const AssetStore& assets) : m_file(std::move(file)), m_assets(assets) {}

    // Builds the objects of a list into trees (one per root), or the first error.
    Result<std::vector<ObjectTree>> BuildObjects(const Data& objects);

    // The same in two steps, for files whose objects refer to each other's
    // (templates): BuildTrees makes every object and component, leaving the
    // fields unread; ReadFields, once every file's trees are in place, reads
    // them and runs the validators. `objects` must outlive ReadObjectFields.
    Result<std::vector<ObjectTree>> BuildTrees(const Data& objects);
    Result<> ReadObjectFields();

private:
    struct PendingFields {
        Component* component;
        const Data* fields;  // null when the data gives none
        std::string objectName;
    };
    // Where an object with an id sits: which of the file's trees, how deep in it.
    struct Placement {
        size_t tree;
        int depth;
    };
    // One tree of the file: its root, how many levels it has, its "parent" link.
    struct TreeShape {
        SceneObject* root;
        int height = 1;
        std::string parentId;
    };
    bool BuildAll(const Data& objects, std::vector<ObjectTree>& roots);
    bool CreateObject(const Data& entry, SceneObject* parent, int depth, ObjectTree& tree);
    bool ReadComponents(const Data& entry, const std::string& name, SceneObject& o);
    // Refuses "parent" links that dangle, make a cycle or a hierarchy too deep.
    bool CheckParentLinks();
    bool ReadPendingFields();
    // Keeps the first error; always false.
    bool Refuse(const std::string& object, const std::string& component, const std::string& message);

    std::string m_file;
    const AssetStore& m_assets;
    std::map<std::string, SceneObject*, std::less<>> m_ids;
    std::map<const SceneObject*, Placement> m_placements;
    std::vector<TreeShape> m_trees;
    std::vector<PendingFields> m_pending;
    std::string m_error;
};

}  // namespace engine
