// CollisionMesh: the triangle data a mesh collider is built from (an asset,
// shared by the colliders that refer to it). Sub-meshes are ranges of the
// index list; a hit reports the triangle's index into the whole list.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/asset.h"
#include "engine/math/types.h"

namespace engine {

class CollisionMesh : public Asset {
public:
    struct SubMesh {
        uint32_t firstIndex = 0;  // into indices; a multiple of 3
        uint32_t indexCount = 0;  // a multiple of 3
    };

    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;  // three per triangle
    // Empty means one sub-mesh covering every index.
    std::vector<SubMesh> subMeshes;

    size_t TriangleCount() const { return indices.size() / 3; }
};

}  // namespace engine
