// Action: a call without arguments that the kit runs later (delayed, looped
// or on destruction), possibly after the objects it was made for are gone.
// BasicAction<Args...> is the same for a call with arguments (the input
// database's axis handlers take the axis value).
//
// Two kinds, and what equality means for each:
//  - a member function of a component, Action(component, &Class::Function):
//    it keeps a generation-checked reference to the component, never a
//    pointer. Two such actions are equal when they call the same function on
//    the same component. Run after the component is gone, it throws
//    MissingReference, which the engine's guard reports; nothing else runs.
//  - any other callable (a lambda): equal only to copies of itself. A
//    lambda that may outlive what it works on must capture engine::Ref's
//    (and values), never raw pointers, references or `this`, and check the
//    Ref's before using them.
// A default-made action, an empty std::function and a null function pointer
// are missing: the kit's operations then do nothing.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Tarrow {

template <class... Args>
class BasicAction {
public:
    BasicAction() = default;

    template <class C>
    requires std::derived_from<C, engine::Component> BasicAction(
        C& target, void (std::type_identity_t<C>::*function)(Args...))
        : BasicAction(engine::Ref<C>(target), function) {}
    template <class C>
    requires std::derived_from<C, engine::Component> BasicAction(
        engine::Ref<C> target, void (std::type_identity_t<C>::*function)(Args...)) {
        if (function) m_call = std::make_shared<const MemberCall<C>>(target, function);
    }

    template <class F>
    requires(!std::is_same_v<F, BasicAction> && std::is_invocable_v<F&, Args...>) BasicAction(F f) {
        if (!IsMissing(f)) m_call = std::make_shared<const CallableCall<F>>(std::move(f));
    }

    explicit operator bool() const { return m_call != nullptr; }
    // Whether a callable of any signature counts as missing (an empty
    // std::function, a null function pointer).
    template <class F>
    static bool IsMissing(const F& f) {
        if constexpr (std::is_pointer_v<F> || IsFunction<F>::value)
            return !f;
        else
            return false;
    }
    // Runs the action; a missing one does nothing.
    void operator()(Args... args) const {
        if (m_call) m_call->Invoke(args...);
    }

    friend bool operator==(const BasicAction& a, const BasicAction& b) {
        if (a.m_call == b.m_call) return true;
        return a.m_call && b.m_call && a.m_call->Same(*b.m_call);
    }

private:
    template <class F>
    struct IsFunction : std::false_type {};
    template <class R, class... A>
    struct IsFunction<std::function<R(A...)>> : std::true_type {};

    struct Call {
        virtual ~Call() = default;
        virtual void Invoke(Args... args) const = 0;
        virtual bool Same(const Call& other) const = 0;
    };

    template <class C>
    struct MemberCall final : Call {
        MemberCall(engine::Ref<C> t, void (C::*f)(Args...)) : target(t), function(f) {}
        void Invoke(Args... args) const override { ((*target).*function)(args...); }
        bool Same(const Call& other) const override {
            if (typeid(other) != typeid(MemberCall)) return false;
            const auto& o = static_cast<const MemberCall&>(other);
            return o.target.Id() == target.Id() && o.function == function;
        }
        engine::Ref<C> target;
        void (C::*function)(Args...);
    };

    template <class F>
    struct CallableCall final : Call {
        explicit CallableCall(F f) : callable(std::move(f)) {}
        void Invoke(Args... args) const override { std::invoke(callable, args...); }
        bool Same(const Call& other) const override { return &other == this; }
        mutable F callable;
    };

    std::shared_ptr<const Call> m_call;
};

using Action = BasicAction<>;

}  // namespace Tarrow
