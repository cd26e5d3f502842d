// The base of every engine object that a reference may point at (scene
// objects and components). Each live object holds a slot in the object
// table; the slot's generation changes when the object is destroyed, so a
// reference kept across frames can tell that its target is gone.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct ObjectId {
    uint32_t index = 0;  // 0 is never used: an empty id
    uint32_t generation = 0;
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
    explicit operator bool() const { return index != 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return m_id; }

    // Looks an id up: the object while it lives, nullptr once it is destroyed.
    static Object* Resolve(ObjectId id);
    // Live objects in the table (for tests and leak checks).
    static size_t LiveCount();

private:
    friend class RefMap;
    ObjectId m_id;
    // While a tree is being copied: the copy made of this object, valid when
    // m_copyStamp matches the copy under way (see RefMap).
    mutable uint32_t m_copyStamp = 0;
    mutable ObjectId m_copy;
};

}  // namespace engine
