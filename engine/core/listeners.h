// Listeners<Args...>: the callbacks that code attaches to one engine event
// (a click, a changed value, a changed health), called in the order they
// were added. Each Add returns a Connection that removes that one listener;
// a listener added with an owner (a scene object or a component) ends by
// itself once the owner is destroyed, as the owner's generation-checked id
// tells. A ScopedConnection removes its listener when it goes.
//
// Invoke allocates nothing. While it runs, listeners may be removed (a
// removed one is not called again, not even later in the same walk), added
// (called from the next invocation on) or all cleared, and the Listeners
// itself may be destroyed (the walk then stops). A Connection may outlive
// its Listeners; it then does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {

namespace listeners_detail {

// What a Connection needs of a listener table, whatever the event's arguments.
class Table {
public:
    virtual ~Table() = default;
    virtual void Remove(uint32_t id) = 0;
    virtual bool Contains(uint32_t id) const = 0;
};

}  // namespace listeners_detail

// A handle to one added listener; copies name the same listener.
class Connection {
public:
    Connection() = default;

    // Removes the listener; does nothing once it is gone.
    void Disconnect() {
        if (auto table = m_table.lock()) table->Remove(m_id);
        m_table.reset();
    }
    // False once removed, cleared, ended with its owner or its Listeners.
    bool Connected() const {
        auto table = m_table.lock();
        return table && table->Contains(m_id);
    }

private:
    template <class...>
    friend class Listeners;
    Connection(std::weak_ptr<listeners_detail::Table> table, uint32_t id)
        : m_table(std::move(table)), m_id(id) {}

    std::weak_ptr<listeners_detail::Table> m_table;
    uint32_t m_id = 0;
};

// Owns a connection: removes its listener when destroyed or given another.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : m_connection(std::move(c)) {}
    ~ScopedConnection() { m_connection.Disconnect(); }
    ScopedConnection(ScopedConnection&& other) noexcept
        : m_connection(std::exchange(other.m_connection, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            m_connection.Disconnect();
            m_connection = std::exchange(other.m_connection, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    void Disconnect() { m_connection.Disconnect(); }
    bool Connected() const { return m_connection.Connected(); }
    // Gives the connection up without removing the listener.
    Connection Release() { return std::exchange(m_connection, {}); }

private:
    Connection m_connection;
};

template <class... Args>
class Listeners {
public:
    using Function = std::function<void(Args...)>;

    Listeners() = default;
    ~Listeners() {
        if (m_table) m_table->abandoned = true;
    }
    // Listeners belong to the one event they were added to.
    Listeners(const Listeners&) = delete;
    Listeners& operator=(const Listeners&) = delete;

    Connection Add(Function f) { return Join(std::move(f), ObjectId{}); }
    // A listener that ends with `owner` (a scene object or a component).
    Connection Add(const Object& owner, Function f) { return Join(std::move(f), owner.Id()); }
    // Removes every listener.
    void Clear() {
        if (m_table) m_table->RemoveAll();
    }
    // Listeners that would be called now.
    size_t Count() const { return m_table ? m_table->Count() : 0; }
    bool Empty() const { return Count() == 0; }

    void Invoke(Args... args) const {
        InvokeGuarded([](auto& call) { call(); }, args...);
    }
    // As Invoke, with each call made through guard(call): a guard can catch
    // what one listener throws so that the others still run. Without one, an
    // exception stops the walk and reaches the caller.
    template <class Guard>
    void InvokeGuarded(Guard&& guard, Args... args) const {
        if (!m_table) return;
        // Held so that a listener may destroy this Listeners (and so its table).
        const std::shared_ptr<Table> table = m_table;
        typename Table::Walk walk(*table);
        const size_t count = table->slots.size();  // those added during the walk wait
        for (size_t i = 0; i < count && !table->abandoned; ++i) {
            Slot& s = table->slots[i];
            if (s.removed) continue;
            if (s.owned && !Object::Resolve(s.owner)) {
                table->MarkRemoved(s);
                continue;
            }
            auto call = [&] { s.function(args...); };
            guard(call);
        }
    }

private:
    struct Slot {
        Function function;
        ObjectId owner;
        uint32_t id = 0;
        bool owned = false;
        bool removed = false;
        bool Live() const { return !removed && (!owned || Object::Resolve(owner)); }
    };

    class Table final : public listeners_detail::Table {
    public:
        // Marks a walk under way; the outermost one tidies up when it ends.
        class Walk {
        public:
            explicit Walk(Table& t) : m_table(t) { ++t.walks; }
            ~Walk() {
                if (--m_table.walks == 0) m_table.Tidy();
            }
            Walk(const Walk&) = delete;
            Walk& operator=(const Walk&) = delete;

        private:
            Table& m_table;
        };

        std::vector<Slot> slots;    // in the order of adding
        std::vector<Slot> joining;  // added during a walk: they join when it ends
        uint32_t nextId = 1;
        int walks = 0;
        bool holes = false;
        bool abandoned = false;

        void Remove(uint32_t id) override {
            if (Slot* s = FindIn(*this, id)) MarkRemoved(*s);
            Tidy();
        }
        bool Contains(uint32_t id) const override {
            const Slot* s = FindIn(*this, id);
            return s && !abandoned && s->Live();
        }
        void RemoveAll() {
            for (Slot& s : slots) MarkRemoved(s);
            joining.clear();  // never called yet, so nothing of theirs is running
            Tidy();
        }
        size_t Count() const {
            size_t n = 0;
            for (const Slot& s : slots) n += s.Live() ? 1 : 0;
            for (const Slot& s : joining) n += s.Live() ? 1 : 0;
            return n;
        }
        void MarkRemoved(Slot& s) {
            s.removed = true;
            holes = true;
        }
        void Join(Slot s) {
            if (walks > 0) {
                // Growing the list could move the listener being called.
                joining.push_back(std::move(s));
            } else {
                slots.push_back(std::move(s));
            }
        }
        // Drops removed listeners and those whose owner is gone, and lets the
        // late joiners in. Never during a walk: the listener being called
        // lives in the list.
        void Tidy() {
            if (walks > 0) return;
            for (Slot& s : slots)
                if (!s.Live()) MarkRemoved(s);
            if (holes) std::erase_if(slots, [](const Slot& s) { return s.removed; });
            holes = false;
            for (Slot& s : joining)
                if (s.Live()) slots.push_back(std::move(s));
            joining.clear();
        }

    private:
        template <class Self>
        static auto* FindIn(Self& self, uint32_t id) {
            for (auto& s : self.slots)
                if (s.id == id) return &s;
            for (auto& s : self.joining)
                if (s.id == id) return &s;
            return static_cast<decltype(&self.slots[0])>(nullptr);
        }
    };

    Connection Join(Function f, ObjectId owner) {
        if (!m_table) m_table = std::make_shared<Table>();
        Table& t = *m_table;
        // Adding is the moment to forget listeners whose owners are gone, so
        // that an event rarely raised does not gather them.
        t.Tidy();
        const uint32_t id = t.nextId++;
        t.Join({std::move(f), owner, id, static_cast<bool>(owner), false});
        return Connection(m_table, id);
    }

    std::shared_ptr<Table> m_table;
};

}  // namespace engine
