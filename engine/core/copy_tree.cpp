/*
 * Copies a scene object and everything below it into a separate ObjectTree, in two passes.
 * CopyObject first creates all objects and components, noting old and new ids in the map and
 * component pairs in a list; CopyTree then uses both to fill in the fields. Components are added
 * in source order, which is what lets CopiedComponent find a counterpart by its position.
 */
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace engine {
namespace {

void CopyObject(const SceneObject& src, SceneObject* parent, ObjectTree& tree, RefMap& map,
                std::vector<std::pair<const Component*, Component*>>& pairs) {
    SceneObject& dst = tree.Add(src.Name(), parent);
    dst.SetTag(src.Tag());
    dst.SetLayer(src.Layer());
    dst.SetActive(src.ActiveSelf());
    const Transform& st = src.GetTransform();
    Transform& dt = dst.GetTransform();
    dt.SetLocalPosition(st.LocalPosition());
    dt.SetLocalRotation(st.LocalRotation());
    dt.SetLocalScale(st.LocalScale());
    map.Add(src.Id(), dst.Id());
    map.Add(st.Id(), dt.Id());
    // Index 0 is left out: the new object already has a Transform, whose values and id were dealt
    // with above.
    for (size_t i = 1; i < src.ComponentCount(); ++i) {
        const Component& sc = src.ComponentAt(i);
        Component& dc = dst.AddComponent(sc.Class());
        dc.SetEnabled(sc.IsEnabled());
        map.Add(sc.Id(), dc.Id());
        pairs.emplace_back(&sc, &dc);
    }
    for (size_t i = 0; i < st.ChildCount(); ++i) CopyObject(st.Child(i).GetObject(), &dst, tree, map, pairs);
}

}  // namespace

ObjectTree CopyTree(const SceneObject& source) {
    ObjectTree tree;
    RefMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    CopyObject(source, nullptr, tree, map, pairs);
    // Fields are copied once every copy exists, then references into the tree are redirected.
    for (auto [src, dst] : pairs) {
        const ClassInfo& cls = src->Class();
        // Field accessors take the address of the concrete class, which under multiple inheritance
        // can differ from that of its Component part.
        void* d = cls.self(*dst);
        const void* s = cls.self(const_cast<Component&>(*src));
        for (const FieldInfo& f : cls.fields) {
            f.access->Copy(d, s);
            f.access->Remap(d, map);
        }
    }
    return tree;
}

Component& CopiedComponent(const Component& original, const SceneObject& copy) {
    const SceneObject& source = original.GetObject();
    size_t at = 0;
    while (at < source.ComponentCount() && &source.ComponentAt(at) != &original) ++at;
    // The copy must be the counterpart of the component's own object, not just the root of the
    // copied tree.
    ENGINE_ASSERT(at < copy.ComponentCount() && &copy.ComponentAt(at).Class() == &original.Class(),
                  "CopiedComponent: the object is no copy of the component's object");
    return copy.ComponentAt(at);
}

}  // namespace engine
