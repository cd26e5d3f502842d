/*
 * Keeps the list of started loops in step with their routines: StartNew lists a loop before
 * starting it and fills in its handle afterwards, and a process reset empties the list.
 */
#include "kit/utils/coroutine_loop_data.h"

#include "engine/core/process_state.h"

namespace Tarrow {

namespace {
[[maybe_unused]] const bool g_reset =
    engine::ProcessState::OnReset([] { CoroutineLoopData::corLoopList().clear(); });
}  // namespace

CoroutineLoopData::CoroutineLoopData(Action call_, engine::RoutineHandle theEnum_,
                                     engine::Ref<EmptyMono> copyObj_)
    : call(std::move(call_)), theEnum(theEnum_), copyObj(copyObj_) {}

std::vector<CoroutineLoopData>& CoroutineLoopData::corLoopList() {
    static std::vector<CoroutineLoopData> list;
    return list;
}

CoroutineLoopData CoroutineLoopData::StartNew(Action call, engine::Routine theEnum, EmptyMono& copyObj) {
    // The handle is still empty here, so a stop made during the first run has to find the record
    // by its action.
    corLoopList().emplace_back(call, engine::RoutineHandle{}, engine::Ref<EmptyMono>(copyObj));
    const engine::RoutineHandle handle = copyObj.StartRoutine(std::move(theEnum));
    // The first run may have ended the loop and removed the record already.
    for (CoroutineLoopData& record : corLoopList())
        if (record.copyObj.Id() == copyObj.Id()) {
            // Looked up again by timer id, since the first run may have started other loops and so
            // moved the vector's records.
            record.theEnum = handle;
            return record;
        }
    return CoroutineLoopData(std::move(call), handle, engine::Ref<EmptyMono>(copyObj));
}

}  // namespace Tarrow
