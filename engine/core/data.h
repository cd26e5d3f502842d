// Data: a parsed value of scene data (null, bool, number, string, array or
// object with ordered members), independent of the file format it came from.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Data {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Data() = default;
    static Data MakeBool(bool b) {
        Data d(Kind::Bool);
        d.m_bool = b;
        return d;
    }
    static Data MakeNumber(double n) {
        Data d(Kind::Number);
        d.m_number = n;
        return d;
    }
    static Data MakeString(std::string s) {
        Data d(Kind::String);
        d.m_string = std::move(s);
        return d;
    }
    static Data MakeArray() { return Data(Kind::Array); }
    static Data MakeObject() { return Data(Kind::Object); }

    Kind GetKind() const { return m_kind; }
    bool IsNull() const { return m_kind == Kind::Null; }
    bool IsBool() const { return m_kind == Kind::Bool; }
    bool IsNumber() const { return m_kind == Kind::Number; }
    bool IsString() const { return m_kind == Kind::String; }
    bool IsArray() const { return m_kind == Kind::Array; }
    bool IsObject() const { return m_kind == Kind::Object; }

    bool Bool() const { return m_bool; }
    double Number() const { return m_number; }
    const std::string& String() const { return m_string; }
    const std::vector<Data>& Items() const { return m_items; }
    const std::vector<std::pair<std::string, Data>>& Members() const { return m_members; }

    void Push(Data d) { m_items.push_back(std::move(d)); }
    void Set(std::string key, Data d);
    // The member under key, or null when absent (objects only).
    const Data* Find(std::string_view key) const;
    // A member's value, or the fallback when it is missing or of another kind.
    std::string StringOr(std::string_view key, const std::string& fallback) const;
    double NumberOr(std::string_view key, double fallback) const;
    bool BoolOr(std::string_view key, bool fallback) const;

    static const char* KindName(Kind k);
    friend bool operator==(const Data&, const Data&) = default;

private:
    explicit Data(Kind k) : m_kind(k) {}
    Kind m_kind = Kind::Null;
    bool m_bool = false;
    double m_number = 0;
    std::string m_string;
    std::vector<Data> m_items;
    std::vector<std::pair<std::string, Data>> m_members;
};

}  // namespace engine
