/*
 * Answers world height queries by making the point relative to the object's position, sampling the
 * TerrainData and adding the object's own y. Rotation and scale play no part.
 */
#include "engine/render/terrain.h"

#include "engine/core/scene_object.h"

namespace engine {

void Terrain::Describe(ClassBuilder<Terrain>& c) {
    c.Field("terrainData", &Terrain::terrainData);
}
ENGINE_REGISTER_CLASS(Terrain);

float Terrain::SampleHeight(Vec3 worldPoint) const {
    const TerrainData* data = terrainData.Get();
    if (!data) return 0;
    const Vec3 origin = GetTransform().Position();
    return origin.y + data->SampleHeight(worldPoint.x - origin.x, worldPoint.z - origin.z);
}

}  // namespace engine
