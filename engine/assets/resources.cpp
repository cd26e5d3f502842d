#include "engine/assets/resources.h"

#include <fstream>
#include <sstream>

#include "engine/assets/json.h"
#include "engine/core/log.h"

namespace engine {

Resources::Resources(std::string assetsFolder, Log* log) : m_folder(std::move(assetsFolder)), m_log(log) {}

Failure Resources::Refuse(std::string message) const {
    if (m_log) m_log->Error(message);
    return Fail(std::move(message));
}

Result<std::string> Resources::PathOf(std::string_view name) const {
    const std::string quoted = "resource \"" + std::string(name) + "\"";
    auto refuse = [&](const char* why) { return Fail(quoted + " is refused: " + why); };
    if (name.empty()) return refuse("the name is empty");
    if (name.front() == '/') return refuse("an absolute name would leave the assets folder");
    if (name.find("..") != std::string_view::npos) return refuse("\"..\" would leave the assets folder");
    if (name.find('\\') != std::string_view::npos)
        return refuse("backslashes are not allowed in resource names");
    if (name.find(':') != std::string_view::npos) return refuse("colons are not allowed in resource names");
    if (name.find('\0') != std::string_view::npos) return refuse("the name holds a NUL character");
    return m_folder + "/resources/" + std::string(name) + ".json";
}

Result<std::string> Resources::LoadText(std::string_view name) const {
    Result<std::string> path = PathOf(name);
    if (!path) return Refuse(path.Error());
    std::ifstream in(path.Value(), std::ios::binary);
    if (!in) return Refuse("resource \"" + std::string(name) + "\" not found (no file " + path.Value() + ")");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Result<Data> Resources::LoadJson(std::string_view name) const {
    Result<std::string> text = LoadText(name);
    if (!text) return std::move(text).TakeFailure();
    Result<Data> parsed = ParseJson(text.Value());
    if (!parsed)
        return Refuse("resource \"" + std::string(name) + "\" is not valid JSON (" + PathOf(name).Value() +
                      "): " + parsed.Error());
    return parsed;
}

}  // namespace engine
