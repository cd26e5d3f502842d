// Terrain: places a TerrainData at its object's position (the data's corner).
#pragma once

#include "engine/core/component.h"
#include "engine/render/terrain_data.h"

namespace engine {

class Terrain : public Component {
public:
    Ref<TerrainData> terrainData;

    // World height of the surface below a world point; 0 without data.
    float SampleHeight(Vec3 worldPoint) const;

    static void Describe(ClassBuilder<Terrain>& c);
};

}  // namespace engine
