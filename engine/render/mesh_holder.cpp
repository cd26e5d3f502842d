/*
 * Settles which mesh an object draws and makes a private copy only when GetMesh is asked for one
 * to edit.
 */
#include "engine/render/mesh_holder.h"

#include "engine/core/scene_object.h"

namespace engine {

void MeshHolder::Describe(ClassBuilder<MeshHolder>& c) {
    c.Field("sharedMesh", &MeshHolder::sharedMesh).Field("primitive", &MeshHolder::primitive);
}
ENGINE_REGISTER_CLASS(MeshHolder);

namespace {
// References hold no const targets; the shared primitive is only ever copied through it.
Mesh* Primitive(PrimitiveShape shape) {
    return const_cast<Mesh*>(SharedPrimitive(shape));
}
}  // namespace

void MeshHolder::Created() {
    if (!sharedMesh) sharedMesh = Primitive(primitive);
}

Mesh* MeshHolder::GetMesh() {
    // Assigning another sharedMesh ends the ownership, so the next call copies that mesh and frees
    // the old instance.
    if (OwnsMesh()) return m_instance.get();
    const Mesh* shared = sharedMesh ? sharedMesh.Get() : SharedPrimitive(primitive);
    if (!shared) return nullptr;
    auto copy = std::make_unique<Mesh>();
    copy->CopyFrom(*shared);
    copy->SetName(shared->Name() + " (Instance)");
    m_instance = std::move(copy);
    // Draws the copy from now on; this also makes OwnsMesh true, so later calls return the same
    // instance.
    sharedMesh = m_instance.get();
    return m_instance.get();
}

}  // namespace engine
