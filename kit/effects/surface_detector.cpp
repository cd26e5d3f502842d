/*
 * Resolves a physics hit to an index in one loaded surface table and answers names from it. A hit
 * lookup asks RaycastHitExtensions for the asset at the hit and compares its pointer with the
 * table's lists. Without a table the answers are -1, a count of 0 or an empty name list. The
 * material and terrain texture names come straight from the hit, so they work without the table.
 */
#include "kit/effects/surface_detector.h"

#include "engine/assets/resources.h"
#include "engine/core/scene_object.h"  // reading references and records
#include "engine/physics/collider.h"
#include "kit/effects/raycast_hit_extensions.h"

namespace Tarrow {

engine::Ref<SurfaceDetector> SurfaceDetector::s_instance;

namespace {

// The first surface listing `found` in the list `member` picks; -1 for none.
template <class T>
int FirstListing(const std::vector<SurfaceDetector::SurfaceData>& surfaces, const engine::Asset* found,
                 std::vector<engine::Ref<T>> SurfaceDetector::SurfaceData::*member) {
    // Surface order settles duplicates: an asset listed under surfaces 1 and 3 gives 1. Callers
    // pass a non-null `found`, so an empty entry cannot match it.
    for (size_t i = 0; i < surfaces.size(); ++i)
        for (const engine::Ref<T>& entry : surfaces[i].*member)
            if (entry.Get() == found) return static_cast<int>(i);
    return -1;
}

}  // namespace

void SurfaceDetector::SurfaceData::Describe(engine::RecordBuilder<SurfaceData>& r) {
    r.Field("name", &SurfaceData::name);
    r.Field("materials", &SurfaceData::materials);
    r.Field("textures", &SurfaceData::textures);
}

void SurfaceDetector::Describe(engine::RecordBuilder<SurfaceDetector>& r) {
    r.Name("Tarrow.SurfaceDetector");
    r.Field("surfaces", &SurfaceDetector::m_surfaces);
}
ENGINE_REGISTER_RESOURCE(SurfaceDetector, "SurfaceDetector");

SurfaceDetector* SurfaceDetector::Instance() {
    return engine::SharedResource(s_instance, "SurfaceDetector");
}

int SurfaceDetector::GetSurfaceIndexByHit(const engine::RayHit& hit) {
    // Tested before Instance(), so a hit on a trigger does not cause the table to load.
    if (!hit.collider || hit.collider->isTrigger) return -1;
    const SurfaceDetector* table = Instance();
    if (!table) return -1;
    // A terrain texture that no surface lists does not end the search; the material still gets its
    // turn.
    if (const engine::Asset* texture = RaycastHitExtensions::GetTerrainTexture(hit))
        if (int i = FirstListing(table->m_surfaces, texture, &SurfaceData::textures); i >= 0) return i;
    if (const engine::Asset* material = RaycastHitExtensions::GetMaterial(hit))
        if (int i = FirstListing(table->m_surfaces, material, &SurfaceData::materials); i >= 0) return i;
    return -1;
}

int SurfaceDetector::GetCount() {
    const SurfaceDetector* table = Instance();
    return table ? static_cast<int>(table->m_surfaces.size()) : 0;
}

std::vector<std::string> SurfaceDetector::GetNames() {
    std::vector<std::string> names;
    if (const SurfaceDetector* table = Instance())
        for (const SurfaceData& s : table->m_surfaces) names.push_back(s.name);
    return names;
}

std::string SurfaceDetector::GetSurfaceNameByHit(const engine::RayHit& hit) {
    const int i = GetSurfaceIndexByHit(hit);
    // An index of 0 or more comes only from a loaded table, so Instance() is used here without a
    // null test.
    return i < 0 ? "Unknown Surface" : Instance()->m_surfaces[static_cast<size_t>(i)].name;
}

std::string SurfaceDetector::GetMaterialNameByHit(const engine::RayHit& hit) {
    // Unlike the surface lookup, no collider or trigger test comes first here.
    const engine::Material* m = RaycastHitExtensions::GetMaterial(hit);
    return m ? m->Name() : "Unknown Material";
}

std::string SurfaceDetector::GetTerrainTextureNameByHit(const engine::RayHit& hit) {
    const engine::Asset* t = RaycastHitExtensions::GetTerrainTexture(hit);
    return t ? t->Name() : "Unknown Texture";
}

}  // namespace Tarrow
