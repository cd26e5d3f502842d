// The one self-description of a component class: its scene-set fields (with
// the values each accepts, data_rule.h, and rules between fields), the
// operations without arguments that scene data may bind to buttons and event
// lists, the timed routines that may be started or stopped by name, and the
// named-event handlers its own class declares. Template copying, scene
// loading, button binding and named-event dispatch all read it.
//
// A class describes itself with a static member
//     static void Describe(engine::ClassBuilder<MyClass>& c);
// and is made known to scene data by ENGINE_REGISTER_CLASS(MyClass) in its
// source file. A class without a Describe of its own takes over the
// description of the base whose Describe it inherits (its fields,
// operations and routines, not its named events); a class with no described
// base has no fields.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/field_traits.h"
#include "engine/core/routine.h"

namespace engine {

class Component;

// Which per-step entry points a class overrides; only those are dispatched.
enum StepMask : uint32_t {
    kStepFrame = 1u << 0,
    kStepLateFrame = 1u << 1,
    kStepPhysics = 1u << 2,
};

// Type-erased access to one field of an owner (a component or a record).
// `owner` is a pointer to the exact owner type.
class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    virtual void Copy(void* dstOwner, const void* srcOwner) const = 0;
    virtual void Remap(void* owner, const RefMap& map) const = 0;
    virtual void* Address(void* owner) const = 0;
    virtual const std::type_info& Type() const = 0;
    // Reads the field from scene data; false (with the reader's error set) on bad data.
    virtual bool Read(void* owner, const Data& d, DataReader& r) const = 0;
    virtual Data Write(const void* owner, DataWriter& w) const = 0;
};

struct FieldInfo {
    std::string name;
    std::shared_ptr<const FieldAccess> access;
    // The values scene data may give it (checked while reading).
    FieldRule rule;
};

struct OperationInfo {
    std::string name;
    std::function<void(Component&)> invoke;
};

struct RoutineInfo {
    std::string name;
    int argumentCount = 0;
    std::function<Routine(Component&, const std::any* argument)> create;
};

struct EventInfo {
    std::string name;
    int argumentCount = 0;
    std::function<void(Component&, std::span<const std::any>)> invoke;
};

struct ClassInfo {
    std::string name;
    // Dense, from 1, one per class that ClassOf describes; 0 for a description made by hand.
    uint32_t id = 0;
    uint32_t steps = 0;
    std::function<std::unique_ptr<Component>()> create;
    // From a component of this class to a pointer to its exact type.
    void* (*self)(Component&) = nullptr;
    const std::type_info* type = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<RoutineInfo> routines;
    std::vector<EventInfo> events;  // declared by this class itself, never inherited
    // Rules between fields, run on a component once scene data has set its
    // fields: each gives the problem, or nothing when all is well.
    std::vector<std::function<std::string(const Component&)>> validators;

    const FieldInfo* FindField(std::string_view n) const;
    const OperationInfo* FindOperation(std::string_view n) const;
    const RoutineInfo* FindRoutine(std::string_view n, int argumentCount) const;
    const RoutineInfo* FindRoutine(std::string_view n) const;
    const EventInfo* FindEvent(std::string_view n, int argumentCount) const;
};

// The description of a nested record type (a plain struct used as a field).
struct RecordInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    // Rules between fields, run once scene data has set a record's fields.
    std::vector<std::function<std::string(const void*)>> validators;
};

template <class Owner, class M>
class MemberField final : public FieldAccess {
public:
    explicit MemberField(M Owner::*member) : m_member(member) {}
    void Copy(void* dst, const void* src) const override {
        FieldTraits<M>::Copy(static_cast<Owner*>(dst)->*m_member, static_cast<const Owner*>(src)->*m_member);
    }
    void Remap(void* owner, const RefMap& map) const override {
        FieldTraits<M>::Remap(static_cast<Owner*>(owner)->*m_member, map);
    }
    void* Address(void* owner) const override { return &(static_cast<Owner*>(owner)->*m_member); }
    const std::type_info& Type() const override { return typeid(M); }
    bool Read(void* owner, const Data& d, DataReader& r) const override {
        return ReadData(d, static_cast<Owner*>(owner)->*m_member, r);
    }
    Data Write(const void* owner, DataWriter& w) const override {
        return WriteData(static_cast<const Owner*>(owner)->*m_member, w);
    }

private:
    M Owner::*m_member;
};

// A base class's field seen from a derived owner. Field accesses take a
// pointer to their exact owner type, and the base part need not start where
// the derived object does (a class may list an interface before its base).
template <class Derived, class Base>
class BaseField final : public FieldAccess {
public:
    explicit BaseField(std::shared_ptr<const FieldAccess> inner) : m_inner(std::move(inner)) {}
    void Copy(void* dst, const void* src) const override { m_inner->Copy(Part(dst), Part(src)); }
    void Remap(void* owner, const RefMap& map) const override { m_inner->Remap(Part(owner), map); }
    void* Address(void* owner) const override { return m_inner->Address(Part(owner)); }
    const std::type_info& Type() const override { return m_inner->Type(); }
    bool Read(void* owner, const Data& d, DataReader& r) const override {
        return m_inner->Read(Part(owner), d, r);
    }
    Data Write(const void* owner, DataWriter& w) const override { return m_inner->Write(Part(owner), w); }

private:
    static Base* Part(void* owner) { return static_cast<Base*>(static_cast<Derived*>(owner)); }
    static const Base* Part(const void* owner) {
        return static_cast<const Base*>(static_cast<const Derived*>(owner));
    }
    std::shared_ptr<const FieldAccess> m_inner;
};

