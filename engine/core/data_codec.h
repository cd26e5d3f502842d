// Reading scene-set field values from Data and writing them back. Each
// supported C++ type has a ReadData / WriteData pair: numbers, bools,
// strings, enumerations (by name where EnumNames is given, or by number),
// vectors, rotations, colours, layer masks, arrays, references to objects,
// components and assets, and described records. Every number is checked
// against the range of its C++ type and the rule of the field being read
// (data_rule.h) before it is converted.
#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/data.h"
#include "engine/core/data_rule.h"
#include "engine/core/layer_mask.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

namespace engine {

class SceneObject;
class Component;
template <class S>
class RecordBuilder;

// A plain struct that describes its fields with static Describe(RecordBuilder<S>&).
template <class S>
concept DescribedRecord = requires(RecordBuilder<S>& b) {
    S::Describe(b);
};
class Transform;
struct FieldInfo;

// Resolves names while reading; collects the first error with its field path.
class DataReader {
public:
    virtual ~DataReader() = default;
    // The object with this id in the file being read (or a template named
    // "template:Name"); null when unknown.
    virtual SceneObject* ResolveObject(std::string_view id) = 0;
    virtual Asset* ResolveAsset(std::string_view name) = 0;

    // Records a failure; returns false so callers can `return r.Fail(...)`.
    bool Fail(std::string message);
    bool Failed() const { return !m_error.empty(); }
    const std::string& Error() const { return m_error; }
    void ClearError() { m_error.clear(); }

