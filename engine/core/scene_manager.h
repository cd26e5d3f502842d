// The build list: scenes by index and name, each made by a function that
// reads its objects or fills the runtime with them. A load requested during
// a frame replaces the scene at the end of that frame. A scene that cannot
// be read leaves the running one as it was: the failure is logged and told
// to the load-failure listeners (runners stop on it, the window reports it).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/listeners.h"
#include "engine/core/result.h"
#include "engine/core/scene_object.h"

namespace engine {

class Runtime;

struct SceneEntry {
    std::string name;
    // Scenes made in code: fills the runtime once the old scene is gone;
    // returns false (after logging why) when it cannot.
    std::function<bool(Runtime&)> build;
    // Scenes read from data: makes the scene's objects as dormant trees,
    // touching nothing that runs, or says why it cannot (the message the
    // asset check gives). The running scene is replaced only once it succeeded.
    std::function<Result<std::vector<ObjectTree>>(const AssetStore&)> read;
};

class SceneManager {
public:
    void SetBuildList(std::vector<SceneEntry> scenes) { m_scenes = std::move(scenes); }
    void AddScene(SceneEntry scene) { m_scenes.push_back(std::move(scene)); }
    size_t SceneCount() const { return m_scenes.size(); }
    const SceneEntry& SceneAt(size_t i) const { return m_scenes[i]; }
    // Index of a scene by name, or -1.
    int IndexOf(std::string_view name) const;
    // The build list for messages: "the build list has 2 scenes: 0 Menu, 1 Scene".
    std::string BuildListText() const;

    int CurrentIndex() const { return m_current; }
    const std::string& CurrentName() const;
    // Times a scene has been loaded (tests and runners watch it).
    int LoadCount() const { return m_loads; }

    // Called with the scene's index and the reason whenever a scene of the
    // build list fails to load.
    Connection AddLoadFailureListener(std::function<void(int, const std::string&)> listener) {
        return m_loadFailures.Add(std::move(listener));
    }

private:
    friend class Runtime;
    std::vector<SceneEntry> m_scenes;
    int m_current = -1;
    std::optional<int> m_requested;
    int m_loads = 0;
    Listeners<int, const std::string&> m_loadFailures;
};

}  // namespace engine
