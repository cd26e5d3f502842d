// Owns and resumes the started timed routines. Started routines run at once
// up to their first wait; waiting routines resume in the frame's routine
// phase (never in the frame in which they began to wait). Stopping a routine
// that is running right now takes effect when it next suspends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Component;
class Runtime;

class RoutineScheduler {
public:
    explicit RoutineScheduler(Runtime& runtime) : m_runtime(runtime) { m_slots.reserve(256); }
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes the routine and runs it up to its first wait. `name` may be null;
    // it must outlive the routine (class descriptions keep it).
    RoutineHandle Start(Component& owner, Routine routine, const std::string* name);
    bool IsRunning(RoutineHandle h) const;
    void Stop(RoutineHandle h);
    // Stops every routine of owner started under this name; false when none was.
    bool StopNamed(const Component& owner, std::string_view name);
    void StopAll(const Component& owner);
    // Resumes every routine whose wait is over (the frame's routine phase).
    void ResumeDue();

    size_t Count() const { return m_live; }

    // Called by the awaiters.
    void SetWaitSeconds(uint32_t slot, float seconds);
    void SetWaitFrame(uint32_t slot);

private:
    enum class Wait : uint8_t { None, Seconds, Frame };
    struct Slot {
        Routine::Handle handle;
        Component* owner = nullptr;
        const std::string* name = nullptr;
        double until = 0;
        uint64_t frame = 0;
        uint32_t generation = 1;
        uint32_t nextFree = 0;
        // The owner's other routines, in slot order (0: none), so that stopping
        // an owner's routines visits only those.
        uint32_t ownerPrev = 0, ownerNext = 0;
        Wait wait = Wait::None;
        bool running = false;
        bool stopRequested = false;
    };
    void Resume(uint32_t index);
    void Free(uint32_t index);
    void StopSlot(uint32_t index);
    void LinkToOwner(uint32_t index, Component& owner);
    void UnlinkFromOwner(uint32_t index);

    Runtime& m_runtime;
    std::vector<Slot> m_slots{Slot{}};  // slot 0 stays unused
    uint32_t m_freeHead = 0;
    size_t m_live = 0;
};

}  // namespace engine
