#include "engine/assets/json.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/math/format.h"

namespace engine {
namespace {

Data FromJson(const nlohmann::ordered_json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::boolean:
            return Data::MakeBool(j.get<bool>());
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return Data::MakeNumber(j.get<double>());
        case nlohmann::json::value_t::string:
            return Data::MakeString(j.get<std::string>());
        case nlohmann::json::value_t::array: {
            Data a = Data::MakeArray();
            for (const auto& e : j) a.Push(FromJson(e));
            return a;
        }
        case nlohmann::json::value_t::object: {
            Data o = Data::MakeObject();
            for (auto it = j.begin(); it != j.end(); ++it) o.Set(it.key(), FromJson(it.value()));
            return o;
        }
        default:
            return Data();
    }
}

nlohmann::ordered_json ToJson(const Data& d) {
    switch (d.GetKind()) {
        case Data::Kind::Null:
            return nullptr;
        case Data::Kind::Bool:
            return d.Bool();
        case Data::Kind::Number: {
            const double n = d.Number();
            if (n == static_cast<double>(static_cast<long long>(n)) && n > -1e15 && n < 1e15)
                return static_cast<long long>(n);
            // Field values are 32-bit floats: write the shortest text that reads back the same.
            const float f = static_cast<float>(n);
            if (static_cast<double>(f) == n && std::isfinite(f)) return std::stod(FormatFloat(f));
            return n;
        }
        case Data::Kind::String:
            return d.String();
        case Data::Kind::Array: {
            auto a = nlohmann::ordered_json::array();
            for (const auto& e : d.Items()) a.push_back(ToJson(e));
            return a;
        }
        case Data::Kind::Object: {
            auto o = nlohmann::ordered_json::object();
            for (const auto& [k, v] : d.Members()) o[k] = ToJson(v);
            return o;
        }
    }
    return nullptr;
}

}  // namespace

Result<Data> ParseJson(const std::string& text) {
    try {
        return FromJson(nlohmann::ordered_json::parse(text));
    } catch (const nlohmann::json::exception& e) {
        return Fail(std::string("bad JSON: ") + e.what());
    }
}

Result<Data> ReadJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(path + ": file not found");
    std::stringstream ss;
    ss << in.rdbuf();
    Result<Data> parsed = ParseJson(ss.str());
    if (!parsed) return Fail(path + ": " + parsed.Error());
    return parsed;
}

std::string ToJsonText(const Data& d) {
    return ToJson(d).dump(2) + "\n";
}

}  // namespace engine
