#include "engine/core/state_hash.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <string_view>

#include "engine/core/runtime.h"

namespace engine {
namespace {

// 64-bit FNV-1a; numbers go in byte by byte, least significant first, so the
// hash does not depend on the machine's byte order.
class Hasher {
public:
    void Byte(uint8_t b) {
        m_hash ^= b;
        m_hash *= 1099511628211ull;
    }
    void Unsigned(uint64_t v) {
        for (int i = 0; i < 8; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Flag(bool b) { Byte(b ? 1 : 0); }
    void Text(std::string_view s) {
        Unsigned(s.size());
        for (char c : s) Byte(static_cast<uint8_t>(c));
    }
    void Float(float f) { Unsigned(std::bit_cast<uint32_t>(f)); }
    void Floats(Vec3 v) { Float(v.x), Float(v.y), Float(v.z); }
    void Floats(Quat q) { Float(q.x), Float(q.y), Float(q.z), Float(q.w); }
    uint64_t Value() const { return m_hash; }

private:
    uint64_t m_hash = 14695981039346656037ull;
};

// A field's value as scene data writes it. A 32-bit float is written as the
// double of the same value, which keeps its bits one to one (the sign of a
// zero included), so hashing the double's bits hashes the float's.
void HashData(Hasher& h, const Data& d) {
    h.Byte(static_cast<uint8_t>(d.GetKind()));
    switch (d.GetKind()) {
        case Data::Kind::Null:
            break;
        case Data::Kind::Bool:
            h.Flag(d.Bool());
            break;
        case Data::Kind::Number:
            h.Unsigned(std::bit_cast<uint64_t>(d.Number()));
            break;
        case Data::Kind::String:
            h.Text(d.String());
            break;
        case Data::Kind::Array:
            h.Unsigned(d.Items().size());
            for (const Data& item : d.Items()) HashData(h, item);
            break;
        case Data::Kind::Object:
            h.Unsigned(d.Members().size());
            for (const auto& [key, value] : d.Members()) {
                h.Text(key);
                HashData(h, value);
            }
            break;
    }
}

// Names an object by its place in the runtime's scene order, which is the
// same in every process that got to the same state.
class SceneOrderWriter : public DataWriter {
public:
    explicit SceneOrderWriter(const Runtime& runtime) : m_runtime(runtime) {}

    // The object's index in Runtime::Objects(), or -1 when it is not one of them.
    long Rank(const SceneObject& o) const {
        if (o.GetRuntime() != &m_runtime) return -1;
        const auto& objects = m_runtime.Objects();
        const auto at = std::lower_bound(
            objects.begin(), objects.end(), o.SceneOrder(),
            [](const std::unique_ptr<SceneObject>& p, uint64_t order) { return p->SceneOrder() < order; });
        return at != objects.end() && at->get() == &o ? static_cast<long>(at - objects.begin()) : -1;
    }

    std::string ObjectId(const SceneObject& o) override {
        if (const long rank = Rank(o); rank >= 0) return "#" + std::to_string(rank);
        // A template (or another tree outside the scene): its path of names from its root.
        std::string path = o.Name();
        for (const Transform* t = o.GetTransform().Parent(); t; t = t->Parent())
            path.insert(0, t->GetObject().Name() + "/");
        return "dormant:" + path;
    }

private:
    const Runtime& m_runtime;
};

void HashObject(Hasher& h, const SceneObject& o, SceneOrderWriter& w) {
    h.Text(o.Name());
    h.Text(o.Tag());
    h.Unsigned(static_cast<uint64_t>(o.Layer()));
    h.Flag(o.ActiveSelf());
    h.Flag(o.IsDestroyScheduled());
    h.Flag(o.KeepsAcrossLoads());
    const Transform& t = o.GetTransform();
    h.Floats(t.LocalPosition());
    h.Floats(t.LocalRotation());
    h.Floats(t.LocalScale());
    h.Unsigned(t.ChildCount());
    for (size_t i = 0; i < t.ChildCount(); ++i)
        h.Unsigned(static_cast<uint64_t>(w.Rank(t.Child(i).GetObject())));
    // Component 0 is the transform, whose description is the pose above.
    h.Unsigned(o.ComponentCount());
    for (size_t i = 1; i < o.ComponentCount(); ++i) {
        Component& c = o.ComponentAt(i);
        h.Text(c.ClassName());
        h.Flag(c.IsEnabled());
        const ClassInfo& cls = c.Class();
        HashData(h, WriteFields(cls.fields, cls.self(c), w));
    }
}

}  // namespace

uint64_t HashSceneState(const Runtime& runtime) {
    Hasher h;
    SceneOrderWriter writer(runtime);
    h.Unsigned(runtime.Objects().size());
    for (const auto& o : runtime.Objects()) HashObject(h, *o, writer);
    return h.Value();
}

std::string FormatStateHash(uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace engine
