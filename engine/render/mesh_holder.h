// MeshHolder: the mesh its object is drawn with. It refers to a shared mesh
// asset, or builds a primitive shape of its own when it has none. GetMesh()
// gives the holder its own copy on first use (owned by the holder, gone with
// it), so editing it never changes the shared asset or another object.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshHolder : public Component {
public:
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
