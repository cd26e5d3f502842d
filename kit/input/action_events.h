// The handlers bound to an action's events and to an axis: lists of calls
// run in the order bound. Binding appends, except that a list holding
// exactly this one handler keeps it once (so binding twice in a row binds
// once); unbinding empties a list only when it holds exactly that one
// handler, and a handler bound beside others stays. Equality of handlers is
// BasicAction's: the same function on the same component, or the same
// lambda object.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "kit/utils/action.h"
#include "kit/weaponview/rig_enums.h"

namespace Tarrow {

template <class... Args>
class HandlerList {
public:
    using Handler = BasicAction<Args...>;

    // A missing handler is not bound.
    void Bind(const Handler& handler) {
        if (!handler || IsExactly(handler)) return;
        m_handlers.push_back(handler);
    }
    // True when the list held exactly this handler and is now empty.
    bool Unbind(const Handler& handler) {
        if (!IsExactly(handler)) return false;
        m_handlers.clear();
        return true;
    }
    // Runs the handlers bound when it starts; a handler that unbinds the
    // list ends the run, one bound meanwhile waits for the next.
    void Invoke(Args... args) const {
        const size_t count = m_handlers.size();
        for (size_t i = 0; i < count && i < m_handlers.size(); ++i) {
            const Handler handler = m_handlers[i];  // the list may change under the call
            handler(args...);
        }
    }
    std::span<const Handler> Handlers() const { return m_handlers; }

private:
    bool IsExactly(const Handler& handler) const {
        return m_handlers.size() == 1 && m_handlers[0] == handler;
    }

    std::vector<Handler> m_handlers;
};

using ActionHandler = HandlerList<>;
using AxisHandler = HandlerList<float>;

// The handlers of one action's three events, with a flag per event that a
// handler is bound.
struct ActionEvents {
    bool useDown = false, usePress = false, useUp = false;
    ActionHandler downHandler, pressHandler, upHandler;

    // Events other than Down, Press and Up change nothing; nor does a
    // missing handler.
    void Bind(EActionEvent event, const Action& handler);
    void Unbind(EActionEvent event, const Action& handler);
    bool Uses(EActionEvent event) const;
    // The list of that event; null for other values.
    const ActionHandler* HandlerOf(EActionEvent event) const;

private:
    // The members of one event, usable on a const or a changing set alike.
    struct Slot {
        bool ActionEvents::*use;
        ActionHandler ActionEvents::*handler;
    };
    // Nulls for events other than Down, Press and Up.
    static Slot SlotOf(EActionEvent event);
};

}  // namespace Tarrow
