// Renderer: draws its object with a list of materials, one per sub-mesh.
// The shared materials are assets; GetMaterial() gives this renderer its own
// copy of the first one the first time it is asked (GetMaterials() of all),
// owned by the renderer and gone with it, so changing it never touches the
// shared asset or another renderer.
#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine {

enum class ShadowCasting { Off, On, ShadowsOnly };
template <>
struct EnumNames<ShadowCasting> {
    static constexpr std::array<std::pair<ShadowCasting, const char*>, 3> values{
        {{ShadowCasting::Off, "Off"},
         {ShadowCasting::On, "On"},
         {ShadowCasting::ShadowsOnly, "ShadowsOnly"}}};
};

class Renderer : public Component {
public:
    std::vector<Ref<Material>> sharedMaterials;
    ShadowCasting shadowCasting = ShadowCasting::On;
    bool receiveShadows = true;

    // The first shared material (empty when there is none).
    Ref<Material> SharedMaterial() const;
    void SetSharedMaterial(Ref<Material> material);
    // This renderer's own instance of its first material, made on first use
    // (a default material when it has none). Never null.
    Material& GetMaterial();
    // Own instances of every material slot.
    std::vector<Ref<Material>> GetMaterials();
    // Whether slot i is an instance this renderer owns.
    bool OwnsMaterial(size_t slot) const;

    static void Describe(ClassBuilder<Renderer>& c);

private:
    Material& Instance(size_t slot);
    std::vector<std::unique_ptr<Material>> m_instances;
};

}  // namespace engine
