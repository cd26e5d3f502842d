// Data: a parsed value of scene data (null, bool, number, string, array or
// object with ordered members), independent of the file format it came from.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Data {
public:
    // In the order of the alternatives of the stored value.
    enum class Kind { Null, Bool, Number, String, Array, Object };
    using Member = std::pair<std::string, Data>;

    Data() = default;
    static Data MakeBool(bool b) { return Data(b); }
    static Data MakeNumber(double n) { return Data(n); }
    static Data MakeString(std::string s) { return Data(std::move(s)); }
    static Data MakeArray() { return Data(std::vector<Data>()); }
    static Data MakeObject() { return Data(std::vector<Member>()); }

    Kind GetKind() const { return static_cast<Kind>(m_value.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsBool() const { return GetKind() == Kind::Bool; }
    bool IsNumber() const { return GetKind() == Kind::Number; }
    bool IsString() const { return GetKind() == Kind::String; }
    bool IsArray() const { return GetKind() == Kind::Array; }
    bool IsObject() const { return GetKind() == Kind::Object; }

    // Each reads false, 0, "" or empty for a value of another kind.
    bool Bool() const;
    double Number() const;
    const std::string& String() const;
    const std::vector<Data>& Items() const;
    const std::vector<Member>& Members() const;

    // Appends to an array (a null becomes an empty array first).
    void Push(Data d);
    // Sets a member of an object (a null becomes an empty object first),
    // replacing a member of the same key.
    void Set(std::string key, Data d);
    // Appends a member without looking for one of the same key: for readers
    // that check keys themselves.
    void Append(std::string key, Data d);
    // The member under key, or null when absent (objects only).
    const Data* Find(std::string_view key) const;
    // A member's value, or the fallback when it is missing or of another kind.
    std::string StringOr(std::string_view key, const std::string& fallback) const;
    double NumberOr(std::string_view key, double fallback) const;
    bool BoolOr(std::string_view key, bool fallback) const;

    static const char* KindName(Kind k);
    friend bool operator==(const Data&, const Data&) = default;

private:
    template <class V>
    explicit Data(V v) : m_value(std::move(v)) {}
    std::vector<Data>& MutableItems();
    std::vector<Member>& MutableMembers();

    // One value of a handful of bytes per kind keeps large files small in memory.
    std::variant<std::monostate, bool, double, std::string, std::vector<Data>, std::vector<Member>> m_value;
};

}  // namespace engine
