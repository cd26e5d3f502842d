// SurfaceDetector: the kit's one surface table, mapping materials and
// terrain textures to surface indices (a surface's place in `surfaces`,
// from 0; -1 for none). It is a data resource, read on first lookup from the
// resource "SurfaceDetector" and owned by the runtime's resources; the
// static members below are the whole interface. Hit effects and footsteps
// pick their sets by the index. Entries match by identity: the very material
// or texture asset found at the hit. Without the resource (or with a broken
// one, logged once) every lookup answers -1 and "Unknown Surface".
#pragma once

#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/physics/physics_types.h"
#include "engine/render/material.h"
#include "engine/ui/texture.h"

namespace Tarrow {

class SurfaceDetector : public engine::Asset {
public:
    struct SurfaceData {
        std::string name;
        std::vector<engine::Ref<engine::Material>> materials;
        std::vector<engine::Ref<engine::Texture>> textures;
        static void Describe(engine::RecordBuilder<SurfaceData>& r);
    };

    // The surface of what is drawn at the hit: the terrain texture is looked
    // up first, then the material, each in surface order (the lowest index
    // wins). -1 without a collider, on a trigger, or when nothing matches.
    static int GetSurfaceIndexByHit(const engine::RayHit& hit);
    // How many surfaces there are, and their names in index order.
    static int GetCount();
    static std::vector<std::string> GetNames();

    // Names for authoring and diagnostics.
    static std::string GetSurfaceNameByHit(const engine::RayHit& hit);         // or "Unknown Surface"
    static std::string GetMaterialNameByHit(const engine::RayHit& hit);        // or "Unknown Material"
    static std::string GetTerrainTextureNameByHit(const engine::RayHit& hit);  // or "Unknown Texture"

    static void Describe(engine::RecordBuilder<SurfaceDetector>& r);

private:
    // The loaded table, read when there is none yet; null when it cannot be.
    static SurfaceDetector* Instance();

    std::vector<SurfaceData> m_surfaces;

    static engine::Ref<SurfaceDetector> s_instance;
};

}  // namespace Tarrow
