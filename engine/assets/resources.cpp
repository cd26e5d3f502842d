#include "engine/assets/resources.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"

namespace engine {

namespace {

DataNode Convert(const nlohmann::json& j) {
    DataNode n;
    switch (j.type()) {
        case nlohmann::json::value_t::boolean:
            n.kind = DataNode::Kind::Bool;
            n.boolean = j.get<bool>();
            break;
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            n.kind = DataNode::Kind::Number;
            n.number = j.get<double>();
            break;
        case nlohmann::json::value_t::string:
            n.kind = DataNode::Kind::String;
            n.text = j.get<std::string>();
            break;
        case nlohmann::json::value_t::array:
            n.kind = DataNode::Kind::Array;
            for (const auto& e : j) n.items.push_back(Convert(e));
            break;
        case nlohmann::json::value_t::object:
            n.kind = DataNode::Kind::Object;
            for (auto it = j.begin(); it != j.end(); ++it) {
                n.keys.push_back(it.key());
                n.items.push_back(Convert(it.value()));
            }
            break;
        default:
            break;
    }
    return n;
}

}  // namespace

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
    if (name.find('\\') != std::string_view::npos) return refuse("backslashes are not allowed in resource names");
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
    try {
        r.value = Convert(nlohmann::json::parse(r.text));
    } catch (const nlohmann::json::exception& e) {
        return Fail("resource \"" + std::string(name) + "\" is not valid JSON (" + PathOf(name) + "): " + e.what());
    }
    return r;
}

}  // namespace engine
