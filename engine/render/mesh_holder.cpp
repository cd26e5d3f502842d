#include "engine/render/mesh_holder.h"

#include "engine/core/scene_object.h"

namespace engine {

void MeshHolder::Describe(ClassBuilder<MeshHolder>& c) {
    c.Field("sharedMesh", &MeshHolder::sharedMesh).Field("primitive", &MeshHolder::primitive);
}
ENGINE_REGISTER_CLASS(MeshHolder);

void MeshHolder::Created() {
    if (!sharedMesh && primitive != PrimitiveShape::None) GetMesh();
}

Mesh* MeshHolder::GetMesh() {
    if (OwnsMesh()) return m_instance.get();
    const Mesh* shared = sharedMesh.Get();
    if (!shared && primitive == PrimitiveShape::None) return nullptr;
    auto copy = std::make_unique<Mesh>();
    if (shared) {
        copy->CopyFrom(*shared);
        copy->SetName(shared->Name() + " (Instance)");
    } else {
        copy->BuildPrimitive(primitive);
        copy->SetName(GetObject().Name());
    }
    m_instance = std::move(copy);
    sharedMesh = m_instance.get();
    return m_instance.get();
}

}  // namespace engine
