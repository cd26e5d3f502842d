// The kit's test fixture: the engine's runtime fixture with a look at the
// level-cache root and the loop registry, which the kit keeps process-wide.
#pragma once

#include <string_view>

#include "support/fixture.h"

namespace kit_testing {

class KitTest : public testing_support::RuntimeTest {
protected:
    // The running scene's level-cache root, or null.
    engine::SceneObject* CacheRoot() const { return runtime.FindObject("Tarrow_LevelCache"); }
    // A live object of that name directly under the level-cache root, or null.
    engine::SceneObject* Cached(std::string_view name) const;
    double Now() const { return runtime.GetTime().gameTime; }
};

}  // namespace kit_testing
