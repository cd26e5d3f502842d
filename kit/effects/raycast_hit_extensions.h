// RaycastHitExtensions: what is drawn where a ray or sphere cast hit: the
// material of the hit triangle of a mesh, or a terrain's dominant texture
// layer at the hit point. Once per hit effect or footstep, never per frame.
#pragma once

#include "engine/core/asset.h"
#include "engine/physics/physics_types.h"
#include "engine/render/material.h"

namespace Tarrow {

struct RaycastHitExtensions {
    // The renderer's material of the hit: its first shared material, or, on
    // a concave mesh collider, the material of the sub-mesh holding the hit
    // triangle (found by its three vertex indices). Null without a collider,
    // on a trigger, without a renderer, or when the sub-mesh has no material.
    static engine::Material* GetMaterial(const engine::RayHit& hit);
    // The texture of the first layer weighing more than 0.5 in the terrain's
    // weight-map cell nearest the hit point (halves to even; at the far edge
    // the last cell). Null without a collider, on a trigger, without a
    // terrain or when no layer weighs more than 0.5.
    static engine::Asset* GetTerrainTexture(const engine::RayHit& hit);
};

}  // namespace Tarrow
