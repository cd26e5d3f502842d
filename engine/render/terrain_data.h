// TerrainData: a terrain's size, its height map and its texture-weight map.
// Heights are a square grid of heightResolution^2 values in [0, 1] (times
// size.y); the weight map holds, for each of weightWidth x weightHeight
// cells, one weight per texture layer. Cells are indexed (x, z) from the
// terrain's corner at its position; out-of-range indices are clamped to the
// nearest cell. Scene data gives the height resolution with optional
// heights (row by row along x, rows ascending in z), the weight-map size and
// optional weights (cells in the same order, each cell's weights layer by
// layer, each in [0, 1]); loading sizes both maps for the layers given, and
// without weights every cell weighs 1 on layer 0.
#pragma once

#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/data_codec.h"
#include "engine/math/types.h"

namespace engine {

// Limits of the data a terrain declares, checked before its maps are made:
// a map side (heights and weights), the texture layers, and the weights in
// all (64 MiB: one layer of the largest map).
inline constexpr int kMaxTerrainMapSize = 4097;
inline constexpr size_t kMaxTerrainLayers = 32;
inline constexpr size_t kMaxTerrainWeights = size_t{kMaxTerrainMapSize} * kMaxTerrainMapSize;

struct TerrainLayer {
    // The layer's texture by name, and as an asset once the texture is loaded.
    std::string textureName;
    Ref<Asset> texture;
    static void Describe(RecordBuilder<TerrainLayer>& r);
};

class TerrainData : public Asset {
public:
    Vec3 size{100, 30, 100};
    std::vector<TerrainLayer> layers;

    // Resizes the height map to resolution^2 values, all 0 (resolution at least 2).
    void SetHeightResolution(int resolution);
    int HeightResolution() const { return m_heightResolution; }
    float Height(int x, int z) const;  // normalised, in [0, 1]
    void SetHeight(int x, int z, float normalisedHeight);
    // World-unit height at a point given relative to the terrain's corner,
    // interpolated between the four nearest samples.
    float SampleHeight(float localX, float localZ) const;

    // Resizes the weight map (each at least 1) for the current layers; every
    // cell gets weight 1 on layer 0. Set the layers first.
    void SetWeightMapSize(int width, int height);
    int WeightWidth() const { return m_weightWidth; }
    int WeightHeight() const { return m_weightHeight; }
    int LayerCount() const { return static_cast<int>(layers.size()); }
    float Weight(int x, int z, int layer) const;
    void SetWeight(int x, int z, int layer, float weight);

    std::string Loaded() override;
    static void Describe(RecordBuilder<TerrainData>& r);

private:
    size_t WeightIndex(int x, int z, int layer) const;
    int m_heightResolution = 0;
    std::vector<float> m_heights;
    int m_weightWidth = 0, m_weightHeight = 0;
    size_t m_weightLayers = 0;  // layer count the weight map was sized for
    std::vector<float> m_weights;
    std::vector<float> m_givenWeights;  // as scene data gives them, until Loaded()
};

}  // namespace engine
