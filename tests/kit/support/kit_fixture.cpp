#include "support/kit_fixture.h"

namespace kit_testing {

engine::SceneObject* KitTest::Cached(std::string_view name) const {
    engine::SceneObject* root = CacheRoot();
    if (!root) return nullptr;
    const engine::Transform& t = root->GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i)
        if (t.Child(i).GetObject().Name() == name) return &t.Child(i).GetObject();
    return nullptr;
}

}  // namespace kit_testing
