// How the engine handles a scene-set field of a given C++ type when it
// copies a component: the value is copied, and references inside it that
// point into the copied tree are redirected to the copies. Reading and
// writing scene data goes through ReadData / WriteData (data_codec.h).
// Records (nested plain structs such as a weapon slot) describe their own
// fields with a static Describe(RecordBuilder<S>&) and are handled the same
// way, field by field.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/data_codec.h"
#include "engine/core/ref.h"
#include "engine/core/ref_map.h"

namespace engine {

template <class M, class = void>
struct FieldTraits {
    static void Copy(M& dst, const M& src) { dst = src; }
    static void Remap(M&, const RefMap&) {}
};

template <class T>
struct FieldTraits<Ref<T>> {
    static void Copy(Ref<T>& dst, const Ref<T>& src) { dst = src; }
    static void Remap(Ref<T>& r, const RefMap& map) { r = Ref<T>::FromId(map.Map(r.Id())); }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static void Copy(std::vector<E>& dst, const std::vector<E>& src) {
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) FieldTraits<E>::Copy(dst[i], src[i]);
    }
    static void Remap(std::vector<E>& v, const RefMap& map) {
        for (auto& e : v) FieldTraits<E>::Remap(e, map);
    }
};

}  // namespace engine
