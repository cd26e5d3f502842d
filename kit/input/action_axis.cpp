/*
 * Turns an axis value into button states by comparing the current frame number with the frames of
 * the last press and release. Since those comparisons look exactly one frame back, Update has to
 * be queried in every frame.
 */
#include "kit/input/action_axis.h"

#include "engine/core/data_rule.h"

namespace Tarrow {

namespace {

bool IsPositiveHeld(EAxisState s) {
    return s == EAxisState::PositiveDown || s == EAxisState::PositivePress;
}
bool IsNegativeHeld(EAxisState s) {
    return s == EAxisState::NegativeDown || s == EAxisState::NegativePress;
}

}  // namespace

void ActionAxis::Describe(engine::RecordBuilder<ActionAxis>& r) {
    // The threshold may not be negative, since an axis at rest would then count as deflected: 0 >
    // -0.1.
    r.Field("axisName", &ActionAxis::axisName)
        .Field("axisSource", &ActionAxis::axisSource)
        .Field("threshold", &ActionAxis::threshold, engine::FieldRule::AtLeast(0))
        .Field("axisStateClamp", &ActionAxis::axisStateClamp);
}

EAxisState ActionAxis::Update(float value, int frame) {
    const int previous = frame - 1;
    const bool positiveCounts = axisStateClamp != EAxisStateClamp::OnlyNegative;
    const bool negativeCounts = axisStateClamp != EAxisStateClamp::OnlyPositive;
    // One direction deflected: Down in its first frame, Press after.
    auto deflected = [&](EAxisState down, EAxisState press) {
        if (pressedFrame == previous) {
            touchDown = true;
            axisState = press;
        } else if (!touchDown) {
            axisState = down;
            pressedFrame = frame;
        } else {
            axisState = press;
        }
    };
    // The comparison is strict, so a value equal to the threshold is not a press. With threshold
    // 0.5 and value 1 in frames 10 to 12, then 0, the states are Down, Press, Press, Up in 13 and
    // NONE in 14.
    if (positiveCounts && value > threshold) {
        deflected(EAxisState::PositiveDown, EAxisState::PositivePress);
    } else if (negativeCounts && value < -threshold) {
        deflected(EAxisState::NegativeDown, EAxisState::NegativePress);
    } else if (touchDown && IsPositiveHeld(axisState)) {
        axisState = EAxisState::PositiveUp;
        releasedFrame = frame;
    } else if (touchDown && IsNegativeHeld(axisState)) {
        axisState = EAxisState::NegativeUp;
        releasedFrame = frame;
    } else if (releasedFrame == previous) {
        touchDown = false;
        axisState = EAxisState::NONE;
    } else if (!touchDown) {
        axisState = EAxisState::NONE;
    }
    return axisState;
}

}  // namespace Tarrow
