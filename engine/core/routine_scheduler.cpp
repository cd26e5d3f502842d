/*
 * Runs routines from a table of slots that are reused through a free list, with index 0 standing
 * for none. Start runs a routine at once up to its first wait; the awaiters record that wait in
 * the slot, and ResumeDue continues the routine once the wait is over. Ended and stopped routines
 * go through Free, which destroys the frame and unlinks the slot from its owner. A routine that is
 * running cannot have its frame destroyed, so stopping it sets a flag that Resume acts on when
 * control returns.
 */
#include "engine/core/routine_scheduler.h"

#include "engine/core/runtime.h"

namespace engine {
namespace {
constexpr double kTimeEpsilon = 1e-6;
}

RoutineScheduler::~RoutineScheduler() {
    for (Slot& s : m_slots)
        if (s.handle) s.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine, const std::string* name) {
    uint32_t index;
    if (m_freeHead) {
        index = m_freeHead;
        m_freeHead = m_slots[index].nextFree;
    } else {
        index = static_cast<uint32_t>(m_slots.size());
        m_slots.push_back({});
    }
    Slot& s = m_slots[index];
    s.handle = routine.Release();
    s.owner = &owner;
    s.name = name;
    s.wait = Wait::None;
    s.stopRequested = false;
    s.nextFree = 0;
    auto& p = s.handle.promise();
    // The awaiters reach the scheduler through these two fields, so both must be set before the
    // first Resume.
    p.scheduler = this;
    p.slot = index;
    LinkToOwner(index, owner);
    ++owner.m_routineCount;
    ++m_live;
    const RoutineHandle h{index, s.generation};
    Resume(index);
    // The first run may already have ended or stopped the routine and freed its slot; the caller
    // then gets an empty handle.
    return IsRunning(h) ? h : RoutineHandle{};
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    return h.slot != 0 && h.slot < m_slots.size() && m_slots[h.slot].generation == h.generation &&
           m_slots[h.slot].handle && !m_slots[h.slot].stopRequested;
}

void RoutineScheduler::Resume(uint32_t index) {
    Slot& s = m_slots[index];
    auto& root = s.handle.promise();
    // If A awaits B and B waits, the slot holds A but the leaf is B, the one to continue. The leaf
    // is empty until a nested routine has been awaited.
    std::coroutine_handle<> next = root.leaf ? std::coroutine_handle<>(root.leaf) : s.handle;
    // Cleared before resuming, because the awaiters write the next wait while the routine runs.
    s.wait = Wait::None;
    s.running = true;
    next.resume();
    // The slot vector may have grown while the routine ran: look the slot up again.
    Slot& after = m_slots[index];
    after.running = false;
    if (after.handle.done()) {
        // A nested routine's exception is rethrown in its parent, so one that no routine catches
        // ends up on the root's promise. It is reported before Free, which clears the owner.
        if (auto error = after.handle.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                m_runtime.ReportError(*after.owner, e);
            }
        }
        Free(index);
    } else if (after.stopRequested) {
        Free(index);
    }
}

void RoutineScheduler::Free(uint32_t index) {
    Slot& s = m_slots[index];
    if (s.handle) s.handle.destroy();
    s.handle = {};
    if (s.owner) {
        UnlinkFromOwner(index);
        --s.owner->m_routineCount;
    }
    s.owner = nullptr;
    s.name = nullptr;
    s.wait = Wait::None;
    s.stopRequested = false;
    // A handle with slot 3 and generation 1 stops matching once the slot moves to generation 2,
    // even when another routine takes slot 3.
    ++s.generation;
    s.nextFree = m_freeHead;
    m_freeHead = index;
    --m_live;
}

void RoutineScheduler::StopSlot(uint32_t index) {
    Slot& s = m_slots[index];
    if (!s.handle || s.stopRequested) return;
    if (s.running)
        s.stopRequested = true;  // freed when it next suspends
    else
        Free(index);
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (IsRunning(h)) StopSlot(h.slot);
}

bool RoutineScheduler::StopNamed(const Component& owner, std::string_view name) {
    bool any = false;
    for (uint32_t i = owner.m_firstRoutineSlot; i;) {
        Slot& s = m_slots[i];
        const uint32_t next = s.ownerNext;  // stopping may unlink this slot
        if (s.handle && s.name && *s.name == name && !s.stopRequested) {
            StopSlot(i);
            any = true;
        }
        i = next;
    }
    return any;
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (uint32_t i = owner.m_firstRoutineSlot; i;) {
        // Read before stopping, since Free sets this slot's ownerNext to 0 and the walk would end
        // early.
        const uint32_t next = m_slots[i].ownerNext;
        if (m_slots[i].handle) StopSlot(i);
        i = next;
    }
}

void RoutineScheduler::LinkToOwner(uint32_t index, Component& owner) {
    // In slot order, as a walk of all slots would meet them: owners have few routines.
    uint32_t prev = 0, next = owner.m_firstRoutineSlot;
    // With slots 2 and 7 linked, index 5 stops here with prev 2 and next 7.
    while (next && next < index) {
        prev = next;
        next = m_slots[next].ownerNext;
    }
    Slot& s = m_slots[index];
    s.ownerPrev = prev;
    s.ownerNext = next;
    if (prev)
        m_slots[prev].ownerNext = index;
    else
        owner.m_firstRoutineSlot = index;
    if (next) m_slots[next].ownerPrev = index;
}

void RoutineScheduler::UnlinkFromOwner(uint32_t index) {
    Slot& s = m_slots[index];
    if (s.ownerPrev)
        m_slots[s.ownerPrev].ownerNext = s.ownerNext;
    else
        s.owner->m_firstRoutineSlot = s.ownerNext;
    if (s.ownerNext) m_slots[s.ownerNext].ownerPrev = s.ownerPrev;
    s.ownerPrev = s.ownerNext = 0;
}

void RoutineScheduler::SetWaitSeconds(uint32_t slot, float seconds) {
    Slot& s = m_slots[slot];
    s.wait = Wait::Seconds;
    // Negative seconds count as zero: at game time 10, a wait of 0.5 ends at 10.5 and one of -1 at
    // 10.
    s.until = m_runtime.GetTime().gameTime + (seconds > 0 ? seconds : 0);
    s.frame = m_runtime.GetTime().frameCount;
}

void RoutineScheduler::SetWaitFrame(uint32_t slot) {
    Slot& s = m_slots[slot];
    s.wait = Wait::Frame;
    s.frame = m_runtime.GetTime().frameCount;
}

void RoutineScheduler::ResumeDue() {
    const Time& t = m_runtime.GetTime();
    // The tolerance keeps rounding from costing a frame: a wait until 2.0 is already due at
    // 1.9999995.
    const double now = t.gameTime + kTimeEpsilon;
    // Routines started during this walk wait at least until the next frame.
    const size_t count = m_slots.size();
    for (uint32_t i = 1; i < count; ++i) {
        Slot& s = m_slots[i];
        // A wait set in frame 7 is skipped until frame 8, so even a wait of zero seconds gives up
        // the rest of its frame.
        if (!s.handle || s.stopRequested || s.frame >= t.frameCount) continue;
        if (s.wait == Wait::Frame || (s.wait == Wait::Seconds && s.until <= now)) Resume(i);
    }
}

}  // namespace engine
