// MeshHolder: the mesh its object is drawn with. It refers to a shared mesh
// asset or, when it has none, to the shared mesh of its primitive shape, so
// a copied object draws the same mesh data instead of building it again.
// GetMesh() gives the holder its own copy on first use (owned by the holder,
// gone with it), so editing it never changes the shared mesh or another
// object; a copy of the object starts from the mesh it was copied with.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshHolder : public Component {
public:
    // What is drawn; never edited through this reference (GetMesh() is for edits).
    Ref<Mesh> sharedMesh;
    PrimitiveShape primitive = PrimitiveShape::None;

    void Created() override;
    // This holder's own mesh instance; null when it has neither a mesh nor a primitive.
    Mesh* GetMesh();
    bool OwnsMesh() const { return m_instance && sharedMesh.Get() == m_instance.get(); }

    static void Describe(ClassBuilder<MeshHolder>& c);

private:
    std::unique_ptr<Mesh> m_instance;
};

}  // namespace engine
