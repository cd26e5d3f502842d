// The kit's test fixture: the engine's runtime fixture with a look at the
// level-cache root and the loop registry, which the kit keeps process-wide,
// and dormant templates made in code that live as long as the test.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.h"
#include "support/fixture.h"

namespace kit_testing {

// The running scene's level-cache root, or null.
engine::SceneObject* CacheRoot(const engine::Runtime& runtime);
// A live object of that name directly under the level-cache root, or null.
engine::SceneObject* Cached(const engine::Runtime& runtime, std::string_view name);
// How many objects of that name are directly under the level-cache root.
int CachedCount(const engine::Runtime& runtime, std::string_view name);
inline double Now(const engine::Runtime& runtime) {
    return runtime.GetTime().gameTime;
}
// An angle in [0, 360) as a signed one in (-180, 180].
inline float Signed(float degrees) {
    return degrees > 180 ? degrees - 360 : degrees;
}

class KitTest : public testing_support::RuntimeTest {
protected:
    engine::SceneObject* CacheRoot() const { return kit_testing::CacheRoot(runtime); }
    engine::SceneObject* Cached(std::string_view name) const { return kit_testing::Cached(runtime, name); }
    double Now() const { return kit_testing::Now(runtime); }

    // A new dormant tree, kept for the test.
    engine::ObjectTree& NewTemplate() { return m_templates.emplace_back(); }
    // A dormant template object of that name, kept for the test.
    engine::SceneObject& Dormant(const std::string& name) { return NewTemplate().Add(name); }

private:
    std::vector<engine::ObjectTree> m_templates;
};

}  // namespace kit_testing
