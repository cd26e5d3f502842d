// Template parts of the data codec that need complete scene objects and
// class descriptions: references and records. Included by scene_object.h.
#pragma once

#include "engine/core/class_info.h"
#include "engine/core/data_codec.h"
#include "engine/core/scene_object.h"

namespace engine {

// A null value gives an empty reference and counts as success; on each failure path out keeps its
// old value, since it is assigned only after the checks pass.
template <class T>
bool ReadData(const Data& d, Ref<T>& out, DataReader& r) {
    if (d.IsNull()) {
        out = Ref<T>();
        return true;
    }
    if constexpr (std::is_base_of_v<Asset, T>) {
        if (!d.IsString()) return r.Fail(std::string("expected an asset name, found ") + Data::KindName(d.GetKind()));
        Asset* a = r.ResolveAsset(d.String());
        if (!a) return r.Fail("no asset named '" + d.String() + "'");
        // Assets are looked up by name alone, so one of another class can come back; the cast
        // refuses it before it is stored.
        T* t = dynamic_cast<T*>(a);
        if (!t) return r.Fail("asset '" + d.String() + "' is not a " + TypeNameOf(typeid(T)));
        out = Ref<T>(t);
        return true;
    } else {
        std::string componentClass;
        SceneObject* o = ReadObjectRef(d, r, &componentClass);
        if (!o) return false;
        if constexpr (std::is_same_v<T, SceneObject>) {
            out = Ref<T>(o);
        } else if constexpr (std::is_same_v<T, Transform>) {
            out = Ref<T>(&o->GetTransform());
        } else {
            T* t = nullptr;
            if (!componentClass.empty()) {
                // A class named in the data only picks the component; it must still be a T. A null
                // lookup result stays null through the cast, so both cases end in the error below.
                t = dynamic_cast<T*>(FindComponentByClass(*o, componentClass));
                if (!t) return r.Fail("object '" + o->Name() + "' has no " + componentClass + " that is a " +
                                      TypeNameOf(typeid(T)));
            } else {
                t = o->GetComponent<T>();
                if (!t) return r.Fail("object '" + o->Name() + "' has no " + TypeNameOf(typeid(T)));
            }
            out = Ref<T>(t);
        }
        return true;
    }
}

template <class T>
Data WriteData(const Ref<T>& v, DataWriter& w) {
    T* t = v.Get();
    // With no target there is no name or id to write, so a default Data goes out and the branches
    // below can dereference t.
    if (!t) return Data();
    if constexpr (std::is_base_of_v<Asset, T>) {
        return Data::MakeString(t->Name());
    } else if constexpr (std::is_same_v<T, SceneObject>) {
        return Data::MakeString(ObjectIdForWrite(t, w));
    } else if constexpr (std::is_same_v<T, Transform>) {
        // A transform goes out under the id of its object, matching the read, which takes the
        // transform of the object it finds.
        return Data::MakeString(ObjectIdForWrite(&t->GetObject(), w));
    } else {
        return WriteComponentRef(t, w);
    }
}

bool ReadFields(const std::vector<FieldInfo>& fields, void* owner, const Data& d, DataReader& r,
                const std::string& ownerName);
Data WriteFields(const std::vector<FieldInfo>& fields, const void* owner, DataWriter& w);

template <DescribedRecord S>
bool ReadData(const Data& d, S& out, DataReader& r) {
    // The address of out is passed untyped, so the field list must be the one described for the
    // same S.
    return ReadFields(RecordOf<S>().fields, &out, d, r, TypeNameOf(typeid(S)));
}

template <DescribedRecord S>
Data WriteData(const S& v, DataWriter& w) {
    return WriteFields(RecordOf<S>().fields, &v, w);
}

}  // namespace engine
