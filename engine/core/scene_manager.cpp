/*
 * Finds scenes in the build list by name and words that list for error messages.
 */
#include "engine/core/scene_manager.h"

namespace engine {

// Names must match exactly, including case; of two scenes with the same name, the first is found.
int SceneManager::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < m_scenes.size(); ++i)
        if (m_scenes[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::BuildListText() const {
    if (m_scenes.empty()) return "the build list is empty";
    std::string text = "the build list has " + std::to_string(m_scenes.size()) +
                       (m_scenes.size() == 1 ? " scene: " : " scenes: ");
    for (size_t i = 0; i < m_scenes.size(); ++i) {
        if (i) text += ", ";
        text.append(std::to_string(i)).append(" ").append(m_scenes[i].name);
    }
    return text;
}

const std::string& SceneManager::CurrentName() const {
    // Static, so that a reference can be returned while no scene is loaded.
    static const std::string none;
    return m_current >= 0 ? m_scenes[static_cast<size_t>(m_current)].name : none;
}

}  // namespace engine
