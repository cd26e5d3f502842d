/*
 * Answers which material or terrain texture lies under a hit by going from the collider to the
 * components beside it on the same object. Meshes are resolved by matching the hit triangle's
 * vertex indices against each sub-mesh, terrains by turning the hit point into a weight-map cell.
 * Both lookups return null when a link in that chain is absent, so callers must test the result.
 */
#include "kit/effects/raycast_hit_extensions.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/math/interpolate.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/render/terrain.h"

namespace Tarrow {
namespace {

bool Usable(const engine::RayHit& hit) {
    return hit.collider && !hit.collider->isTrigger;
}

// The sub-mesh whose index list holds the triple in that order; -1 for none.
int SubMeshHolding(const engine::Mesh& mesh, const int triangle[3]) {
    for (size_t s = 0; s < mesh.subMeshes.size(); ++s) {
        const std::vector<int>& indices = mesh.subMeshes[s];
        // Steps through whole triangles; i + 2 in the bound drops an incomplete triple at the end
        // and, unlike size() - 2, cannot wrap around on an empty list.
        for (size_t i = 0; i + 2 < indices.size(); i += 3)
            if (indices[i] == triangle[0] && indices[i + 1] == triangle[1] && indices[i + 2] == triangle[2])
                return static_cast<int>(s);
    }
    return -1;
}

// The weight-map cell along one axis: the point's share of the terrain's
// extent times the map's cells, to the nearest cell, halves to even.
int Cell(float offset, float extent, int cells) {
    // A point 25 units into a 100-unit extent with 512 cells gives 128. The extent must not be
    // zero; GetTerrainTexture checks that before calling.
    const float at = offset / extent * static_cast<float>(cells);
    // Kept well inside int before rounding; the map clamps to its last cell.
    return engine::math::RoundToInt(std::clamp(at, -1.0f, static_cast<float>(cells) + 1.0f));
}

}  // namespace

engine::Material* RaycastHitExtensions::GetMaterial(const engine::RayHit& hit) {
    if (!Usable(hit)) return nullptr;
    engine::SceneObject& object = hit.collider->GetObject();
    const auto* renderer = object.GetComponent<engine::Renderer>();
    if (!renderer) return nullptr;
    const auto* meshCollider = object.GetComponent<engine::MeshCollider>();
    // A convex collider, or one that is not a mesh collider, skips the triangle search and uses
    // the shared material.
    if (!meshCollider || meshCollider->convex) return renderer->SharedMaterial().Get();
    const engine::Mesh* mesh = meshCollider->mesh.Get();
    int triangle[3];
    // The index is tested for being negative before the cast to size_t, which would turn -1 into a
    // huge value.
    if (!mesh || hit.triangleIndex < 0 || !mesh->Triangle(static_cast<size_t>(hit.triangleIndex), triangle))
        return nullptr;
    const int subMesh = SubMeshHolding(*mesh, triangle);
    // A mesh may have more sub-meshes than the renderer has materials, so the index is checked
    // against the list as well.
    if (subMesh < 0 || static_cast<size_t>(subMesh) >= renderer->sharedMaterials.size()) return nullptr;
    return renderer->sharedMaterials[static_cast<size_t>(subMesh)].Get();
}

engine::Asset* RaycastHitExtensions::GetTerrainTexture(const engine::RayHit& hit) {
    if (!Usable(hit)) return nullptr;
    const auto* terrain = hit.collider->GetObject().GetComponent<engine::Terrain>();
    const engine::TerrainData* data = terrain ? terrain->terrainData.Get() : nullptr;
    if (!data || data->size.x <= 0 || data->size.z <= 0) return nullptr;
    // The terrain's position serves as the corner where its cells start. Only x and z offsets are
    // taken, so the terrain's rotation and scale play no part.
    const engine::Vec3 corner = terrain->GetObject().GetTransform().Position();
    const int x = Cell(hit.point.x - corner.x, data->size.x, data->WeightWidth());
    const int z = Cell(hit.point.z - corner.z, data->size.z, data->WeightHeight());
    // The comparison is strict: two layers at exactly 0.5 each give no texture. Where a cell's
    // weights add up to 1, at most one layer can pass.
    for (int layer = 0; layer < data->LayerCount(); ++layer)
        if (data->Weight(x, z, layer) > 0.5f) return data->layers[static_cast<size_t>(layer)].texture.Get();
    return nullptr;
}

}  // namespace Tarrow
