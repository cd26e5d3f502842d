// DataNode: a parsed data value (null, bool, number, text, list or record),
// the engine's own tree for resources so that no parser type leaks out of
// engine/assets. Look-ups on the wrong kind answer a fallback, never throw.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DataNode {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<DataNode> items;     // Array elements, or Object values
    std::vector<std::string> keys;   // Object keys, parallel to items

    bool IsNull() const { return kind == Kind::Null; }
    bool IsObject() const { return kind == Kind::Object; }
    bool IsArray() const { return kind == Kind::Array; }
    // A member of a record by key, or null.
    const DataNode* Find(std::string_view key) const;
    // Member values with a fallback when the key is missing or of another kind.
    std::string StringOr(std::string_view key, std::string fallback) const;
    double NumberOr(std::string_view key, double fallback) const;
    bool BoolOr(std::string_view key, bool fallback) const;
};

}  // namespace engine