    // The path of the value being read, for messages ("spawn[2].x").
    std::string path;
    // The rule of the field being read; null reads with the default rule.
    const FieldRule* rule = nullptr;
    const FieldRule& Rule() const;

private:
    std::string m_error;
};

class DataWriter {
public:
    virtual ~DataWriter() = default;
    // The id under which this object is written (empty when it is outside the written tree).
    virtual std::string ObjectId(const SceneObject& object) = 0;
};

// Names of an enumeration's values for scene data: specialise with
//   template <> struct EnumNames<MyEnum> { static constexpr std::array<std::pair<MyEnum, const char*>, N>
//   values{...}; };
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = requires {
    EnumNames<E>::values;
};
// An enumeration without names whose values run from 0 to its last one, Count.
template <class E>
concept CountedEnum = requires {
    E::Count;
};

// A number for a floating-point value: finite, within kMaxFieldMagnitude and the
// reader's rule. False (error set) otherwise.
bool CheckReal(double v, DataReader& r);
// A number for an integer of the range [lowest, highest]: whole, inside it and the reader's rule.
bool CheckWhole(double v, double lowest, double highest, DataReader& r);

// --- Scalars.
bool ReadData(const Data& d, bool& out, DataReader& r);
bool ReadData(const Data& d, std::string& out, DataReader& r);
bool ReadData(const Data& d, Vec2& out, DataReader& r);
bool ReadData(const Data& d, Vec3& out, DataReader& r);
bool ReadData(const Data& d, Vec4& out, DataReader& r);
// A rotation is written as Euler angles [x, y, z] in degrees, or as {"quat": [x, y, z, w]}.
bool ReadData(const Data& d, Quat& out, DataReader& r);
// A colour is [r, g, b] or [r, g, b, a], or "#RRGGBB" / "#RRGGBBAA".
bool ReadData(const Data& d, Color& out, DataReader& r);
// A layer mask is a number, or an array of layer names and numbers.
bool ReadData(const Data& d, LayerMask& out, DataReader& r);
Data WriteData(bool v, DataWriter& w);
Data WriteData(const std::string& v, DataWriter& w);
Data WriteData(Vec2 v, DataWriter& w);
Data WriteData(Vec3 v, DataWriter& w);
Data WriteData(Vec4 v, DataWriter& w);
Data WriteData(Quat v, DataWriter& w);
Data WriteData(Color v, DataWriter& w);
Data WriteData(LayerMask v, DataWriter& w);

template <class N>
requires(std::is_arithmetic_v<N> && !std::is_same_v<N, bool>) bool ReadData(const Data& d, N& out,
                                                                            DataReader& r) {
    if (!d.IsNumber()) return r.Fail(std::string("expected a number, found ") + Data::KindName(d.GetKind()));
    const double v = d.Number();
    if constexpr (std::is_integral_v<N>) {
        if (!CheckWhole(v, static_cast<double>(std::numeric_limits<N>::lowest()),
                        static_cast<double>(std::numeric_limits<N>::max()), r))
            return false;
    } else if (!CheckReal(v, r)) {
        return false;
    }
    out = static_cast<N>(v);
    return true;
}
template <class N>
requires(std::is_arithmetic_v<N> && !std::is_same_v<N, bool>) Data WriteData(N v, DataWriter&) {
    return Data::MakeNumber(static_cast<double>(v));
}

std::string EnumNotAValue(const std::string& given, const std::string& names);

template <class E>
requires std::is_enum_v<E>
bool ReadData(const Data& d, E& out, DataReader& r) {
    static_assert(NamedEnum<E> || CountedEnum<E>,
                  "an enumeration in scene data needs EnumNames or a Count value, so that a number outside "
                  "it is refused");
    using U = std::underlying_type_t<E>;
    if constexpr (NamedEnum<E>) {
        for (const auto& [value, name] : EnumNames<E>::values)
            if ((d.IsNumber() && d.Number() == static_cast<double>(static_cast<U>(value))) ||
                (d.IsString() && d.String() == name)) {
                out = value;
                return true;
            }
        if (d.IsString() || d.IsNumber()) {
            std::string names;
            for (const auto& [value, name] : EnumNames<E>::values)
                names.append(names.empty() ? "" : ", ").append(name);
            return r.Fail(
                EnumNotAValue(d.IsString() ? "'" + d.String() + "'" : FormatNumber(d.Number()), names));
        }
    } else if (d.IsNumber()) {
        const double v = d.Number();
        const double count = static_cast<double>(static_cast<U>(E::Count));
        if (v != std::floor(v) || v < 0 || v >= count)
            return r.Fail(EnumNotAValue(FormatNumber(v), "0 to " + FormatNumber(count - 1)));
        out = static_cast<E>(static_cast<U>(v));
        return true;
    }
    return r.Fail(std::string("expected an enumeration value, found ") + Data::KindName(d.GetKind()));
}
template <class E>
requires std::is_enum_v<E> Data WriteData(E v, DataWriter&) {
    if constexpr (NamedEnum<E>) {
        for (const auto& [value, name] : EnumNames<E>::values)
            if (value == v) return Data::MakeString(name);
    }
    return Data::MakeNumber(static_cast<double>(static_cast<std::underlying_type_t<E>>(v)));
}

// --- Arrays.
template <class E>
bool ReadData(const Data& d, std::vector<E>& out, DataReader& r);
template <class E>
Data WriteData(const std::vector<E>& v, DataWriter& w);

// --- References.
// An object or component reference is the object's id ("player"), or
// {"object": id, "component": "ClassName"} to pick a component by class;
// an asset reference is the asset's name; null is an empty reference.
enum class RefKind { Object, Transform, Component, Asset };
// Resolves a reference value to the id of its target; `accepts` tells
// whether an object is of the field's type. False (error set) when it cannot.
bool ReadRef(const Data& d, DataReader& r, RefKind kind, const std::type_info& type, bool (*accepts)(Object*),
             ObjectId& out);
Data WriteRef(Object* target, RefKind kind, DataWriter& w);
Component* FindComponentByClass(SceneObject& o, std::string_view className);

template <class T>
constexpr RefKind RefKindOf() {
    if constexpr (std::is_base_of_v<Asset, T>)
        return RefKind::Asset;
    else if constexpr (std::is_same_v<T, SceneObject>)
        return RefKind::Object;
    else if constexpr (std::is_same_v<T, Transform>)
        return RefKind::Transform;
    else
        return RefKind::Component;
}

template <class T>
bool ReadData(const Data& d, Ref<T>& out, DataReader& r) {
    ObjectId id;
    if (!ReadRef(
            d, r, RefKindOf<T>(), typeid(T), [](Object* o) { return dynamic_cast<T*>(o) != nullptr; }, id))
        return false;
    out = Ref<T>::FromId(id);
    return true;
}

template <class T>
Data WriteData(const Ref<T>& v, DataWriter& w) {
    return WriteRef(Object::Resolve(v.Id()), RefKindOf<T>(), w);
}

// --- Records (defined with the class descriptions).
struct FieldInfo;
bool ReadFields(const std::vector<FieldInfo>& fields, void* owner, const Data& d, DataReader& r,
                const std::string& ownerName);
Data WriteFields(const std::vector<FieldInfo>& fields, const void* owner, DataWriter& w);
template <DescribedRecord S>
bool ReadData(const Data& d, S& out, DataReader& r);
template <DescribedRecord S>
Data WriteData(const S& v, DataWriter& w);

template <class E>
bool ReadData(const Data& d, std::vector<E>& out, DataReader& r) {
    if (!d.IsArray()) return r.Fail(std::string("expected an array, found ") + Data::KindName(d.GetKind()));
    // Checked before anything is allocated for the elements.
    if (d.Items().size() > r.Rule().maxItems)
        return r.Fail("expected at most " + std::to_string(r.Rule().maxItems) + " elements, found " +
                      std::to_string(d.Items().size()));
    std::vector<E> items(d.Items().size());
    const std::string base = r.path;
    for (size_t i = 0; i < items.size(); ++i) {
        r.path = base + "[" + std::to_string(i) + "]";
        if (!ReadData(d.Items()[i], items[i], r)) return false;
    }
    r.path = base;
    out = std::move(items);
    return true;
}

template <class E>
Data WriteData(const std::vector<E>& v, DataWriter& w) {
    Data a = Data::MakeArray();
    for (const auto& e : v) a.Push(WriteData(e, w));
    return a;
}

}  // namespace engine
