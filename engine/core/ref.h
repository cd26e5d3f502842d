// Ref<T>: a non-owning, generation-checked reference to a scene object or a
// component. Once its target is destroyed it compares equal to an empty
// reference; dereferencing it then throws MissingReference, which the frame
// loop's guard reports.
#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/object.h"

namespace engine {

class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The readable name of T for error messages.
std::string TypeNameOf(const std::type_info& type);

// The object behind a raw pointer found by a lookup; throws MissingReference
// (which the frame loop's guard reports) when the lookup found nothing.
template <class T>
T& Require(T* found, const char* what) {
    if (!found) throw MissingReference(std::string("missing ") + what);
    return *found;
}

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_id(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : m_id(other.Id()) {}

    // The target while it lives, else nullptr.
    T* Get() const { return static_cast<T*>(Object::Resolve(m_id)); }
    // The target; throws MissingReference when it is empty or destroyed.
    T& operator*() const { return Deref(); }
    T* operator->() const { return &Deref(); }
    explicit operator bool() const { return Get() != nullptr; }

    ObjectId Id() const { return m_id; }
    void Reset() { m_id = {}; }
    // A reference to whatever lives under `id` (the caller vouches for its type).
    static Ref FromId(ObjectId id) {
        Ref r;
        r.m_id = id;
        return r;
    }

    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T& Deref() const {
        T* t = Get();
        if (!t) throw MissingReference("missing reference to " + TypeNameOf(typeid(T)));
        return *t;
    }
    ObjectId m_id;
};

}  // namespace engine
