// The build list: scenes by index and name, each built by a function that
// fills the runtime with the scene's objects. A load requested during a
// frame replaces the scene at the end of that frame.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Runtime;

struct SceneEntry {
    std::string name;
    // Builds the scene's objects into the runtime; returns false (after logging
    // why) when the scene cannot be built.
    std::function<bool(Runtime&)> build;
};

class SceneManager {
public:
    void SetBuildList(std::vector<SceneEntry> scenes) { m_scenes = std::move(scenes); }
    void AddScene(SceneEntry scene) { m_scenes.push_back(std::move(scene)); }
    size_t SceneCount() const { return m_scenes.size(); }
    const SceneEntry& SceneAt(size_t i) const { return m_scenes[i]; }
    // Index of a scene by name, or -1.
    int IndexOf(std::string_view name) const;

    int CurrentIndex() const { return m_current; }
    const std::string& CurrentName() const;
    // Times a scene has been loaded (tests and runners watch it).
    int LoadCount() const { return m_loads; }

private:
    friend class Runtime;
    std::vector<SceneEntry> m_scenes;
    int m_current = -1;
    std::optional<int> m_requested;
    int m_loads = 0;
};

}  // namespace engine
