/*
 * Holds a renderer's material slots and swaps shared materials for private copies on demand.
 * GetMaterial() and GetMaterials() go through Instance(), which copies a slot's material, points
 * the slot at the copy and keeps the copy in m_instances. OwnsMaterial() later recognises that
 * slot by comparing pointers, so a second request returns the same copy.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace engine {

void Renderer::Describe(ClassBuilder<Renderer>& c) {
    c.Field("sharedMaterials", &Renderer::sharedMaterials)
        .Field("shadowCasting", &Renderer::shadowCasting)
        .Field("receiveShadows", &Renderer::receiveShadows);
}
ENGINE_REGISTER_CLASS(Renderer);

Ref<Material> Renderer::SharedMaterial() const {
    return sharedMaterials.empty() ? Ref<Material>{} : sharedMaterials[0];
}

void Renderer::SetSharedMaterial(Ref<Material> material) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(material);
    else
        sharedMaterials[0] = material;
}

bool Renderer::OwnsMaterial(size_t slot) const {
    if (slot >= sharedMaterials.size()) return false;
    const Material* m = sharedMaterials[slot].Get();
    return m &&
           std::any_of(m_instances.begin(), m_instances.end(), [m](const auto& p) { return p.get() == m; });
}

Material& Renderer::Instance(size_t slot) {
    // A slot past the end is created empty here and then gets a default material below.
    if (slot >= sharedMaterials.size()) sharedMaterials.resize(slot + 1);
    if (OwnsMaterial(slot)) return *sharedMaterials[slot].Get();
    auto copy = std::make_unique<Material>();
    if (const Material* shared = sharedMaterials[slot].Get()) {
        copy->CopyFrom(*shared);
        copy->SetName(shared->Name() + " (Instance)");
    } else {
        copy->SetName("Default (Instance)");
    }
    // The slot only refers to the copy, while m_instances owns it. Each copy is held by
    // unique_ptr, so its address stays valid when the list grows.
    sharedMaterials[slot] = copy.get();
    m_instances.push_back(std::move(copy));
    return *m_instances.back();
}

Material& Renderer::GetMaterial() {
    return Instance(0);
}

std::vector<Ref<Material>> Renderer::GetMaterials() {
    std::vector<Ref<Material>> out;
    for (size_t i = 0; i < sharedMaterials.size(); ++i) out.push_back(&Instance(i));
    return out;
}

}  // namespace engine
