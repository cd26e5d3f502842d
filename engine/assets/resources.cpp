#include "engine/assets/resources.h"

#include <fstream>
#include <sstream>

#include "engine/assets/json.h"
#include "engine/core/log.h"

namespace engine {

Resources::Resources(std::string assetsFolder, Log* log) : m_folder(std::move(assetsFolder)), m_log(log) {}

ResourceResult Resources::Fail(std::string message) const {
    if (m_log) m_log->Error(message);
    ResourceResult r;
    r.error = std::move(message);
    return r;
}

std::string Resources::PathOf(std::string_view name, std::string* error) const {
    const std::string quoted = "resource \"" + std::string(name) + "\"";
    auto refuse = [&](const char* why) {
        if (error) *error = quoted + " is refused: " + why;
        return std::string();
    };
    if (name.empty()) return refuse("the name is empty");
    if (name.front() == '/') return refuse("an absolute name would leave the assets folder");
    if (name.find("..") != std::string_view::npos) return refuse("\"..\" would leave the assets folder");
    if (name.find('\\') != std::string_view::npos)
        return refuse("backslashes are not allowed in resource names");
    if (name.find(':') != std::string_view::npos) return refuse("colons are not allowed in resource names");
    if (name.find('\0') != std::string_view::npos) return refuse("the name holds a NUL character");
    return m_folder + "/resources/" + std::string(name) + ".json";
}

ResourceResult Resources::LoadText(std::string_view name) const {
    std::string error;
    const std::string path = PathOf(name, &error);
    if (path.empty()) return Fail(error);
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail("resource \"" + std::string(name) + "\" not found (no file " + path + ")");
    std::ostringstream text;
    text << in.rdbuf();
    ResourceResult r;
    r.text = text.str();
    return r;
}

ResourceResult Resources::LoadJson(std::string_view name) const {
    ResourceResult r = LoadText(name);
    if (!r) return r;
    std::string error;
    if (!ParseJson(r.text, r.value, error))
        return Fail("resource \"" + std::string(name) + "\" is not valid JSON (" + PathOf(name) +
                    "): " + error);
    return r;
}

}  // namespace engine
