// CoroutineLoopData: the record of one looped action (see
// ComponentExtensions::RunActionAsLoop), and the process-wide registry of
// them, corLoopList, in the order the loops started. The registry survives
// scene loads; a record whose timer object went with its scene is removed
// only by a later stop request that matches it.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "kit/utils/action.h"
#include "kit/utils/empty_mono.h"

namespace Tarrow {

struct CoroutineLoopData {
    Action call;                     // the looped action
    engine::RoutineHandle theEnum;   // the loop routine, while it runs
    engine::Ref<EmptyMono> copyObj;  // the timer object's behaviour that runs it

    CoroutineLoopData(Action call, engine::RoutineHandle theEnum, engine::Ref<EmptyMono> copyObj);

    // Adds a record to the end of the registry, then starts theEnum on
    // copyObj (so the record is listed before the routine's first run);
    // returns the record as it stands after that first run.
    static CoroutineLoopData StartNew(Action call, engine::Routine theEnum, EmptyMono& copyObj);

    static std::vector<CoroutineLoopData>& corLoopList();
};

}  // namespace Tarrow
