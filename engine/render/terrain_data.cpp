/*
 * Stores a terrain's height grid and layer weights in flat arrays, and checks and builds them from
 * scene data. The raw values are read into private fields; Loaded() then checks the sizes,
 * allocates both maps and fills them, returning an error text or an empty string. The accessors
 * clamp cell indices to the map, and SampleHeight() blends Height() lookups. The weight map
 * remembers the layer count it was sized for, so a change to layers needs a new SetWeightMapSize()
 * call, which resets the weights.
 */
#include "engine/render/terrain_data.h"

#include <algorithm>
#include <cmath>

#include "engine/core/asset_class.h"
#include "engine/core/scene_object.h"  // reading references and records

namespace engine {

void TerrainLayer::Describe(RecordBuilder<TerrainLayer>& r) {
    r.Field("textureName", &TerrainLayer::textureName);
    r.Field("texture", &TerrainLayer::texture);
}

// The map sizes are read straight into the private fields; Loaded() then
// builds maps of those sizes, once it has checked what they would cost.
void TerrainData::Describe(RecordBuilder<TerrainData>& r) {
    r.Name("TerrainData");
    r.Field("size", &TerrainData::size, FieldRule::Above(0));
    r.Field("layers", &TerrainData::layers, FieldRule::Items(kMaxTerrainLayers));
    r.Field("heightResolution", &TerrainData::m_heightResolution, FieldRule::Between(0, kMaxTerrainMapSize));
    r.Field("heights", &TerrainData::m_heights,
            FieldRule::Items(size_t{kMaxTerrainMapSize} * size_t{kMaxTerrainMapSize}));
    r.Field("weightWidth", &TerrainData::m_weightWidth, FieldRule::Between(0, kMaxTerrainMapSize));
    r.Field("weightHeight", &TerrainData::m_weightHeight, FieldRule::Between(0, kMaxTerrainMapSize));
    FieldRule weight = FieldRule::Between(0, 1);
    weight.maxItems = kMaxTerrainWeights;
    r.Field("weights", &TerrainData::m_givenWeights, weight);
}
ENGINE_REGISTER_ASSET(TerrainData);

std::string TerrainData::Loaded() {
    // Set aside first, because SetHeightResolution() overwrites m_heights with zeros.
    std::vector<float> given = std::move(m_heights);
    m_heights.clear();
    // With neither a resolution nor heights the map stays empty, and every height reads as 0.
    if (m_heightResolution != 0 || !given.empty()) {
        if (m_heightResolution < 2 || m_heightResolution > kMaxTerrainMapSize)
            return "field 'heightResolution': expected 2 to " + std::to_string(kMaxTerrainMapSize) +
                   ", found " + std::to_string(m_heightResolution);
        SetHeightResolution(m_heightResolution);
        if (!given.empty()) {
            if (given.size() != m_heights.size())
                return "field 'heights': expected heightResolution^2 = " + std::to_string(m_heights.size()) +
                       " values, found " + std::to_string(given.size());
            for (size_t i = 0; i < given.size(); ++i) m_heights[i] = std::clamp(given[i], 0.0f, 1.0f);
        }
    }
    // These limits come before the product below and bound it to 4097 x 4097 x 32 = 537,133,088,
    // which fits even a 32-bit size_t.
    if (m_weightWidth > kMaxTerrainMapSize || m_weightHeight > kMaxTerrainMapSize)
        return std::string("field '") +
               (m_weightWidth > kMaxTerrainMapSize ? "weightWidth" : "weightHeight") + "': at most " +
               std::to_string(kMaxTerrainMapSize);
    if (layers.size() > kMaxTerrainLayers)
        return "field 'layers': at most " + std::to_string(kMaxTerrainLayers) + ", found " +
               std::to_string(layers.size());
    // Weighed before anything is allocated: the map holds a weight per cell and layer.
    const size_t weights = static_cast<size_t>(std::max(1, m_weightWidth)) *
                           static_cast<size_t>(std::max(1, m_weightHeight)) *
                           std::max<size_t>(1, layers.size());
    // A 1024 x 1024 map with 16 layers needs 16,777,216 weights and passes; with 17 layers it
    // needs 17,825,792 and is refused.
    if (weights > kMaxTerrainWeights)
        return "fields 'weightWidth', 'weightHeight', 'layers': " + std::to_string(m_weightWidth) + " x " +
               std::to_string(m_weightHeight) + " cells x " + std::to_string(layers.size()) +
               " layers = " + std::to_string(weights) + " weights, more than " +
               std::to_string(kMaxTerrainWeights);
    std::vector<float> givenWeights = std::move(m_givenWeights);
    m_givenWeights.clear();
    // A side left at 0 becomes 1, so layers given without a map size get a single cell with full
    // weight on layer 0.
    if (m_weightWidth > 0 || m_weightHeight > 0 || !layers.empty() || !givenWeights.empty())
        SetWeightMapSize(m_weightWidth, m_weightHeight);
    if (!givenWeights.empty()) {
        if (givenWeights.size() != m_weights.size())
            return "field 'weights': expected weightWidth x weightHeight x layers = " +
                   std::to_string(m_weightWidth) + " x " + std::to_string(m_weightHeight) +
                   " x layers = " + std::to_string(m_weights.size()) + " values, found " +
                   std::to_string(givenWeights.size());
        // The count matches the map just sized, so WeightIndex() stays within the new array.
        m_weights = std::move(givenWeights);
    }
    return {};
}

void TerrainData::SetHeightResolution(int resolution) {
    // Two samples a side are the fewest that enclose a cell; SampleHeight() spreads resolution - 1
    // cells over the terrain.
    m_heightResolution = std::max(2, resolution);
    m_heights.assign(static_cast<size_t>(m_heightResolution) * m_heightResolution, 0.0f);
}

float TerrainData::Height(int x, int z) const {
    if (m_heights.empty()) return 0;
    x = std::clamp(x, 0, m_heightResolution - 1);
    z = std::clamp(z, 0, m_heightResolution - 1);
    return m_heights[static_cast<size_t>(z) * m_heightResolution + x];
}

void TerrainData::SetHeight(int x, int z, float h) {
    if (m_heights.empty()) return;
    x = std::clamp(x, 0, m_heightResolution - 1);
    z = std::clamp(z, 0, m_heightResolution - 1);
    m_heights[static_cast<size_t>(z) * m_heightResolution + x] = std::clamp(h, 0.0f, 1.0f);
}

float TerrainData::SampleHeight(float localX, float localZ) const {
    if (m_heights.empty() || size.x <= 0 || size.z <= 0) return 0;
    const float cells = static_cast<float>(m_heightResolution - 1);
    const float fx = std::clamp(localX / size.x, 0.0f, 1.0f) * cells;
    const float fz = std::clamp(localZ / size.z, 0.0f, 1.0f) * cells;
    const int x0 = static_cast<int>(std::floor(fx)), z0 = static_cast<int>(std::floor(fz));
    const float tx = fx - x0, tz = fz - z0;
    // On the far edge x0 + 1 lies past the last sample; Height() clamps it back, and tx is 0
    // there.
    const float a = Height(x0, z0) + (Height(x0 + 1, z0) - Height(x0, z0)) * tx;
    const float b = Height(x0, z0 + 1) + (Height(x0 + 1, z0 + 1) - Height(x0, z0 + 1)) * tx;
    return (a + (b - a) * tz) * size.y;
}

void TerrainData::SetWeightMapSize(int width, int height) {
    m_weightWidth = std::max(1, width);
    m_weightHeight = std::max(1, height);
    m_weightLayers = std::max<size_t>(1, layers.size());
    m_weights.assign(static_cast<size_t>(m_weightWidth) * m_weightHeight * m_weightLayers, 0.0f);
    // A cell's weights lie side by side, so stepping by the layer count lands on each cell's layer
    // 0: with 3 layers, indices 0, 3, 6 and so on.
    for (size_t i = 0; i < m_weights.size(); i += m_weightLayers) m_weights[i] = 1.0f;
}

// Clamps x and z but not layer, which the caller must have checked. On a map 4 wide with 3 layers,
// cell (2, 1) at layer 1 is (1 * 4 + 2) * 3 + 1 = 19.
size_t TerrainData::WeightIndex(int x, int z, int layer) const {
    x = std::clamp(x, 0, m_weightWidth - 1);
    z = std::clamp(z, 0, m_weightHeight - 1);
    return (static_cast<size_t>(z) * m_weightWidth + x) * m_weightLayers + layer;
}

float TerrainData::Weight(int x, int z, int layer) const {
    // Tests against the layer count the map was sized for, as layers may have changed since then.
    if (m_weights.empty() || layer < 0 || static_cast<size_t>(layer) >= m_weightLayers) return 0;
    return m_weights[WeightIndex(x, z, layer)];
}

void TerrainData::SetWeight(int x, int z, int layer, float weight) {
    if (m_weights.empty() || layer < 0 || static_cast<size_t>(layer) >= m_weightLayers) return;
    m_weights[WeightIndex(x, z, layer)] = std::clamp(weight, 0.0f, 1.0f);
}

}  // namespace engine