template <class S>
class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo& info) : m_info(info) {}
    void Name(std::string n) { m_info.name = std::move(n); }
    template <class M>
    RecordBuilder& Field(std::string name, M S::*member, FieldRule rule = {}) {
        m_info.fields.push_back({std::move(name), std::make_shared<MemberField<S, M>>(member), rule});
        return *this;
    }
    // A rule between fields of a record read as a field (see ClassBuilder::Validate).
    template <class F>
    RecordBuilder& Validate(F check) {
        m_info.validators.push_back([check](const void* s) { return check(*static_cast<const S*>(s)); });
        return *this;
    }

private:
    RecordInfo& m_info;
};

template <DescribedRecord S>
const RecordInfo& RecordOf() {
    static const RecordInfo info = [] {
        RecordInfo i;
        RecordBuilder<S> b(i);
        S::Describe(b);
        return i;
    }();
    return info;
}

// Records are copied field by field, so references inside them can be redirected.
template <DescribedRecord S>
struct FieldTraits<S, void> {
    static void Copy(S& dst, const S& src) { dst = src; }
    static void Remap(S& s, const RefMap& map) {
        for (const auto& f : RecordOf<S>().fields) f.access->Remap(&s, map);
    }
};

template <DescribedRecord S>
bool ReadData(const Data& d, S& out, DataReader& r) {
    const RecordInfo& info = RecordOf<S>();
    if (!ReadFields(info.fields, &out, d, r, info.name.empty() ? "record" : info.name)) return false;
    for (const auto& validate : info.validators)
        if (std::string problem = validate(&out); !problem.empty()) return r.Fail(std::move(problem));
    return true;
}

template <DescribedRecord S>
Data WriteData(const S& v, DataWriter& w) {
    return WriteFields(RecordOf<S>().fields, &v, w);
}

std::string ClassNameOf(const std::type_info& type);

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : m_info(info) {}
    void Name(std::string n) { m_info.name = std::move(n); }

    template <class M>
    ClassBuilder& Field(std::string name, M T::*member, FieldRule rule = {}) {
        m_info.fields.push_back({std::move(name), std::make_shared<MemberField<T, M>>(member), rule});
        return *this;
    }
    // A rule between fields (a count that must match an array, a link that
    // must be set): `check(const T&)` gives the problem, or an empty string.
    template <class F>
    ClassBuilder& Validate(F check) {
        m_info.validators.push_back([check](const Component& c) { return check(static_cast<const T&>(c)); });
        return *this;
    }
    ClassBuilder& Operation(std::string name, void (T::*fn)()) {
        m_info.operations.push_back({std::move(name), [fn](Component& c) { (Self(c).*fn)(); }});
        return *this;
    }
    ClassBuilder& RoutineEntry(std::string name, Routine (T::*fn)()) {
        m_info.routines.push_back(
            {std::move(name), 0, [fn](Component& c, const std::any*) { return (Self(c).*fn)(); }});
        return *this;
    }
    template <class A>
    ClassBuilder& RoutineEntry(std::string name, Routine (T::*fn)(A)) {
        m_info.routines.push_back({std::move(name), 1, [fn](Component& c, const std::any* arg) {
                                       return (Self(c).*fn)(std::any_cast<std::decay_t<A>>(*arg));
                                   }});
        return *this;
    }
    template <class... A>
    ClassBuilder& Event(std::string name, void (T::*fn)(A...)) {
        m_info.events.push_back({std::move(name), static_cast<int>(sizeof...(A)),
                                 [fn](Component& c, std::span<const std::any> args) {
                                     Call(c, fn, args, std::index_sequence_for<A...>{});
                                 }});
        return *this;
    }
    // Takes over a described base class's fields, operations, routines and
    // validators (named events stay with the class that declares them).
    template <class Base>
    ClassBuilder& Inherit() {
        static_assert(std::is_base_of_v<Base, T>);
        ClassInfo base;
        ClassBuilder<Base> b(base);
        Base::Describe(b);
        for (FieldInfo& f : base.fields) {
            f.access = std::make_shared<const BaseField<T, Base>>(std::move(f.access));
            m_info.fields.push_back(std::move(f));
        }
        for (auto& o : base.operations) m_info.operations.push_back(o);
        for (auto& r : base.routines) m_info.routines.push_back(r);
        for (auto& v : base.validators) m_info.validators.push_back(v);
        return *this;
    }

private:
    static T& Self(Component& c) { return static_cast<T&>(c); }
    template <class... A, size_t... I>
    static void Call(Component& c, void (T::*fn)(A...), [[maybe_unused]] std::span<const std::any> args,
                     std::index_sequence<I...>) {
        (Self(c).*fn)(std::any_cast<std::decay_t<A>>(args[I])...);
    }
    ClassInfo& m_info;
};

// A fresh class id, and how many have been handed out (ids run 1..count).
uint32_t NextClassId();
uint32_t DescribedClassCount();

template <class T>
constexpr uint32_t StepsOf();

template <class T>
const ClassInfo& ClassOf();

// Classes known to scene data by name.
class ClassRegistry {
public:
    static bool Add(const ClassInfo& info);
    static const ClassInfo* Find(std::string_view name);
    static std::vector<const ClassInfo*> All();
};

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
#define ENGINE_REGISTER_CLASS(...)                                                   \
    [[maybe_unused]] static const bool ENGINE_CONCAT(engine_registered_, __LINE__) = \
        ::engine::ClassRegistry::Add(::engine::ClassOf<__VA_ARGS__>())
